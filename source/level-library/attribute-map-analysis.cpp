#include "attribute-map-analysis.hpp"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "attribute-image.hpp"
#include "compiled-level-file.hpp"
#include "file-bytes.hpp"
#include "validation.hpp"

namespace zam {

namespace {

constexpr std::array<bool, 256> buildMarkerBlues() {
    std::array<bool, 256> table{};
    for (const std::uint8_t blue :
         {turretMarkerBlue, gateMarkerBlue, objectMarkerBlue, startingPlaceMarkerBlue, teleportMarkerBlue})
        table[blue] = true;
    return table;
}

// Markers are told apart by blue alone, before any palette lookup.
constexpr auto markerBlues = buildMarkerBlues();

[[noreturn]] void throwIllegalColour(std::size_t x, std::size_t y, unsigned red, unsigned green, unsigned blue) {
    throw std::runtime_error("Illegal attribute color at (" + std::to_string(x) + ", " + std::to_string(y) +
                             "): rgb(" + std::to_string(red) + ", " + std::to_string(green) + ", " +
                             std::to_string(blue) + ")");
}

// A collision-free hash of the 34 palette colours, so a terrain pixel costs one multiply, one load
// and one comparison whatever its neighbours are. Found in a few tries; cheap next to any image.
struct ColourTable {
    static constexpr std::uint32_t noColour = 0xFFFFFFFF;  // no packed 24-bit colour equals it

    std::uint32_t multiplier = 0;
    std::array<std::uint32_t, 256> colours{};
    std::array<char, 256> indices{};

    std::size_t slotOf(std::uint32_t colour) const { return (colour * multiplier) >> 24; }
};

constexpr std::uint32_t pack(unsigned red, unsigned green, unsigned blue) { return (red << 16) | (green << 8) | blue; }

ColourTable perfectColourTable() {
    ColourTable table;
    for (table.multiplier = 0x9E3779B1u;; table.multiplier += 2) {
        table.colours.fill(ColourTable::noColour);
        bool collided = false;
        for (const AttributeKind& entry : attributePalette()) {
            const std::uint32_t colour = pack(entry.colour.red, entry.colour.green, entry.colour.blue);
            const std::size_t slot = table.slotOf(colour);
            if (table.colours[slot] != ColourTable::noColour) {
                collided = true;
                break;
            }
            table.colours[slot] = colour;
            table.indices[slot] = static_cast<char>(entry.index);
        }
        if (!collided) return table;
    }
}

}  // namespace

// One pass over the pixels, top row first.
void analyseAttributeImage(const AttributeImage& image, CompiledLevel& level) {
    const std::size_t width = image.width;
    const std::size_t height = image.height;
    level.width = image.width;
    level.height = image.height;
    level.placements.clear();
    level.attributes.assign(width * height, '\0');

    const ColourTable table = perfectColourTable();
    const auto* pixel = reinterpret_cast<const unsigned char*>(image.pixels.data());
    char* cell = level.attributes.data();

    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x, pixel += 3, ++cell) {
            const unsigned red = pixel[0];
            const unsigned green = pixel[1];
            const unsigned blue = pixel[2];
            if (markerBlues[blue]) [[unlikely]] {
                const Rgb colour{pixel[0], pixel[1], pixel[2]};
                const Placement placement =
                    decodePlacementMarker(colour, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
                if (level.placements.size() >= maxPlacements)
                    throw std::runtime_error("Attribute map contains more than 1024 placements");
                level.placements.push_back(placement);
                // Smoke and flame generators stand on land; every other marker leaves the cell empty.
                *cell = (blue == objectMarkerBlue && red <= 1) ? 1 : 0;
                continue;
            }
            const std::uint32_t colour = pack(red, green, blue);
            const std::size_t slot = table.slotOf(colour);
            if (table.colours[slot] != colour) [[unlikely]]
                throwIllegalColour(x, y, red, green, blue);
            *cell = table.indices[slot];
        }
    }
}

CompiledLevel buildLevel(const LevelProject& project) {
    const Diagnostics findings = validateAssets(project);
    if (hasError(findings)) throw std::runtime_error(firstErrorMessage(findings));

    CompiledLevel level;
    level.config = project.config;
    // The image is a temporary: its pixels are gone before the JPEGs are read.
    analyseAttributeImage(readAttributeImage(project.attributesPath), level);

    if (level.config.mode == LevelMode::Normal) {
        level.visualJpeg = readFileBytes(project.visualPath);
        const JpegSize size = probeJpegSize(level.visualJpeg);
        if (size.width != level.width || size.height != level.height)
            throw std::runtime_error("Visual JPEG and attribute TGA dimensions differ");
    }

    if (level.config.rules.parallax) {
        level.parallaxJpeg = readFileBytes(project.parallaxPath);
        const JpegSize size = probeJpegSize(level.parallaxJpeg);
        if (size.width > level.width || size.height > level.height)
            throw std::runtime_error("Parallax JPEG cannot be larger than the level in either dimension");
    }

    return level;
}

}  // namespace zam
