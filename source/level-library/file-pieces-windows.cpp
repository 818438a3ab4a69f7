/*
 * Opens a disk file as a CRT descriptor and reads it through the Win32 handle behind that
 * descriptor. openFilePieces takes the size once and returns a FilePieces that owns the descriptor
 * until it is destroyed. readPiece gets the place of each read from its caller, so pieces may be
 * read in any order.
 */
#include "file-pieces.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <stdexcept>
#include <utility>

#include "path-text.hpp"

namespace zam {

namespace {

HANDLE handleOf(int descriptor) { return reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor)); }

}  // namespace

FilePieces::FilePieces(std::filesystem::path filePath, int fd, std::uint64_t fileSize)
    : path(std::move(filePath)), descriptor(fd), size(fileSize) {}

// Leaves -1 behind, so the moved-from object closes nothing and the descriptor is closed once.
FilePieces::FilePieces(FilePieces&& other) noexcept
    : path(std::move(other.path)), descriptor(std::exchange(other.descriptor, -1)), size(other.size) {}

FilePieces::~FilePieces() {
    if (descriptor >= 0) ::_close(descriptor);
}

std::optional<FilePieces> openFilePieces(const std::filesystem::path& path) {
    // A directory does not open this way, so it fails like a missing file.
    const int fd = ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) throw std::runtime_error("Could not open " + pathText(path));
    // Owns the descriptor from here on: the early return and the throw below both close it.
    FilePieces file(path, fd, 0);
    if (::GetFileType(handleOf(fd)) != FILE_TYPE_DISK) return std::nullopt;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(handleOf(fd), &size)) throw std::runtime_error("Could not open " + pathText(path));
    file.size = static_cast<std::uint64_t>(size.QuadPart);
    return file;
}

void readPiece(const FilePieces& file, std::uint64_t offset, char* out, std::size_t count) {
    while (count > 0) {
        // The offset travels with each read, as pread's does.
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        // ReadFile takes a 32-bit count, so 3 GiB goes as three reads.
        const auto asked = static_cast<DWORD>(std::min<std::size_t>(count, std::size_t{1} << 30));
        DWORD got = 0;
        // A read of nothing would otherwise repeat forever.
        if (!::ReadFile(handleOf(file.descriptor), out, asked, &got, &at) || got == 0)
            throw std::runtime_error("Could not read " + pathText(file.path));
        out += got;
        offset += got;
        count -= got;
    }
}

}  // namespace zam
