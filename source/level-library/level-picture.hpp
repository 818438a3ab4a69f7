#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "canvas-colours.hpp"
#include "level-model.hpp"
#include "sprite-archive.hpp"

namespace zam {

// What a picture of a level shows, bottom to top.
struct PictureLayers {
    bool visual = true;      // the visual JPEG (a GG level has none)
    bool attributes = true;  // the attribute overlay
    bool placements = true;  // the placements: turret and gate sprites, markers

    bool operator==(const PictureLayers&) const = default;
};

inline constexpr double largestPictureScale = 16.0;

struct PictureOptions {
    double scale = 1.0;       // picture pixels per map cell, in (0, 16]
    std::uint32_t width = 0;  // when not 0, the picture's width, the scale following from the level's
    PictureLayers layers;
    int opacity = initialOverlayOpacity;  // of the attribute overlay, 0 to 255
    // When not 0 (and `width` is 0), the picture fits inside fit x fit pixels with the level's aspect, grown
    // at most to the largest scale.
    std::uint32_t fit = 0;
};

// A picture of width x height pixels, 4 bytes each: red, green, blue and a spare byte, rows top first.
struct LevelPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;

    bool operator==(const LevelPicture&) const = default;
};

// The picture's side for a level's side: round(side x scale), at least 1.
std::uint32_t pictureSide(std::uint32_t levelSide, double scale);

// A level as the editor's canvas shows it at zoom `scale`, without the interface: the background,
// the visual JPEG, the attribute overlay at the opacity and the placements (with the archive's sprites
// where it has them, markers over them), each where its layer is on. Shrinking averages, growing repeats. The input is
// a compiled level (a name ending in ".lev") or a project, read with every check and message of readLevel or
// buildLevel; its cells are drawn as they are read and never held whole, and the JPEG is decoded only as finely as the
// picture needs.
LevelPicture drawLevelPicture(const std::filesystem::path& input, const PictureOptions& options,
                              const SpriteArchive& sprites = {});

// The scale a picture of the options gets for a level of levelWidth x levelHeight cells. Raises "Picture
// width N is more than 16 times the level's width W" when a width asks for too much.
double pictureScale(const PictureOptions& options, std::uint32_t levelWidth, std::uint32_t levelHeight);

// drawLevelPicture written as an 8-bit RGB PNG through writeFileBytes: all or nothing.
void writeLevelPicture(const LevelPicture& picture, const std::filesystem::path& output);

}  // namespace zam
