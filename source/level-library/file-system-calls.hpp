#pragma once

// The system's side of the file layer: each call here has one definition per platform
// (file-system-calls.cpp, file-system-calls-windows.cpp); what follows from them is written once, in
// file-bytes and file-pieces.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "file-bytes-producer.hpp"

namespace zam {

// Closes the file the system gave out, a descriptor or a handle; false when closing failed, which on
// some file systems is when a write failure shows.
bool closeSystemFile(std::intptr_t file);

// An open file of the system: a descriptor, or a handle on Windows. Closes when it goes out of scope,
// on every path out of a read or write.
struct SystemFile {
    static constexpr std::intptr_t none = -1;

    std::intptr_t value = none;

    SystemFile() = default;
    explicit SystemFile(std::intptr_t file) : value(file) {}
    SystemFile(SystemFile&& other) noexcept : value(std::exchange(other.value, none)) {}
    SystemFile(const SystemFile&) = delete;
    SystemFile& operator=(const SystemFile&) = delete;
    SystemFile& operator=(SystemFile&&) = delete;
    ~SystemFile() {
        if (isOpen()) closeSystemFile(value);
    }

    bool isOpen() const { return value != none; }

    // Closes now and reports whether the close succeeded.
    bool close() { return closeSystemFile(std::exchange(value, none)); }
};

// An existing file opened for reading; not open where that failed.
SystemFile openForReading(const std::filesystem::path& path);

// What an open file is. A pipe says nothing of its length and is read to its end; on Windows that is
// anything that is no disk file. A device on Linux is read as far as its size says.
enum class FileKind : std::uint8_t { Regular, Directory, Pipe, Device };

// Empty where the system cannot tell.
std::optional<FileKind> kindOf(const SystemFile& file);

// The file's length, the read position left at its start. Empty where the system cannot tell.
std::optional<std::uint64_t> sizeOf(const SystemFile& file);

// Reads up to `size` bytes into `out`, from the current position or from `offset` where one is given;
// returns how many arrived before the end, or -1 on an error.
std::int64_t readUpTo(const SystemFile& file, char* out, std::size_t size,
                      std::optional<std::uint64_t> offset = std::nullopt);

// Writes all of `bytes`; false on an error.
bool writeAll(const SystemFile& file, std::string_view bytes);

// What is at a path about to be written: nothing, something that cannot be opened (a symbolic link
// that leads nowhere), a directory, a device, FIFO or socket (written in place), or a regular file,
// perhaps through a symbolic link.
enum class TargetKind : std::uint8_t { Missing, Unreachable, Directory, Special, Regular };

struct WriteTarget {
    TargetKind kind = TargetKind::Missing;
    bool throughLink = false;
    std::uint32_t permissions = 0;  // the permission bits a replacement keeps, where the system has them
    std::uint64_t size = 0;
};

WriteTarget examineTarget(const std::filesystem::path& path);

// An existing device, FIFO or socket opened for writing in place; not open where that failed.
SystemFile openInPlace(const std::filesystem::path& path);

// How a complete file takes its name: over the regular file there, or only where nothing is, so that
// whatever appeared at the name since the writer looked (a file, a link, a directory) stays as it is.
enum class Placing : std::uint8_t { Replace, CreateOnly };

enum class Move : std::uint8_t { Done, Taken, Failed };

// Gives the file named `from` the name `to`: over what is there, or, CreateOnly, only where nothing
// has the name (Taken otherwise, both left as they are).
Move moveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to, Placing placing);

// The platform's way of giving the regular file at `path` (none when `existing` is null) the bytes of
// `produce` so that it changes only once they are all written. An open failure raises `createFailure`,
// any later failure `writeFailure`, each used as the whole message. False, with nothing left behind,
// where a CreateOnly file found its name taken.
[[nodiscard]] bool placeRegularFile(const std::filesystem::path& path, const FileBytesProducer& produce,
                                    const WriteTarget* existing, Placing placing, const std::string& createFailure,
                                    const std::string& writeFailure);

// Writes every piece of `produce`; false at the first failed write.
inline bool writeProduced(const SystemFile& file, const FileBytesProducer& produce) {
    for (std::string_view piece = produce(); !piece.empty(); piece = produce())
        if (!writeAll(file, piece)) return false;
    return true;
}

// ".<name>.tmp-<random>" beside the target: hidden, and never the name of anything the tools read.
inline std::filesystem::path temporaryNameBeside(const std::filesystem::path& target, std::random_device& entropy) {
    std::filesystem::path name(".");
    name += target.filename().native();
    name += ".tmp-";
    name += std::to_string(entropy());
    return target.has_parent_path() ? target.parent_path() / name : name;
}

}  // namespace zam
