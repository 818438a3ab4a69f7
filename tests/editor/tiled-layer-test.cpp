// The canvas layers in tiles, drawn with SDL's software renderer into a surface and compared with the
// one texture per layer they stand in for, on small maps with a small tile size.
#include "window/state/tiled-layer.hpp"
#include "attribute-palette.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>

#include "canvas/attribute-overlay.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

constexpr int outputWidth = 640;
constexpr int outputHeight = 400;
constexpr int smallTile = 5;
// The canvas is the whole output: the software renderer places a scaled blit cut by a clip rectangle
// only to a few pixels, one texture or tiles alike, which would hide what this compares. Which tiles
// a canvas needs is the core's part (tile-grid). The background is far from every layer pixel.
const SDL_Rect clip{0, 0, outputWidth, outputHeight};
constexpr SDL_Color background{0, 0, 255, 255};

using Rgba = std::array<int, 4>;

// A picture whose colour changes by a few steps a pixel: any pixel drawn from the wrong place, or a
// seam showing the background, is far from what one texture shows there.
DecodedPicture gradientPicture(int width, int height) {
    DecodedPicture picture{width, height, {}};
    picture.pixels.reset(static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(width) * height * 4)));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* texel = picture.pixels.get() + (static_cast<std::size_t>(y) * width + x) * 4;
            texel[0] = static_cast<unsigned char>(10 + 6 * x);
            texel[1] = static_cast<unsigned char>(10 + 9 * y);
            texel[2] = static_cast<unsigned char>(60 + x + y);
            texel[3] = 255;
        }
    }
    return picture;
}

// Cells in blocks of 4 x 3 of changing palette colours, their borders away from the tiles'.
CompiledLevel blockLevel(int width, int height) {
    CompiledLevel level = test::ggLevel(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            level.attributes[static_cast<std::size_t>(y) * width + x] =
                static_cast<char>(1 + (x / 4 + 3 * (y / 3)) % 12);
    return level;
}

class TiledLayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        target = SDL_CreateSurface(outputWidth, outputHeight, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(target, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
    }

    void TearDown() override {
        for (SDL_Surface* shot : shots) SDL_DestroySurface(shot);
        SDL_DestroyRenderer(renderer);
        SDL_DestroySurface(target);
    }

    void clear() {
        SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, background.a);
        SDL_RenderClear(renderer);
    }

    SDL_Surface* shoot() {
        SDL_Surface* shot = SDL_RenderReadPixels(renderer, nullptr);
        EXPECT_NE(shot, nullptr) << SDL_GetError();
        shots.push_back(shot);
        return shot;
    }

    // The layer drawn as one texture stretched over the level. The software renderer drops a
    // rectangle's fractions, so tiles are drawn there on whole pixels, and so is the level here.
    SDL_Surface* drawOneTexture(SDL_Texture* texture, const ScreenRect& area) {
        clear();
        const float left = std::round(area.x);
        const float top = std::round(area.y);
        const SDL_FRect destination{left, top, std::round(area.x + area.width) - left,
                                    std::round(area.y + area.height) - top};
        SDL_RenderTexture(renderer, texture, nullptr, &destination);
        return shoot();
    }

    SDL_Surface* drawTiles(const TiledLayer& layer, const ScreenRect& area) {
        clear();
        drawTiledLayer(renderer, layer, area,
                       {static_cast<float>(clip.x), static_cast<float>(clip.y), static_cast<float>(clip.w),
                        static_cast<float>(clip.h)});
        return shoot();
    }

    SDL_Texture* oneTexture(int width, int height, const void* texels, SDL_ScaleMode scaleMode, SDL_BlendMode blend) {
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width, height);
        EXPECT_NE(texture, nullptr) << SDL_GetError();
        SDL_UpdateTexture(texture, nullptr, texels, width * 4);
        SDL_SetTextureScaleMode(texture, scaleMode);
        SDL_SetTextureBlendMode(texture, blend);
        return texture;
    }

    // The texels of a texture, drawn unscaled and unblended into the output's corner.
    std::vector<Rgba> texelsOf(SDL_Texture* texture) {
        float width = 0, height = 0;
        SDL_GetTextureSize(texture, &width, &height);
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        SDL_GetTextureBlendMode(texture, &blend);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        const SDL_FRect corner{0, 0, width, height};
        SDL_RenderTexture(renderer, texture, nullptr, &corner);
        SDL_SetTextureBlendMode(texture, blend);
        SDL_Surface* shot = shoot();
        std::vector<Rgba> texels;
        for (int y = 0; y < static_cast<int>(height); ++y)
            for (int x = 0; x < static_cast<int>(width); ++x) texels.push_back(pixel(shot, x, y));
        return texels;
    }

    static Rgba pixel(SDL_Surface* shot, int x, int y) {
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_ReadSurfacePixel(shot, x, y, &r, &g, &b, &a);
        return {r, g, b, a};
    }

    // Every canvas pixel of `tiled` is within `tolerance` of the one-texture draw at that pixel or a
    // neighbour: the two place a stretched pixel's edge by rounding each its own way, by at most one
    // screen pixel, and a seam or gap shows the background, far from any layer pixel. Returns the
    // first pixel that is not.
    static std::string firstMismatch(SDL_Surface* tiled, SDL_Surface* reference, int tolerance) {
        for (int y = clip.y; y < clip.y + clip.h; ++y) {
            for (int x = clip.x; x < clip.x + clip.w; ++x) {
                const Rgba shown = pixel(tiled, x, y);
                int best = 256;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = std::clamp(x + dx, clip.x, clip.x + clip.w - 1);
                        const int ny = std::clamp(y + dy, clip.y, clip.y + clip.h - 1);
                        const Rgba expected = pixel(reference, nx, ny);
                        int difference = 0;
                        for (int channel = 0; channel < 3; ++channel)
                            difference = std::max(difference, std::abs(shown[channel] - expected[channel]));
                        best = std::min(best, difference);
                    }
                }
                if (best > tolerance) {
                    const Rgba expected = pixel(reference, x, y);
                    std::ostringstream text;
                    text << "(" << x << ", " << y << ") shows " << shown[0] << "," << shown[1] << "," << shown[2]
                         << " for " << expected[0] << "," << expected[1] << "," << expected[2];
                    return text.str();
                }
            }
        }
        return "";
    }

    // The mean difference of the two draws over the pixels where either shows the layer: rounding
    // differs here and there, a misplaced tile shifts every pixel of it. Only telling where the picture
    // is magnified: minified, the software renderer's rounding of each tile to whole pixels moves
    // samples by more than a texel.
    static double meanDifference(SDL_Surface* tiled, SDL_Surface* reference) {
        double total = 0;
        long pixels = 0;
        const Rgba back{background.r, background.g, background.b, background.a};
        for (int y = clip.y; y < clip.y + clip.h; ++y) {
            for (int x = clip.x; x < clip.x + clip.w; ++x) {
                const Rgba shown = pixel(tiled, x, y);
                const Rgba expected = pixel(reference, x, y);
                if (shown == back && expected == back) continue;
                for (int channel = 0; channel < 3; ++channel) total += std::abs(shown[channel] - expected[channel]);
                ++pixels;
            }
        }
        return pixels ? total / (3.0 * pixels) : 0.0;
    }

    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<SDL_Surface*> shots;
};

// Views zoomed in and out, panned by fractions, some with the level across the output's edges.
const ViewTransform views[] = {
    {1.0f, 0.0f, 0.0f},     {7.3f, -21.4f, -13.9f},   {0.6f, 33.3f, 7.7f},    {13.0f, -97.5f, -41.25f},
    {2.5f, 120.2f, 250.6f}, {32.0f, -150.0f, -70.0f}, {3.0f, -10.0f, -10.0f}, {1.7f, -400.3f, -100.1f},
};

TEST_F(TiledLayerTest, TiledPicturesDrawAsOneTextureDoesInBothScaleModes) {
    const DecodedPicture picture = gradientPicture(37, 23);
    for (const SDL_ScaleMode mode : {SDL_SCALEMODE_LINEAR, SDL_SCALEMODE_NEAREST}) {
        SDL_Texture* one = oneTexture(37, 23, picture.pixels.get(), mode, SDL_BLENDMODE_BLEND);
        TiledLayer tiles = createPictureLayer(renderer, picture, smallTile, mode);
        ASSERT_EQ(tiles.tiles.size(), 8u * 5u);
        for (const ViewTransform& view : views) {
            const ScreenRect area = levelRect(view, 37, 23);
            SDL_Surface* reference = drawOneTexture(one, area);
            SDL_Surface* tiled = drawTiles(tiles, area);
            EXPECT_EQ(firstMismatch(tiled, reference, 16), "") << "zoom " << view.zoom << " mode " << mode;
            if (view.zoom >= 1.0f) {
                EXPECT_LT(meanDifference(tiled, reference), 1.0) << "zoom " << view.zoom << " mode " << mode;
            }
        }
        destroyTiledLayer(tiles);
        SDL_DestroyTexture(one);
    }
}

// The runtime's picture need not have the level's size: it is stretched over the level all the same.
TEST_F(TiledLayerTest, APictureOfAnotherSizeIsStretchedOverTheLevel) {
    const DecodedPicture picture = gradientPicture(19, 31);
    SDL_Texture* one = oneTexture(19, 31, picture.pixels.get(), SDL_SCALEMODE_NEAREST, SDL_BLENDMODE_BLEND);
    TiledLayer tiles = createPictureLayer(renderer, picture, smallTile, SDL_SCALEMODE_NEAREST);
    for (const ViewTransform& view : views) {
        const ScreenRect area = levelRect(view, 40, 24);
        SDL_Surface* reference = drawOneTexture(one, area);
        SDL_Surface* tiled = drawTiles(tiles, area);
        EXPECT_EQ(firstMismatch(tiled, reference, 16), "") << view.zoom;
        if (view.zoom * 24.0f >= 31.0f) {
            EXPECT_LT(meanDifference(tiled, reference), 1.0) << view.zoom;
        }
    }
    destroyTiledLayer(tiles);
    SDL_DestroyTexture(one);
}

// Edits upload only the tiles that hold changed cells; whatever was edited, the tiles then hold what a
// whole upload would put there, aprons included.
TEST_F(TiledLayerTest, OverlayEditsRefreshTheTouchedTilesOnly) {
    CompiledLevel level = blockLevel(23, 17);
    TiledLayer tiles = createOverlayLayer(renderer, 23, 17, smallTile);
    ASSERT_EQ(tiles.tiles.size(), 5u * 4u);
    uploadOverlayTiles(tiles, level, 144, {{0, 0, 23, 17}});

    const auto expectTilesHold = [&](const CompiledLevel& shown, const char* when) {
        for (int index = 0; index < tileCount(tiles.grid); ++index) {
            const OverlayRect held = heldRect(tiles.grid, index);
            const std::vector<Rgba> texels = texelsOf(tiles.tiles[static_cast<std::size_t>(index)]);
            ASSERT_EQ(texels.size(), static_cast<std::size_t>(held.width * held.height));
            for (int y = 0; y < held.height; ++y) {
                for (int x = 0; x < held.width; ++x) {
                    const std::size_t cell = static_cast<std::size_t>(held.y + y) * 23 + held.x + x;
                    const auto texel = overlayTexel(static_cast<std::uint8_t>(shown.attributes[cell]), 144);
                    const Rgba expected{texel[0], texel[1], texel[2], texel[3]};
                    if (texel[3] == 0) continue;  // a transparent texel's colour is not kept by every renderer
                    ASSERT_EQ(texels[static_cast<std::size_t>(y * held.width + x)], expected)
                        << when << ": tile " << index << " cell " << held.x + x << "," << held.y + y;
                }
            }
        }
    };
    expectTilesHold(level, "after the whole upload");

    // A change in one tile's middle goes to that tile only: the others keep what they held, so a stale
    // copy of the edit there would show.
    CompiledLevel edited = level;
    edited.attributes[static_cast<std::size_t>(7) * 23 + 7] = 20;  // cell (7, 7): tile 6's middle
    uploadOverlayTiles(tiles, edited, 144, {{7, 7, 1, 1}});
    expectTilesHold(edited, "one cell in a tile's middle");
    level = edited;

    // Random edits, some on tile borders (the neighbours' aprons), some far apart, uploaded together.
    std::mt19937 random(5);
    for (int round = 0; round < 6; ++round) {
        AttributeOverlay overlay;
        overlay.width = 23;
        overlay.height = 17;
        for (int edit = 0; edit < 4; ++edit) {
            const OverlayRect rect{static_cast<int>(random() % 25) - 1, static_cast<int>(random() % 19) - 1,
                                   static_cast<int>(1 + random() % 6), static_cast<int>(1 + random() % 6)};
            const OverlayRect inside = markOverlayCells(overlay, rect);
            for (int y = inside.y; y < inside.y + inside.height; ++y)
                for (int x = inside.x; x < inside.x + inside.width; ++x)
                    level.attributes[static_cast<std::size_t>(y) * 23 + x] = static_cast<char>(random() % paletteSize);
        }
        uploadOverlayTiles(tiles, level, 144, takePendingUpload(overlay));
        expectTilesHold(level, "random edits");
    }

    // Unscaled, the tiles draw exactly what one texture of the whole overlay does, blending included.
    // (Scaled, their drawing is the pictures' above, compared there on content that shows a misplaced
    // pixel; the overlay's sharp cell borders would not.)
    std::vector<std::uint8_t> texels;
    forEachOverlayBand(level, 144, {0, 0, 23, 17}, [&](const OverlayRect&, const std::uint8_t* data, int pitch) {
        texels.assign(data, data + pitch * 17);
    });
    SDL_Texture* one = oneTexture(23, 17, texels.data(), SDL_SCALEMODE_LINEAR, SDL_BLENDMODE_BLEND);
    for (const ViewTransform& view : {ViewTransform{1.0f, 0.0f, 0.0f}, ViewTransform{1.0f, -320.0f, -60.0f}}) {
        const ScreenRect area = levelRect(view, 23, 17);
        SDL_Surface* reference = drawOneTexture(one, area);
        SDL_Surface* tiled = drawTiles(tiles, area);
        for (int y = 0; y < outputHeight; ++y)
            for (int x = 0; x < outputWidth; ++x)
                ASSERT_EQ(pixel(tiled, x, y), pixel(reference, x, y)) << x << "," << y;
    }
    SDL_DestroyTexture(one);
    destroyTiledLayer(tiles);
}

TEST_F(TiledLayerTest, TilesFollowTheRenderersTextureLimit) {
    const int side = rendererTileSize(renderer);
    const int limit = static_cast<int>(
        SDL_GetNumberProperty(SDL_GetRendererProperties(renderer), SDL_PROP_RENDERER_MAX_TEXTURE_SIZE_NUMBER, 0));
    EXPECT_LE(side, preferredTileSize);
    if (limit > 0) {
        EXPECT_LE(side + 2 * tileApron, limit);
    }
    EXPECT_EQ(rendererTileSize(renderer, smallTile), smallTile);
}

}  // namespace
}  // namespace zam
