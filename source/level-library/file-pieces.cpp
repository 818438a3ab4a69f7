#include "file-pieces.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <utility>

namespace zam {

FilePieces::FilePieces(std::filesystem::path filePath, int fd, std::uint64_t fileSize)
    : path(std::move(filePath)), descriptor(fd), size(fileSize) {}

FilePieces::FilePieces(FilePieces&& other) noexcept
    : path(std::move(other.path)), descriptor(std::exchange(other.descriptor, -1)), size(other.size) {}

FilePieces::~FilePieces() {
    if (descriptor >= 0) ::close(descriptor);
}

std::optional<FilePieces> openFilePieces(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("Could not open " + path.string());
    FilePieces file(path, fd, 0);
    struct stat status {};
    // A directory opens, but is no file to read.
    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) throw std::runtime_error("Could not open " + path.string());
    if (!S_ISREG(status.st_mode)) return std::nullopt;
    file.size = static_cast<std::uint64_t>(status.st_size);
    return file;
}

void readPiece(const FilePieces& file, std::uint64_t offset, char* out, std::size_t count) {
    while (count > 0) {
        const ssize_t got = ::pread(file.descriptor, out, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) throw std::runtime_error("Could not read " + file.path.string());
        out += got;
        offset += static_cast<std::uint64_t>(got);
        count -= static_cast<std::size_t>(got);
    }
}

}  // namespace zam
