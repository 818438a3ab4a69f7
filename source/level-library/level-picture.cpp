/*
 * Draws a level into a four-byte-per-pixel buffer in three passes: attribute cells, then the
 * visual JPEG or the background, then placements. The cells come first because they arrive through
 * a sink while the level is being read, and that sink also settles the scale and sizes the buffer
 * the later passes write to. Each pixel's fourth byte carries the overlay's alpha from the first
 * pass to the second, which blends its colour beneath. Placements overwrite colours outright, so
 * they have to come last.
 */
#include "level-picture.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "attribute-map-analysis.hpp"
#include "attribute-palette.hpp"
#include "compiled-level-file.hpp"
#include "jpeg-decoding.hpp"
#include "picture-scaling.hpp"
#include "placement-figures.hpp"
#include "png-encoding.hpp"
#include "project-file.hpp"

namespace zam {

namespace {

constexpr std::size_t pictureChannels = 4;
constexpr std::size_t alphaChannel = 3;

// The overlay is made first, straight into the picture: each pixel's colour and, in the spare byte,
// its alpha. The visual picture is then put under it as the editor's blend puts its overlay over it.
using OverlayTexels = std::array<std::array<std::uint8_t, 4>, 256>;

// Entries from paletteSize up, if there are any, stay zero, so a cell with such an index gets
// alpha 0. The array is indexed directly, so paletteSize must not exceed 256.
OverlayTexels overlayTexels(int opacity) {
    OverlayTexels texels{};
    for (std::size_t index = 0; index < paletteSize; ++index)
        texels[index] = overlayTexel(static_cast<std::uint8_t>(index), opacity);
    return texels;
}

// Averaged, the texels count by their alpha: each colour multiplied by it, and divided again by the
// average alpha once averaged (straightenRow).
OverlayTexels premultipliedTexels(int opacity) {
    OverlayTexels texels = overlayTexels(opacity);
    // Adding 127 before the division rounds to nearest: colour 200 at alpha 128 becomes (25600 +
    // 127) / 255 = 100.
    for (auto& texel : texels)
        for (std::size_t c = 0; c < 3; ++c)
            texel[c] = static_cast<std::uint8_t>((texel[c] * texel[alphaChannel] + 127) / 255);
    return texels;
}

// Undoes the multiplication of premultipliedTexels, within byte rounding: 100 at alpha 128 gives
// (25500 + 64) / 128 = 199, where the texel began as 200.
void straightenRow(const std::uint8_t* premultiplied, std::uint8_t* out, std::uint32_t width) {
    for (std::uint32_t x = 0; x < width; ++x, premultiplied += pictureChannels, out += pictureChannels) {
        const unsigned alpha = premultiplied[alphaChannel];
        // Alpha 0 has no colour to recover and would divide by zero. The cap keeps a colour larger
        // than its alpha from wrapping when it is stored in a byte.
        for (std::size_t c = 0; c < 3; ++c)
            out[c] = alpha == 0
                         ? 0
                         : static_cast<std::uint8_t>(std::min(255u, (premultiplied[c] * 255u + alpha / 2) / alpha));
        out[alphaChannel] = static_cast<std::uint8_t>(alpha);
    }
}

// Widening y first makes the product a size_t, since a large picture's byte offset can pass 32
// bits. The pointer holds only until the pixels are assigned again.
std::uint8_t* pictureRow(LevelPicture& picture, std::uint32_t y) {
    return picture.pixels.data() + std::size_t{y} * picture.width * pictureChannels;
}

// The overlay's cells, scaled to the picture as they arrive.
// A premultiplied texel as four 16-bit lanes (red lowest), so a shrinking overlay sums a cell with one
// addition; 257 cells of 255 are the most a lane holds.
using PackedTexels = std::array<std::uint64_t, 256>;
constexpr std::size_t cellsPerPackedSum = 257;

PackedTexels packedTexels(const OverlayTexels& texels) {
    PackedTexels packed{};
    // Channel c lands at bit 16 * c, so the texel 1, 2, 3, 4 packs to 0x0004000300020001.
    for (std::size_t index = 0; index < packed.size(); ++index)
        for (std::size_t c = 0; c < pictureChannels; ++c) packed[index] |= std::uint64_t{texels[index][c]} << (16 * c);
    return packed;
}

// Splits the four lanes into their own 64-bit sums, after which the caller can start its lanes
// from zero again.
void addPacked(std::uint64_t* sums, std::uint64_t packed) {
    for (std::size_t c = 0; c < pictureChannels; ++c) sums[c] += (packed >> (16 * c)) & 0xFFFF;
}

// A row of cells summed over each output column's span straight into the scaler's row sums.
void sumCells(RowScaler& scaler, const PackedTexels& packed, std::string_view cells) {
    // Plain char may be signed, so the cells are read as unsigned bytes; index 200 would otherwise
    // become -56.
    const auto* cell = reinterpret_cast<const std::uint8_t*>(cells.data());
    std::uint64_t* sums = scaler.rowSums.data();
    for (std::size_t o = 0; o < scaler.outputWidth; ++o, sums += pictureChannels) {
        // The sums still hold the previous row's values, so each column starts by clearing its
        // four.
        std::fill_n(sums, pictureChannels, 0);
        std::uint32_t x = scaler.columns.first[o];
        const std::uint32_t end = scaler.columns.end[o];
        while (x < end) {
            // A span of 600 cells is added in runs of 257, 257 and 86, so no lane carries into its
            // neighbour.
            const std::uint32_t stop = std::min<std::uint32_t>(end, x + cellsPerPackedSum);
            std::uint64_t lanes = 0;
            for (; x < stop; ++x) lanes += packed[cell[x]];
            addPacked(sums, lanes);
        }
    }
}

// State shared by the sink's two callbacks. It refers to the caller's picture and options, which
// must outlive it, and the settled scale goes back through that reference.
struct OverlayDrawing {
    LevelPicture& picture;
    PictureOptions& options;
    OverlayTexels texels{};  // premultiplied where pixels average several cells
    PackedTexels packed{};
    // Empty until the level's size is known, and left empty when the overlay is off or the level
    // has no cells; rows are then ignored.
    std::optional<RowScaler> scaler;
    // One row of cells expanded to texels, for rows that are not summed in packed form.
    std::vector<std::uint8_t> row;
};

// The size callback has to run before the first row, since it makes the buffer and the scaler.
// Both callbacks hold `drawing` by reference, so it must stay alive while the level is read.
AttributeRowSink overlaySink(OverlayDrawing& drawing) {
    return {
        [&drawing](std::uint16_t width, std::uint16_t height) {
            LevelPicture& picture = drawing.picture;
            // Stored in the shared options because drawPlacements later uses the same scale as its
            // zoom.
            drawing.options.scale = pictureScale(drawing.options, width, height);
            picture.width = pictureSide(width, drawing.options.scale);
            picture.height = pictureSide(height, drawing.options.scale);
            // All zeros means alpha 0 everywhere, so a skipped overlay still leaves a complete
            // buffer for the later passes.
            picture.pixels.assign(std::size_t{picture.width} * picture.height * pictureChannels, 0);
            if (!drawing.options.layers.attributes || width == 0 || height == 0) return;
            // Where no picture pixel averages cells, each is one cell's texel, as the editor draws it.
            const bool averages = picture.width < width || picture.height < height;
            const int opacity = drawing.options.opacity;
            drawing.texels = averages ? premultipliedTexels(opacity) : overlayTexels(opacity);
            drawing.packed = packedTexels(drawing.texels);
            drawing.row.resize(std::size_t{width} * pictureChannels);
            // The scaler outlives this callback, so its row function copies the local `averages`
            // and refers only to the picture.
            drawing.scaler =
                makeRowScaler(static_cast<int>(pictureChannels), width, height, picture.width, picture.height,
                              [&picture, averages](std::uint32_t y, const std::uint8_t* values) {
                                  std::uint8_t* row = pictureRow(picture, y);
                                  if (averages)
                                      straightenRow(values, row, picture.width);
                                  else
                                      std::copy_n(values, std::size_t{picture.width} * pictureChannels, row);
                              });
        },
        [&drawing](std::size_t y, std::string_view cells) {
            if (!drawing.scaler) return;
            RowScaler& scaler = *drawing.scaler;
            // Only when columns shrink are cells summed in packed form. A picture reduced in
            // height alone takes the path below, still with premultiplied texels.
            if (scaler.sourceWidth > scaler.outputWidth && !scaler.sameSize) {
                sumCells(scaler, drawing.packed, cells);
                // Takes the row from the sums that sumCells has just filled, so the two calls must
                // stay together.
                scaleSummedRow(scaler, static_cast<std::uint32_t>(y));
                return;
            }
            std::uint8_t* out = drawing.row.data();
            // The row buffer holds exactly `width` texels, so a row may not bring more cells than
            // the size callback announced.
            for (const char cell : cells) {
                const auto& texel = drawing.texels[static_cast<std::uint8_t>(cell)];
                std::copy(texel.begin(), texel.end(), out);
                out += pictureChannels;
            }
            scaleRow(scaler, static_cast<std::uint32_t>(y), drawing.row.data());
        },
    };
}

// Puts the picture row `under` (red, green, blue) beneath the overlay already in `row`.
void putUnder(std::uint8_t* row, const std::uint8_t* under, std::size_t underStep, std::uint32_t width) {
    // A step of 3 walks along a picture row, while a step of 0 repeats one colour across the
    // width. The alpha byte is read but left as it is.
    for (std::uint32_t x = 0; x < width; ++x, row += pictureChannels, under += underStep) {
        const unsigned alpha = row[alphaChannel];
        for (std::size_t c = 0; c < 3; ++c) row[c] = blendOverlay(row[c], alpha, under[c]);
    }
}

void drawVisual(LevelPicture& picture, const CompiledLevel& level, const PictureOptions& options) {
    // A GG level takes the background even if it carries JPEG bytes.
    const bool hasVisual = options.layers.visual && level.config.mode == LevelMode::Normal &&
                           !level.visualJpeg.empty() && level.width > 0 && level.height > 0;
    if (!hasVisual) {
        const std::array<std::uint8_t, 3> background{canvasBackground.red, canvasBackground.green,
                                                     canvasBackground.blue};
        for (std::uint32_t y = 0; y < picture.height; ++y)
            putUnder(pictureRow(picture, y), background.data(), 0, picture.width);
        return;
    }
    // A 4000 x 4000 level drawn at 600 x 600 gives 4: a quarter still leaves 1000 pixels a side,
    // an eighth only 500. The scaler does the remaining reduction.
    const int denominator = jpegDenominatorFor(level.width, level.height, picture.width, picture.height);
    std::optional<RowScaler> scaler;
    decodeJpegRows(
        level.visualJpeg, denominator,
        [&](DecodedSize size) {
            // Built from the size the decoder reports, not the level's. It exists before the first
            // row arrives, which the row callback relies on when it dereferences it.
            scaler = makeRowScaler(3, size.width, size.height, picture.width, picture.height,
                                   [&picture](std::uint32_t y, const std::uint8_t* rgb) {
                                       putUnder(pictureRow(picture, y), rgb, 3, picture.width);
                                   });
        },
        [&](std::uint32_t y, const std::uint8_t* rgb) { scaleRow(*scaler, y, rgb); });
}

// The pixels [first, end) along one axis whose centres lie in [from, from + length).
std::pair<std::uint32_t, std::uint32_t> coveredPixels(float from, float length, std::uint32_t limit) {
    // Pixel p has its centre at p + 0.5, hence the shift by a half. From 1.2 with length 2 gives
    // ceil(0.7) = 1 and ceil(2.7) = 3, so pixels 1 and 2.
    const double first = std::ceil(static_cast<double>(from) - 0.5);
    const double end = std::ceil(static_cast<double>(from) + length - 0.5);
    // Clamped while still a double, because converting a negative value to an unsigned integer is
    // undefined. A span wholly outside the picture becomes empty.
    return {static_cast<std::uint32_t>(std::clamp(first, 0.0, static_cast<double>(limit))),
            static_cast<std::uint32_t>(std::clamp(end, 0.0, static_cast<double>(limit)))};
}

// Parts outside the picture are clipped, and a rectangle that covers no pixel centre draws
// nothing.
void fillRect(LevelPicture& picture, const ScreenRect& rect, Rgb colour) {
    const auto [left, right] = coveredPixels(rect.x, rect.width, picture.width);
    const auto [top, bottom] = coveredPixels(rect.y, rect.height, picture.height);
    for (std::uint32_t y = top; y < bottom; ++y) {
        std::uint8_t* pixel = pictureRow(picture, y) + std::size_t{left} * pictureChannels;
        for (std::uint32_t x = left; x < right; ++x, pixel += pictureChannels) {
            pixel[0] = colour.red;
            pixel[1] = colour.green;
            pixel[2] = colour.blue;
        }
    }
}

// A sprite stretched over `rect` and turned about its centre, each picture pixel taking the texel under
// its centre (nearest, as the editor's sprite textures scale); transparent texels leave the pixel.
void drawSprite(LevelPicture& picture, const PixelBlock& sprite, const ScreenRect& rect, int quarterTurns) {
    // The sides are divisors further down, so an empty rectangle has to leave here.
    if (sprite.empty() || rect.width <= 0.0f || rect.height <= 0.0f) return;
    const double cx = rect.x + rect.width / 2.0;
    const double cy = rect.y + rect.height / 2.0;
    // An odd turn swaps the sides about the same centre: a 20 x 10 rectangle covers 10 x 20
    // pixels.
    const bool sideways = quarterTurns % 2 == 1;
    const float across = sideways ? rect.height : rect.width;
    const float down = sideways ? rect.width : rect.height;
    const auto [left, right] = coveredPixels(static_cast<float>(cx - across / 2.0), across, picture.width);
    const auto [top, bottom] = coveredPixels(static_cast<float>(cy - down / 2.0), down, picture.height);
    // Texels per picture pixel, measured along the unturned rectangle because u and v are turned
    // back to it first.
    const double scaleX = sprite.width / static_cast<double>(rect.width);
    const double scaleY = sprite.height / static_cast<double>(rect.height);
    for (std::uint32_t y = top; y < bottom; ++y) {
        std::uint8_t* pixel = pictureRow(picture, y) + std::size_t{left} * pictureChannels;
        for (std::uint32_t x = left; x < right; ++x, pixel += pictureChannels) {
            const double dx = x + 0.5 - cx;
            const double dy = y + 0.5 - cy;
            // Back through the clockwise turn to the unturned rectangle.
            double u = dx, v = dy;
            // With y pointing down, a pixel 5 below the centre reads u = 5, v = 0 after one turn:
            // the sprite's right side now faces down.
            if (quarterTurns == 1) u = dy, v = -dx;
            if (quarterTurns == 2) u = -dx, v = -dy;
            if (quarterTurns == 3) u = -dy, v = dx;
            const double tx = std::floor((u + rect.width / 2.0) * scaleX);
            const double ty = std::floor((v + rect.height / 2.0) * scaleY);
            // Rounding at the rectangle's edge can land just outside the sprite, where there is no
            // texel to read.
            if (tx < 0 || ty < 0 || tx >= sprite.width || ty >= sprite.height) continue;
            const std::uint8_t* texel =
                sprite.rgba.data() +
                (static_cast<std::size_t>(ty) * static_cast<std::size_t>(sprite.width) + static_cast<std::size_t>(tx)) *
                    4;
            // Alpha is only a yes or no here: a partly transparent texel is copied at full
            // strength.
            if (texel[3] == 0) continue;
            std::copy_n(texel, 3, pixel);
        }
    }
}

void drawPlacements(LevelPicture& picture, const CompiledLevel& level, const PictureOptions& options,
                    const SpriteArchive& sprites) {
    if (!options.layers.placements) return;
    // Valid only after the level has been read, when the scale of the options has been settled.
    const auto zoom = static_cast<float>(options.scale);
    for (const Placement& placement : level.placements) {
        const ScreenPoint point{static_cast<float>(placement.x) * zoom, static_cast<float>(placement.y) * zoom};
        const PlacedSprite<PixelBlock> placed = placementSprite(placement, sprites.turrets, sprites.gates);
        if (placed.sprite && !placed.sprite->empty()) {
            const PixelBlock& sprite = *placed.sprite;
            drawSprite(picture, sprite,
                       spriteRect(point, zoom, static_cast<float>(sprite.width), static_cast<float>(sprite.height)),
                       placed.quarterTurns);
        }
        // Drawn for each placement, with or without a sprite, and after its sprite so that it
        // stays visible. Later placements cover earlier ones.
        fillRect(picture, markerRect(point, zoom), markerColour);
    }
}

}  // namespace

std::uint32_t pictureSide(std::uint32_t levelSide, double scale) {
    // A side of 100 at scale 0.004 rounds to 0 and is raised to 1, so no picture is without
    // pixels.
    return static_cast<std::uint32_t>(std::max(1.0, std::round(levelSide * scale)));
}

double pictureScale(const PictureOptions& options, std::uint32_t levelWidth, std::uint32_t levelHeight) {
    // A width takes precedence over a fit, and a fit over the plain scale.
    if (options.width == 0 && options.fit != 0) {
        // The longer side decides; round(side x fit / side) is fit again, the shorter side rounds to no more.
        const std::uint32_t longer = std::max(levelWidth, levelHeight);
        // A 2000 x 500 level with fit 100 gets 0.05 and becomes 100 x 25. A 10-cell side with fit
        // 1000 would need 100 and is held at 16, giving 160 pixels.
        return longer == 0 ? options.scale : std::min(largestPictureScale, static_cast<double>(options.fit) / longer);
    }
    if (options.width == 0) return options.scale;
    // Testing for a zero width first also protects the division below. A 10-cell level allows at
    // most 160 pixels.
    if (levelWidth == 0 || options.width > largestPictureScale * levelWidth)
        throw std::runtime_error("Picture width " + std::to_string(options.width) + " is more than " +
                                 std::to_string(static_cast<int>(largestPictureScale)) + " times the level's width " +
                                 std::to_string(levelWidth));
    return static_cast<double>(options.width) / levelWidth;
}

LevelPicture drawLevelPicture(const std::filesystem::path& input, const PictureOptions& requested,
                              const SpriteArchive& sprites) {
    // Written as a negation so that NaN, which fails both comparisons, is refused too. The scale
    // is checked even when a width or fit will replace it.
    if (!(requested.scale > 0.0 && requested.scale <= largestPictureScale))
        throw std::invalid_argument("Picture scale out of range");
    // The scale is settled once the level's width is known.
    PictureOptions options = requested;
    LevelPicture picture;
    OverlayDrawing overlay{picture, options, {}, {}, std::nullopt, {}};
    const AttributeRowSink sink = overlaySink(overlay);
    // Reading the level runs the sink, so afterwards the picture has its size and overlay, and
    // `options` its final scale. Both drawing calls below depend on that.
    const CompiledLevel level =
        isCompiledLevelPath(input) ? readLevelRows(input, sink) : buildLevelRows(loadProject(input), sink);
    drawVisual(picture, level, options);
    drawPlacements(picture, level, options, sprites);
    return picture;
}

void writeLevelPicture(const LevelPicture& picture, const std::filesystem::path& output) {
    // Rows are handed over as pointers into the picture's own buffer, so nothing of the picture's
    // size is copied here.
    writePngFile(output,
                 {picture.width, picture.height, static_cast<int>(pictureChannels), [&picture](std::uint32_t y) {
                      return picture.pixels.data() + std::size_t{y} * picture.width * pictureChannels;
                  }});
}

}  // namespace zam
