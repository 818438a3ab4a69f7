/*
 * Opens a regular file, takes its size once and reads pieces of it at offsets the caller gives.
 */
#include "file-pieces.hpp"

#include <stdexcept>
#include <utility>

#include "path-text.hpp"

namespace zam {

std::optional<FilePieces> openFilePieces(const std::filesystem::path& path) {
    SystemFile file = openForReading(path);
    // A directory may open, but is no file to read.
    const std::optional<FileKind> kind = file.isOpen() ? kindOf(file) : std::nullopt;
    if (!kind || *kind == FileKind::Directory) throw std::runtime_error("Could not open " + pathText(path));
    if (*kind != FileKind::Regular) return std::nullopt;
    const std::optional<std::uint64_t> size = sizeOf(file);
    if (!size) throw std::runtime_error("Could not open " + pathText(path));
    return FilePieces{path, std::move(file), *size};
}

void readPiece(const FilePieces& file, std::uint64_t offset, char* out, std::size_t count) {
    // An error gives -1 and the end of the file a smaller count, so one comparison catches both:
    // 100 bytes asked at offset 950 of a 1000-byte file give 50 and fail.
    if (readUpTo(file.file, out, count, offset) != static_cast<std::int64_t>(count))
        throw std::runtime_error("Could not read " + pathText(file.path));
}

}  // namespace zam
