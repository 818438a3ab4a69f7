#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "level-model.hpp"

namespace zam {

struct AttributeImage {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    // width * height pixels as red, green, blue bytes; top row first, left to right.
    Bytes pixels;

    bool operator==(const AttributeImage&) const = default;
};

// Blue components that mark a placement pixel; no palette colour uses them.
inline constexpr std::uint8_t turretMarkerBlue = 230;
inline constexpr std::uint8_t gateMarkerBlue = 120;
inline constexpr std::uint8_t objectMarkerBlue = 180;
inline constexpr std::uint8_t startingPlaceMarkerBlue = 140;
inline constexpr std::uint8_t teleportMarkerBlue = 190;

namespace detail {

constexpr std::array<bool, 256> markerBlueTable() {
    std::array<bool, 256> table{};
    for (const std::uint8_t blue :
         {turretMarkerBlue, gateMarkerBlue, objectMarkerBlue, startingPlaceMarkerBlue, teleportMarkerBlue})
        table[blue] = true;
    return table;
}

inline constexpr std::array<bool, 256> markerBlues = markerBlueTable();

}  // namespace detail

// A table lookup rather than five comparisons: it runs for every pixel of an attribute image.
constexpr bool isMarkerBlue(std::uint8_t blue) { return detail::markerBlues[blue]; }

// The marker pixel of a placement of a known kind (0 to 4); "Unknown placement type" otherwise.
Rgb encodePlacementMarker(const Placement& placement);

// The placement a marker pixel stands for, at (x, y). `colour.blue` must be a marker blue.
Placement decodePlacementMarker(Rgb colour, std::int32_t x, std::int32_t y);

// The most bytes an attribute image can span: header, the longest image ID, 65535 x 65535 pixels,
// and room for the extension area and footer that painting programs add. A pipe that delivers
// more holds no attribute image.
inline constexpr std::uint64_t maxAttributeImageBytes =
    18 + 255 + 3 * std::uint64_t{maxLevelSide} * maxLevelSide + (1 << 20);

AttributeImage readAttributeImage(const std::filesystem::path& path);

inline constexpr std::size_t attributeImageHeaderSize = 18;

// Where an attribute TGA keeps its pixels (file order blue, green, red) and in which row order.
struct AttributeImageLayout {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint64_t pixelOffset = 0;
    bool topOrigin = false;  // top row stored first
    bool mirrored = false;   // every row stored right to left
};

// The layout told by a TGA's first bytes (up to attributeImageHeaderSize of them) and the file's
// size; fails as readAttributeImage does when the file is no whole uncompressed 24-bit TGA.
AttributeImageLayout attributeImageLayout(std::string_view header, std::uint64_t fileSize);

// The picture held by the bytes of a whole TGA file; fails as readAttributeImage does.
AttributeImage decodeAttributeImage(std::string_view file);

// The TGA bytes of the level's cells and placement markers (18-byte header, top-left origin).
Bytes encodeAttributeImage(const CompiledLevel& level);

void writeAttributeImage(const CompiledLevel& level, const std::filesystem::path& path);

}  // namespace zam
