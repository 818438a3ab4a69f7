#include "document/opening-memory.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string_view>

#include "attribute-image.hpp"
#include "compiled-level-file.hpp"
#include "document/undo-storage.hpp"
#include "file-pieces.hpp"

namespace zam {

namespace {

// A JPEG's frame header comes after its metadata, which is seldom more than this.
constexpr std::uint64_t jpegHeaderBytes = std::uint64_t{1} << 20;

// libjpeg-turbo holds a few rows of a baseline JPEG while it decodes, but a progressive one's
// coefficients whole: two bytes a sample, three a pixel in the usual 4:2:0.
constexpr std::uint64_t decoderWorkBytes = 3;
constexpr std::uint64_t texelBytes = 4;

// The first bytes of a regular file and its size; none for anything else or a file that cannot be
// read, whose reading then fails where the project is loaded.
std::optional<std::pair<std::string, std::uint64_t>> fileStart(const std::filesystem::path& path, std::uint64_t bytes) {
    try {
        const std::optional<FilePieces> file = openFilePieces(path);
        if (!file) return std::nullopt;
        std::string start(static_cast<std::size_t>(std::min(bytes, file->size)), '\0');
        readPiece(*file, 0, start.data(), start.size());
        return std::pair{std::move(start), file->size};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::uint64_t fileSize(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<std::uint64_t>(size);
}

std::string gibibytes(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f GiB", static_cast<double>(bytes) / (1024.0 * 1024.0 * 1024.0));
    return text;
}

}  // namespace

std::optional<OpeningMemory> reckonOpening(const LevelProject& project) {
    const auto tga = fileStart(project.attributesPath, attributeImageHeaderSize);
    if (!tga) return std::nullopt;
    AttributeImageLayout layout;
    try {
        layout = attributeImageLayout(tga->first, tga->second);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    OpeningMemory needs;
    needs.width = layout.width;
    needs.height = layout.height;
    const std::uint64_t cellCount = std::uint64_t{layout.width} * layout.height;
    needs.cells = cellCount;
    needs.overlayTexels = texelBytes * cellCount;
    const std::uint64_t undoTiles = ((std::uint64_t{layout.width} + undoTileSize - 1) / undoTileSize) *
                                    ((std::uint64_t{layout.height} + undoTileSize - 1) / undoTileSize);
    needs.history = 2 * undoTiles / 8;
    if (project.config.mode == LevelMode::Normal && !project.visualPath.empty()) {
        // The visual must have the level's size; its own header tells when it does not.
        std::uint64_t pixels = cellCount;
        if (const auto jpeg = fileStart(project.visualPath, jpegHeaderBytes)) {
            try {
                const JpegSize size = probeJpegSize(jpeg->first);
                pixels = std::uint64_t{size.width} * size.height;
            } catch (const std::exception&) {
            }
            needs.fileBytes += jpeg->second;
        }
        needs.decodedPicture = texelBytes * pixels;
        needs.pictureWork = std::max(decoderWorkBytes, texelBytes) * pixels;
    }
    if (project.config.rules.parallax && !project.parallaxPath.empty()) {
        // Held twice: in the level and in the copy kept while parallax is switched off.
        needs.fileBytes += 2 * fileSize(project.parallaxPath);
    }
    return needs;
}

std::string openingRefusal(const OpeningMemory& needs, std::uint64_t available) {
    return "Cannot open this level of " + std::to_string(needs.width) + " x " + std::to_string(needs.height) +
           " cells: opening it needs about " + gibibytes(needs.total()) + " of memory, and the system has " +
           gibibytes(available) + " available";
}

void refuseBeyondMemory(const OpeningMemory& needs, std::optional<std::uint64_t> available) {
    if (available && needs.total() > *available) throw std::runtime_error(openingRefusal(needs, *available));
}

}  // namespace zam
