#include "attribute-image.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "attribute-palette.hpp"
#include "file-bytes.hpp"
#include "fresh-memory.hpp"

namespace zam {

namespace {

constexpr std::size_t headerSize = attributeImageHeaderSize;

// The file stores a turret style as a permuted code; codes above 6 all mean style 6.
constexpr std::array<std::uint8_t, 7> styleToCode{0, 1, 3, 4, 5, 2, 6};
constexpr std::array<std::uint8_t, 16> codeToStyle{0, 1, 5, 2, 3, 4, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6};

constexpr std::uint8_t u8(unsigned value) { return static_cast<std::uint8_t>(value & 0xFF); }

std::uint16_t readU16(const unsigned char* bytes) { return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)); }

// Copies `count` pixels, turning file order blue, green, red into red, green, blue.
void swapRedBlue(unsigned char* out, const unsigned char* in, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out += 3;
        in += 3;
    }
}

// Same swap, but the row is stored right to left.
void swapRedBlueMirrored(unsigned char* out, const unsigned char* in, std::size_t count) {
    const unsigned char* source = in + (count - 1) * 3;
    for (std::size_t i = 0; i < count; ++i) {
        out[0] = source[2];
        out[1] = source[1];
        out[2] = source[0];
        out += 3;
        source -= 3;
    }
}

// Palette colours in file order (blue, green, red) plus a pad byte, so one 4-byte store paints a
// cell; the pad is overwritten by the next cell.
using FileColour = std::array<unsigned char, 4>;

std::array<FileColour, paletteSize> fileColours() {
    std::array<FileColour, paletteSize> colours{};
    const auto& palette = attributePalette();
    for (std::size_t i = 0; i < paletteSize; ++i) {
        const Rgb c = palette[i].colour;
        colours[i] = {c.blue, c.green, c.red, 0};
    }
    return colours;
}

}  // namespace

Rgb encodePlacementMarker(const Placement& placement) {
    const auto& v = placement.values;
    switch (static_cast<PlacementKind>(placement.kind)) {
        case PlacementKind::Turret: {
            const unsigned code = v[0] < styleToCode.size() ? styleToCode[v[0]] : 6u;
            return {u8(code | (v[1] << 4)), u8((v[2] & 3u) | (v[3] << 2)), turretMarkerBlue};
        }
        case PlacementKind::Gate:
            return {u8((v[0] & 0x7Fu) | (v[1] << 7)), u8((v[2] & 3u) | ((v[3] & 3u) << 2) | (v[4] << 4)),
                    gateMarkerBlue};
        case PlacementKind::Object: return {v[0], u8((v[1] & 7u) | ((v[2] & 3u) << 3) | (v[3] << 5)), objectMarkerBlue};
        case PlacementKind::StartingPlace: return {v[0], 0, startingPlaceMarkerBlue};
        case PlacementKind::Teleport: return {u8((v[0] & 0x3Fu) | (v[1] << 6)), v[2], teleportMarkerBlue};
    }
    throw std::runtime_error("Unknown placement type");
}

Placement decodePlacementMarker(Rgb colour, std::int32_t x, std::int32_t y) {
    Placement placement;
    placement.x = x;
    placement.y = y;
    auto& v = placement.values;
    const unsigned red = colour.red;
    const unsigned green = colour.green;
    switch (colour.blue) {
        case turretMarkerBlue:
            placement.kind = static_cast<std::uint8_t>(PlacementKind::Turret);
            v = {codeToStyle[red & 0x0F], u8(red >> 4), u8(green & 3), u8(green >> 2), 0};
            break;
        case gateMarkerBlue:
            placement.kind = static_cast<std::uint8_t>(PlacementKind::Gate);
            v = {u8(red & 0x7F), u8(red >> 7), u8(green & 3), u8((green >> 2) & 3), u8(green >> 4)};
            break;
        case objectMarkerBlue:
            placement.kind = static_cast<std::uint8_t>(PlacementKind::Object);
            v = {u8(red), u8(green & 7), u8((green >> 3) & 3), u8(green >> 5), 0};
            break;
        case startingPlaceMarkerBlue:
            placement.kind = static_cast<std::uint8_t>(PlacementKind::StartingPlace);
            v = {u8(red), 0, 0, 0, 0};
            break;
        case teleportMarkerBlue:
            placement.kind = static_cast<std::uint8_t>(PlacementKind::Teleport);
            v = {u8(red & 0x3F), u8(red >> 6), u8(green), 0, 0};
            break;
        default: throw std::invalid_argument("Not a placement marker colour");
    }
    return placement;
}

AttributeImage readAttributeImage(const std::filesystem::path& path) {
    return decodeAttributeImage(readFileBytes(path, maxAttributeImageBytes));
}

AttributeImageLayout attributeImageLayout(std::string_view header, std::uint64_t fileSize) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(header.data());
    if (fileSize < headerSize || header.size() < headerSize || bytes[1] != 0 || bytes[2] != 2 || bytes[16] != 24)
        throw std::runtime_error("Attribute map must be an uncompressed 24-bit true-color TGA");

    AttributeImageLayout layout;
    layout.width = readU16(bytes + 12);
    layout.height = readU16(bytes + 14);
    if (layout.width == 0 || layout.height == 0) throw std::runtime_error("Attribute TGA has invalid dimensions");

    // 64-bit arithmetic: a hostile header may claim far more pixels than the file holds.
    layout.pixelOffset = headerSize + bytes[0];
    const std::uint64_t pixelBytes = std::uint64_t{layout.width} * layout.height * 3;
    if (fileSize < layout.pixelOffset + pixelBytes) throw std::runtime_error("Attribute TGA pixel data is truncated");
    layout.topOrigin = (bytes[17] & 0x20) != 0;
    layout.mirrored = (bytes[17] & 0x10) != 0;
    return layout;
}

AttributeImage decodeAttributeImage(std::string_view file) {
    const AttributeImageLayout layout = attributeImageLayout(file.substr(0, headerSize), file.size());
    AttributeImage image;
    image.width = layout.width;
    image.height = layout.height;
    const std::uint64_t width = layout.width;
    const std::uint64_t height = layout.height;

    image.pixels = prefaultedBytes(width * height * 3);
    auto* out = reinterpret_cast<unsigned char*>(image.pixels.data());
    const unsigned char* in = reinterpret_cast<const unsigned char*>(file.data()) + layout.pixelOffset;
    const std::size_t rowBytes = width * 3;

    if (layout.topOrigin && !layout.mirrored) {
        swapRedBlue(out, in, width * height);
        return image;
    }
    for (std::uint64_t row = 0; row < height; ++row) {
        const std::uint64_t target = layout.topOrigin ? row : height - 1 - row;
        unsigned char* destination = out + target * rowBytes;
        const unsigned char* source = in + row * rowBytes;
        if (layout.mirrored)
            swapRedBlueMirrored(destination, source, width);
        else
            swapRedBlue(destination, source, width);
    }
    return image;
}

namespace {

// A placement's marker pixel, by cell.
struct MarkerPixel {
    std::size_t cell = 0;
    Rgb marker;
};

// Everything that can refuse a level, checked before its first byte is produced, in the order a
// single pass would find it: the map's size, then its cells, then each placement's position and kind.
// Returns the marker pixels by cell, later placements after earlier ones on the same cell.
std::vector<MarkerPixel> checkedMarkerPixels(const CompiledLevel& level) {
    const std::uint64_t cellCount = std::uint64_t{level.width} * level.height;
    if (level.attributes.size() != cellCount) throw std::runtime_error("Cannot save a TGA with mismatched dimensions");

    if (!cellsInPalette(level.attributes)) throw std::runtime_error("Attribute palette index is out of range");

    std::vector<MarkerPixel> markers;
    markers.reserve(level.placements.size());
    for (const Placement& placement : level.placements) {
        if (!isOnMap(placement, level.width, level.height))
            throw std::runtime_error("Cannot save an out-of-bounds placement");
        const std::size_t cell =
            static_cast<std::size_t>(placement.y) * level.width + static_cast<std::size_t>(placement.x);
        markers.push_back({cell, encodePlacementMarker(placement)});
    }
    std::stable_sort(markers.begin(), markers.end(),
                     [](const MarkerPixel& a, const MarkerPixel& b) { return a.cell < b.cell; });
    return markers;
}

// About this much of the image is produced at a time: it stays in the cache between being painted
// and being copied out.
constexpr std::size_t bandBytes = std::size_t{256} << 10;

// The TGA bytes of a checked level (18-byte header, top-left origin), a band of rows at a time into
// one reused buffer. `level` must outlive the producer.
FileBytesProducer attributeImageBands(const CompiledLevel& level) {
    std::vector<MarkerPixel> markers = checkedMarkerPixels(level);
    const std::size_t rowBytes = std::size_t{level.width} * 3;
    const std::size_t bandRows = rowBytes == 0 ? 1 : std::max<std::size_t>(1, bandBytes / rowBytes);
    Bytes header(headerSize, '\0');
    header[2] = 2;
    header[12] = static_cast<char>(u8(level.width));
    header[13] = static_cast<char>(u8(level.width >> 8));
    header[14] = static_cast<char>(u8(level.height));
    header[15] = static_cast<char>(u8(level.height >> 8));
    header[16] = 24;
    header[17] = 0x20;

    return
        [&level, colours = fileColours(), markers = std::move(markers), rowBytes, bandRows, header = std::move(header),
         band = Bytes(), nextRow = std::size_t{0}, nextMarker = std::size_t{0}, headerDone = false]() mutable {
            if (!headerDone) {
                headerDone = true;
                return std::string_view(header);
            }
            const std::size_t rows = std::min<std::size_t>(bandRows, level.height - nextRow);
            if (rows == 0) return std::string_view();
            // One spare byte lets every cell be painted with a single 4-byte store.
            if (band.empty()) band.resize(bandRows * rowBytes + 1);

            const std::size_t width = level.width;
            const std::size_t firstCell = nextRow * width;
            const std::size_t cellCount = rows * width;
            const auto* cells = reinterpret_cast<const unsigned char*>(level.attributes.data()) + firstCell;
            auto* pixel = reinterpret_cast<unsigned char*>(band.data());
            for (std::size_t i = 0; i < cellCount; ++i, pixel += 3) std::memcpy(pixel, colours[cells[i]].data(), 4);

            for (; nextMarker < markers.size() && markers[nextMarker].cell < firstCell + cellCount; ++nextMarker) {
                const MarkerPixel& marker = markers[nextMarker];
                unsigned char* target = reinterpret_cast<unsigned char*>(band.data()) + (marker.cell - firstCell) * 3;
                target[0] = marker.marker.blue;
                target[1] = marker.marker.green;
                target[2] = marker.marker.red;
            }
            nextRow += rows;
            return std::string_view(band.data(), cellCount * 3);
        };
}

}  // namespace

Bytes encodeAttributeImage(const CompiledLevel& level) {
    const FileBytesProducer produce = attributeImageBands(level);
    Bytes out = prefaultedBytes(headerSize + std::size_t{level.width} * level.height * 3);
    std::size_t used = 0;
    for (std::string_view piece = produce(); !piece.empty(); piece = produce()) {
        std::memcpy(out.data() + used, piece.data(), piece.size());
        used += piece.size();
    }
    return out;
}

void writeAttributeImage(const CompiledLevel& level, const std::filesystem::path& path) {
    // Refusals come before any directory or file is touched.
    const FileBytesProducer produce = attributeImageBands(level);
    writeFileBytes(path, produce);
}

}  // namespace zam
