#include <gtest/gtest.h>

#include <random>

#include "attribute-overlay.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

CompiledLevel randomLevel(std::uint16_t width, std::uint16_t height, unsigned seed) {
    CompiledLevel level = test::ggLevel(width, height, 0);
    std::mt19937 random(seed);
    for (char& cell : level.attributes) cell = static_cast<char>(random() % paletteSize);
    return level;
}

TEST(AttributeOverlay, TexelsCarryThePaletteColourAndTheOpacityExceptForTransparent) {
    for (const int opacity : {16, 144, 255}) {
        EXPECT_EQ(overlayTexel(0, opacity), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
        EXPECT_EQ(overlayTexel(1, opacity), (std::array<std::uint8_t, 4>{0, 152, 0, static_cast<std::uint8_t>(opacity)}));
        EXPECT_EQ(overlayTexel(33, opacity), (std::array<std::uint8_t, 4>{0, 255, 255, static_cast<std::uint8_t>(opacity)}));
    }
}

TEST(AttributeOverlay, FullFillLaysOutBytesRgbaRowByRow) {
    CompiledLevel level = test::ggLevel(3, 2, 0);
    level.attributes[1] = 2;  // (1, 0) brick wall
    level.attributes[5] = 7;  // (2, 1) snow
    AttributeOverlay overlay;
    fillOverlay(overlay, level, 144);
    ASSERT_EQ(overlay.pixels.size(), 3u * 2u * 4u);
    EXPECT_EQ(overlayPitch(overlay), 12);
    const std::uint8_t* brick = overlayPixelsAt(overlay, 1, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(brick, brick + 4), (std::vector<std::uint8_t>{126, 48, 59, 144}));
    const std::uint8_t* snow = overlayPixelsAt(overlay, 2, 1);
    EXPECT_EQ(std::vector<std::uint8_t>(snow, snow + 4), (std::vector<std::uint8_t>{255, 255, 255, 144}));
    EXPECT_EQ(overlayPixelsAt(overlay, 0, 1)[3], 0);
    EXPECT_EQ(takePendingUpload(overlay), (OverlayRect{0, 0, 3, 2}));
    EXPECT_EQ(takePendingUpload(overlay), std::nullopt);
}

TEST(AttributeOverlay, PartialRefreshesEqualAFullFillPixelForPixel) {
    CompiledLevel level = randomLevel(97, 61, 7);
    AttributeOverlay partial;
    fillOverlay(partial, level, 160);
    takePendingUpload(partial);
    std::mt19937 random(11);
    std::optional<OverlayRect> expectedPending;
    for (int edit = 0; edit < 200; ++edit) {
        // Rectangles of every shape, some hanging over the map's edges.
        const OverlayRect rect{static_cast<int>(random() % 110) - 8, static_cast<int>(random() % 70) - 8,
                               static_cast<int>(random() % 20), static_cast<int>(random() % 20)};
        for (int y = std::max(rect.y, 0); y < std::min(rect.y + rect.height, 61); ++y)
            for (int x = std::max(rect.x, 0); x < std::min(rect.x + rect.width, 97); ++x)
                level.attributes[static_cast<std::size_t>(y) * 97 + x] = static_cast<char>(random() % paletteSize);
        const OverlayRect refreshed = refreshOverlay(partial, level, 160, rect);
        EXPECT_GE(refreshed.x, 0);
        EXPECT_GE(refreshed.y, 0);
        EXPECT_LE(refreshed.x + refreshed.width, 97);
        EXPECT_LE(refreshed.y + refreshed.height, 61);
        if (!refreshed.empty()) expectedPending = expectedPending ? unite(*expectedPending, refreshed) : refreshed;
    }
    AttributeOverlay full;
    fillOverlay(full, level, 160);
    EXPECT_EQ(partial.pixels, full.pixels);
    EXPECT_EQ(takePendingUpload(partial), expectedPending);
}

TEST(AttributeOverlay, ARefreshOffTheMapChangesAndMarksNothing) {
    const CompiledLevel level = randomLevel(10, 10, 3);
    AttributeOverlay overlay;
    fillOverlay(overlay, level, 144);
    takePendingUpload(overlay);
    for (const OverlayRect rect : {OverlayRect{10, 0, 5, 5}, OverlayRect{-5, -5, 5, 5}, OverlayRect{2, 2, 0, 4}}) {
        EXPECT_TRUE(refreshOverlay(overlay, level, 144, rect).empty());
    }
    EXPECT_EQ(takePendingUpload(overlay), std::nullopt);
}

TEST(AttributeOverlay, UniteCoversBothAndIgnoresEmptyRects) {
    EXPECT_EQ(unite({1, 2, 3, 4}, {10, 0, 1, 1}), (OverlayRect{1, 0, 10, 6}));
    EXPECT_EQ(unite({}, {4, 4, 2, 2}), (OverlayRect{4, 4, 2, 2}));
    EXPECT_EQ(unite({4, 4, 2, 2}, {9, 9, 0, 0}), (OverlayRect{4, 4, 2, 2}));
}

}  // namespace
}  // namespace zam
