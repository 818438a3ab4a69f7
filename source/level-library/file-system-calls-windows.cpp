#include "file-system-calls.hpp"

#include <windows.h>

#include <algorithm>
#include <stdexcept>

namespace zam {

namespace {

HANDLE handleOf(const SystemFile& file) { return reinterpret_cast<HANDLE>(file.value); }

// INVALID_HANDLE_VALUE is the -1 of SystemFile::none; a null handle is none too.
SystemFile systemFile(HANDLE handle) {
    return handle == nullptr ? SystemFile() : SystemFile(reinterpret_cast<std::intptr_t>(handle));
}

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

// ReadFile and WriteFile take a 32-bit count; bigger transfers go in pieces of this size.
constexpr std::size_t largestTransfer = std::size_t{1} << 30;

constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

bool closeSystemFile(std::intptr_t file) { return ::CloseHandle(reinterpret_cast<HANDLE>(file)) != 0; }

SystemFile openForReading(const std::filesystem::path& path) {
    // Without backup semantics a directory does not open, so it fails here like a missing file.
    return systemFile(
        ::CreateFileW(path.c_str(), GENERIC_READ, shareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

std::optional<FileKind> kindOf(const SystemFile& file) {
    return ::GetFileType(handleOf(file)) == FILE_TYPE_DISK ? FileKind::Regular : FileKind::Pipe;
}

std::optional<std::uint64_t> sizeOf(const SystemFile& file) {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(handleOf(file), &size) || size.QuadPart < 0) return std::nullopt;
    return static_cast<std::uint64_t>(size.QuadPart);
}

std::int64_t readUpTo(const SystemFile& file, char* out, std::size_t size, std::optional<std::uint64_t> offset) {
    std::size_t done = 0;
    while (done < size) {
        DWORD got = 0;
        const auto asked = static_cast<DWORD>(std::min(size - done, largestTransfer));
        // The offset travels with each read, as pread's does.
        OVERLAPPED at{};
        if (offset) {
            const std::uint64_t from = *offset + done;
            at.Offset = static_cast<DWORD>(from);
            at.OffsetHigh = static_cast<DWORD>(from >> 32);
        }
        if (!::ReadFile(handleOf(file), out + done, asked, &got, offset ? &at : nullptr)) {
            // A pipe whose writer has gone ends this way rather than with a read of nothing, and so
            // does a read at an offset at or past the end of a file.
            const DWORD error = ::GetLastError();
            if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) break;
            return -1;
        }
        if (got == 0) break;
        done += got;
    }
    return static_cast<std::int64_t>(done);
}

bool writeAll(const SystemFile& file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const auto asked = static_cast<DWORD>(std::min(bytes.size(), largestTransfer));
        if (!::WriteFile(handleOf(file), bytes.data(), asked, &written, nullptr)) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

WriteTarget examineTarget(const std::filesystem::path& path) {
    WriteTarget target;
    // Opening follows a symbolic link; the attributes asked of the name alone do not.
    SystemFile existing = systemFile(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, shareAll, nullptr, OPEN_EXISTING,
                                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (!existing.isOpen()) {
        // A name that is there but does not open is a link that leads nowhere.
        target.kind = attributes != INVALID_FILE_ATTRIBUTES ? TargetKind::Unreachable : TargetKind::Missing;
        return target;
    }
    if (::GetFileType(handleOf(existing)) != FILE_TYPE_DISK) {
        target.kind = TargetKind::Special;
        return target;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(handleOf(existing), &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        target.kind = TargetKind::Directory;
        return target;
    }
    target.kind = TargetKind::Regular;
    target.throughLink = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    target.size = (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
    return target;
}

SystemFile openInPlace(const std::filesystem::path& path) {
    return systemFile(::CreateFileW(path.c_str(), GENERIC_WRITE, shareAll, nullptr, OPEN_EXISTING, 0, nullptr));
}

Move moveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to, Placing placing) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails on anything at the name, a link included.
    const DWORD replace = placing == Placing::Replace ? MOVEFILE_REPLACE_EXISTING : 0;
    if (::MoveFileExW(from.c_str(), to.c_str(), replace | MOVEFILE_WRITE_THROUGH) != 0) return Move::Done;
    const DWORD error = ::GetLastError();
    const bool taken = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
    return placing == Placing::CreateOnly && taken ? Move::Taken : Move::Failed;
}

namespace {

// Marks the open file for deletion when its last handle closes, or takes the mark back.
bool deleteOnClose(const SystemFile& file, bool remove) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = remove ? TRUE : FALSE;
    return ::SetFileInformationByHandle(handleOf(file), FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

}  // namespace

// Writes a temporary file beside the target and moves it over the target once complete, or, for a
// new file, only where nothing has the name yet. Until it is flushed the temporary is marked for
// deletion, so a kill while writing leaves nothing behind.
bool placeRegularFile(const std::filesystem::path& path, const FileBytesProducer& produce, const WriteTarget*,
                      Placing placing, const std::string& createFailure, const std::string& writeFailure) {
    std::random_device entropy;
    std::filesystem::path temporary;
    HANDLE created = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 16 && created == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = temporaryNameBeside(path, entropy);
        created = ::CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    SystemFile file = systemFile(created);
    if (!file.isOpen()) fail(createFailure);

    const auto discard = [&] {
        if (file.isOpen()) file.close();
        ::DeleteFileW(temporary.c_str());
    };
    const bool marked = deleteOnClose(file, true);
    bool ok = false;
    try {
        ok = writeProduced(file, produce) && ::FlushFileBuffers(handleOf(file)) != 0;
    } catch (...) {
        discard();
        throw;
    }
    ok = ok && (!marked || deleteOnClose(file, false));
    ok = file.close() && ok;
    const Move move = ok ? moveIntoPlace(temporary, path, placing) : Move::Failed;
    if (move != Move::Done) discard();
    if (move == Move::Failed) fail(writeFailure);
    return move == Move::Done;
}

}  // namespace zam
