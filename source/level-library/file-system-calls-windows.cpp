#include "file-bytes.hpp"

#include <windows.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>

#include "fresh-memory.hpp"
#include "path-text.hpp"

namespace zam {

namespace {

// Closes its handle when it goes out of scope, on every path out of a read or write.
struct Handle {
    explicit Handle(HANDLE value) : handle(value) {}
    ~Handle() {
        if (valid()) ::CloseHandle(handle);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool valid() const { return handle != INVALID_HANDLE_VALUE && handle != nullptr; }

    // Closes now and reports whether the close succeeded.
    bool close() {
        const HANDLE closing = handle;
        handle = INVALID_HANDLE_VALUE;
        return ::CloseHandle(closing) != 0;
    }

    HANDLE handle;
};

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

// ReadFile and WriteFile take a 32-bit count; bigger transfers go in pieces of this size.
constexpr std::size_t largestTransfer = std::size_t{1} << 30;

constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Reads up to `size` bytes into `out`; returns how many arrived before the end, or -1 on an error.
std::int64_t readUpTo(HANDLE file, char* out, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        DWORD got = 0;
        const auto asked = static_cast<DWORD>(std::min(size - done, largestTransfer));
        if (!::ReadFile(file, out + done, asked, &got, nullptr)) {
            // A pipe whose writer has gone ends this way rather than with a read of nothing.
            if (::GetLastError() == ERROR_BROKEN_PIPE) break;
            return -1;
        }
        if (got == 0) break;
        done += got;
    }
    return static_cast<std::int64_t>(done);
}

// A pipe or character device says nothing of its length: the buffer grows as data arrives, never
// past one byte more than the bound, so an endless writer costs no more memory than the largest
// valid file.
Bytes readPipe(HANDLE file, std::uint64_t maxBytes, const std::filesystem::path& path) {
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

}  // namespace

Bytes readFileBytes(const std::filesystem::path& path, std::uint64_t maxPipeBytes) {
    // Without backup semantics a directory does not open, so it fails here like a missing file.
    Handle file(::CreateFileW(path.c_str(), GENERIC_READ, shareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr));
    if (!file.valid()) fail("Could not open " + pathText(path));
    if (::GetFileType(file.handle) != FILE_TYPE_DISK) return readPipe(file.handle, maxPipeBytes, path);

    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.handle, &size) || size.QuadPart < 0)
        fail("Could not determine size of " + pathText(path));
    Bytes bytes = prefaultedBytes(static_cast<std::size_t>(size.QuadPart));
    if (readUpTo(file.handle, bytes.data(), bytes.size()) != static_cast<std::int64_t>(bytes.size()))
        fail("Could not read " + pathText(path));
    return bytes;
}

namespace {

bool writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const auto asked = static_cast<DWORD>(std::min(bytes.size(), largestTransfer));
        if (!::WriteFile(file, bytes.data(), asked, &written, nullptr)) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

bool writeProduced(HANDLE file, const FileBytesProducer& produce) {
    for (std::string_view piece = produce(); !piece.empty(); piece = produce())
        if (!writeAll(file, piece)) return false;
    return true;
}

// The single piece of a file already whole in memory.
FileBytesProducer wholeBytes(std::string_view bytes) {
    return [bytes, done = false]() mutable {
        const std::string_view piece = done ? std::string_view() : bytes;
        done = true;
        return piece;
    };
}

// ".<name>.tmp-<random>" beside the target: never the name of anything the tools read.
std::filesystem::path temporaryNameBeside(const std::filesystem::path& target, std::random_device& entropy) {
    std::wstring name = L".";
    name += target.filename().native();
    name += L".tmp-";
    name += std::to_wstring(entropy());
    return target.has_parent_path() ? target.parent_path() / name : std::filesystem::path(name);
}

// Marks the open file for deletion when its last handle closes, or takes the mark back.
bool deleteOnClose(HANDLE file, bool remove) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = remove ? TRUE : FALSE;
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// Writes a temporary file beside the target and moves it over the target once complete. Until it
// is flushed the temporary is marked for deletion, so a kill while writing leaves nothing behind.
void replaceThroughNamedFile(const std::filesystem::path& path, const FileBytesProducer& produce,
                             const std::string& createFailure, const std::string& writeFailure) {
    std::random_device entropy;
    std::filesystem::path temporary;
    HANDLE created = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 16 && created == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = temporaryNameBeside(path, entropy);
        created = ::CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    Handle file(created);
    if (!file.valid()) fail(createFailure);

    const auto discard = [&] {
        if (file.valid()) file.close();
        ::DeleteFileW(temporary.c_str());
    };
    const bool marked = deleteOnClose(file.handle, true);
    bool ok = false;
    try {
        ok = writeProduced(file.handle, produce) && ::FlushFileBuffers(file.handle) != 0;
    } catch (...) {
        discard();
        throw;
    }
    ok = ok && (!marked || deleteOnClose(file.handle, false));
    ok = file.close() && ok;
    ok = ok && ::MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok) {
        discard();
        fail(writeFailure);
    }
}

// A device or pipe is no file to replace: writing to it is what was asked.
void writeInPlace(const std::filesystem::path& path, const FileBytesProducer& produce,
                  const std::string& createFailure, const std::string& writeFailure) {
    Handle device(::CreateFileW(path.c_str(), GENERIC_WRITE, shareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!device.valid()) fail(createFailure);
    const bool written = writeProduced(device.handle, produce);
    if (!device.close() || !written) fail(writeFailure);
}

void replaceProducedContents(const std::filesystem::path& requested, const FileBytesProducer& produce,
                             const std::string& createFailure, const std::string& writeFailure) {
    // Opening follows a symbolic link; the attributes asked of the name alone do not.
    Handle existing(::CreateFileW(requested.c_str(), FILE_READ_ATTRIBUTES, shareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    const DWORD attributes = ::GetFileAttributesW(requested.c_str());
    if (!existing.valid()) {
        // A name that is there but does not open is a link that leads nowhere: replacing the link
        // itself would lose it.
        if (attributes != INVALID_FILE_ATTRIBUTES) fail(createFailure);
        return replaceThroughNamedFile(requested, produce, createFailure, writeFailure);
    }
    if (::GetFileType(existing.handle) != FILE_TYPE_DISK) {
        existing.close();
        return writeInPlace(requested, produce, createFailure, writeFailure);
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(existing.handle, &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        fail(createFailure);
    existing.close();

    // A symbolic link is written through: the link stays and its file changes.
    std::filesystem::path path = requested;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        std::error_code error;
        const std::filesystem::path resolved = std::filesystem::canonical(requested, error);
        if (!error) path = resolved;
    }
    replaceThroughNamedFile(path, produce, createFailure, writeFailure);
}

}  // namespace

void replaceFileContents(const std::filesystem::path& path, std::string_view bytes, const std::string& createFailure,
                         const std::string& writeFailure) {
    replaceProducedContents(path, wholeBytes(bytes), createFailure, writeFailure);
}

void writeFileBytes(const std::filesystem::path& path, const FileBytesProducer& produce) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    replaceProducedContents(path, produce, "Could not create " + pathText(path), "Could not write " + pathText(path));
}

void writeFileBytes(const std::filesystem::path& path, std::string_view bytes) {
    writeFileBytes(path, wholeBytes(bytes));
}

}  // namespace zam
