#include "attribute-map-analysis.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "attribute-image.hpp"
#include "compiled-level-file.hpp"
#include "file-bytes.hpp"
#include "validation.hpp"

namespace zam {

namespace {

[[noreturn]] void throwIllegalColour(std::size_t x, std::size_t y, unsigned red, unsigned green, unsigned blue) {
    throw std::runtime_error("Illegal attribute color at (" + std::to_string(x) + ", " + std::to_string(y) +
                             "): rgb(" + std::to_string(red) + ", " + std::to_string(green) + ", " +
                             std::to_string(blue) + ")");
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

    const auto* pixel = reinterpret_cast<const unsigned char*>(image.pixels.data());
    char* cell = level.attributes.data();

    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x, pixel += 3, ++cell) {
            const unsigned red = pixel[0];
            const unsigned green = pixel[1];
            const unsigned blue = pixel[2];
            if (isMarkerBlue(static_cast<std::uint8_t>(blue))) [[unlikely]] {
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
            const std::optional<std::uint8_t> index = paletteIndexOf({pixel[0], pixel[1], pixel[2]});
            if (!index) [[unlikely]]
                throwIllegalColour(x, y, red, green, blue);
            *cell = static_cast<char>(*index);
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
