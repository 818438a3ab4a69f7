#include "file-bytes.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <system_error>

#include "file-system-calls.hpp"
#include "fresh-memory.hpp"
#include "path-text.hpp"

namespace zam {

namespace {

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

// A pipe or FIFO says nothing of its length: the buffer grows as data arrives, never past one byte
// more than the bound, so an endless writer costs no more memory than the largest valid file.
Bytes readPipe(const SystemFile& file, std::uint64_t maxBytes, const std::filesystem::path& path) {
    const std::uint64_t cap = maxBytes == unboundedFileBytes ? maxBytes : maxBytes + 1;
    Bytes bytes;
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            const std::uint64_t wanted = std::min<std::uint64_t>(cap, std::max<std::uint64_t>(used * 2, 1 << 16));
            if (wanted > std::numeric_limits<std::size_t>::max()) fail("Could not read " + pathText(path));
            bytes.resize(static_cast<std::size_t>(wanted));
        }
        const std::int64_t got = readUpTo(file, bytes.data() + used, bytes.size() - used);
        if (got < 0) fail("Could not read " + pathText(path));
        used += static_cast<std::size_t>(got);
        if (used > maxBytes) fail("Could not read " + pathText(path));
        if (used < bytes.size()) break;
    }
    bytes.resize(used);
    return bytes;
}

// The single piece of a file already whole in memory.
FileBytesProducer wholeBytes(std::string_view bytes) {
    return [bytes, done = false]() mutable {
        const std::string_view piece = done ? std::string_view() : bytes;
        done = true;
        return piece;
    };
}

// A device, FIFO or socket is no file to replace: writing to it is what was asked. Replacing
// /dev/null by a regular file, which root could, would break the whole system.
void writeInPlace(const std::filesystem::path& path, const FileBytesProducer& produce, const std::string& createFailure,
                  const std::string& writeFailure) {
    SystemFile file = openInPlace(path);
    if (!file.isOpen()) fail(createFailure);
    const bool written = writeProduced(file, produce);
    if (!file.close() || !written) fail(writeFailure);
}

// False, with nothing written, where a CreateOnly write finds the name taken.
bool placeProducedContents(const std::filesystem::path& requested, const FileBytesProducer& produce, Placing placing,
                           const std::string& createFailure, const std::string& writeFailure) {
    const WriteTarget target = examineTarget(requested);
    if (placing == Placing::CreateOnly && target.kind != TargetKind::Missing) return false;
    switch (target.kind) {
        case TargetKind::Missing:
            return placeRegularFile(requested, produce, nullptr, placing, createFailure, writeFailure);
        case TargetKind::Unreachable:  // a link that leads nowhere: replacing the link itself would lose it
        case TargetKind::Directory: fail(createFailure);
        case TargetKind::Special: writeInPlace(requested, produce, createFailure, writeFailure); return true;
        case TargetKind::Regular: break;
    }
    // A symbolic link is written through: the link stays and its file changes.
    std::filesystem::path path = requested;
    if (target.throughLink) {
        std::error_code error;
        const std::filesystem::path resolved = std::filesystem::canonical(requested, error);
        if (!error) path = resolved;
    }
    return placeRegularFile(path, produce, &target, placing, createFailure, writeFailure);
}

void writeProducedBytes(const std::filesystem::path& path, const FileBytesProducer& produce, Placing placing,
                        std::string_view existsMessage) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    const std::string name = pathText(path);
    if (!placeProducedContents(path, produce, placing, "Could not create " + name, "Could not write " + name))
        fail(std::string(existsMessage) + name);
}

}  // namespace

Bytes readFileBytes(const std::filesystem::path& path, std::uint64_t maxPipeBytes) {
    const SystemFile file = openForReading(path);
    // A directory may open too, and its size is no size: reading it would try to allocate whatever
    // the file system reports.
    const std::optional<FileKind> kind = file.isOpen() ? kindOf(file) : std::nullopt;
    if (!kind || *kind == FileKind::Directory) fail("Could not open " + pathText(path));
    if (*kind == FileKind::Pipe) return readPipe(file, maxPipeBytes, path);

    const std::optional<std::uint64_t> size = sizeOf(file);
    if (!size) fail("Could not determine size of " + pathText(path));
    Bytes bytes = prefaultedBytes(static_cast<std::size_t>(*size));
    if (readUpTo(file, bytes.data(), bytes.size()) != static_cast<std::int64_t>(bytes.size()))
        fail("Could not read " + pathText(path));
    return bytes;
}

void replaceFileContents(const std::filesystem::path& path, std::string_view bytes, const std::string& createFailure,
                         const std::string& writeFailure) {
    // Replacing always finds its place.
    static_cast<void>(placeProducedContents(path, wholeBytes(bytes), Placing::Replace, createFailure, writeFailure));
}

bool createFileContents(const std::filesystem::path& path, std::string_view bytes, const std::string& createFailure,
                        const std::string& writeFailure) {
    return placeProducedContents(path, wholeBytes(bytes), Placing::CreateOnly, createFailure, writeFailure);
}

void writeFileBytes(const std::filesystem::path& path, const FileBytesProducer& produce) {
    writeProducedBytes(path, produce, Placing::Replace, {});
}

void writeFileBytes(const std::filesystem::path& path, std::string_view bytes) {
    writeFileBytes(path, wholeBytes(bytes));
}

void createFileBytes(const std::filesystem::path& path, const FileBytesProducer& produce,
                     std::string_view existsMessage) {
    writeProducedBytes(path, produce, Placing::CreateOnly, existsMessage);
}

void createFileBytes(const std::filesystem::path& path, std::string_view bytes, std::string_view existsMessage) {
    createFileBytes(path, wholeBytes(bytes), existsMessage);
}

}  // namespace zam
