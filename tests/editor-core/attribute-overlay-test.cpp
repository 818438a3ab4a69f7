/*
 * Checks the colour layer that the editor draws over a level's attribute map. The cases follow a
 * cell's value from its palette colour and opacity to the rows of RGBA bytes handed out in bands,
 * and then to the list of marked rectangles whose texels still have to be uploaded. A whole mark
 * has to come first, since later marks take no level and are clipped to the size it set. Marks add
 * up until the pending list is taken, which also empties it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "attribute-palette.hpp"
#include "canvas/attribute-overlay.hpp"
#include "editor-fixture.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

// Fills the map with values below paletteSize. std::mt19937 gives the same sequence for a seed on
// every platform and the plain remainder keeps it so, which a standard distribution would not
// promise; a failing cell can thus be reproduced.
CompiledLevel randomLevel(std::uint16_t width, std::uint16_t height, unsigned seed) {
    CompiledLevel level = test::ggLevel(width, height, 0);
    std::mt19937 random(seed);
    for (char& cell : level.attributes) cell = static_cast<char>(random() % paletteSize);
    return level;
}

TEST(AttributeOverlay, TexelsCarryThePaletteColourAndTheOpacityExceptForTransparent) {
    for (const int opacity : {16, 144, 255}) {
        // Value 0 is the transparent entry: its alpha stays 0 whatever the opacity, so such cells
        // never tint the picture below.
        EXPECT_EQ(overlayTexel(0, opacity), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
        EXPECT_EQ(overlayTexel(1, opacity),
                  (std::array<std::uint8_t, 4>{0, 152, 0, static_cast<std::uint8_t>(opacity)}));
        EXPECT_EQ(overlayTexel(33, opacity),
                  (std::array<std::uint8_t, 4>{0, 255, 255, static_cast<std::uint8_t>(opacity)}));
    }
}

TEST(AttributeOverlay, BandsLayOutBytesRgbaRowByRow) {
    CompiledLevel level = test::ggLevel(3, 2, 0);
    level.attributes[1] = 2;  // (1, 0) brick wall
    level.attributes[5] = 7;  // (2, 1) snow
    AttributeOverlay overlay;
    markWholeOverlay(overlay, level);
    EXPECT_EQ(takePendingUpload(overlay), (std::vector<OverlayRect>{{0, 0, 3, 2}}));
    EXPECT_TRUE(takePendingUpload(overlay).empty());
    std::vector<OverlayRect> bands;
    std::vector<std::uint8_t> texels;
    forEachOverlayBand(level, 144, {0, 0, 3, 2}, [&](const OverlayRect& band, const std::uint8_t* data, int pitch) {
        bands.push_back(band);
        // Three cells of four bytes make a row of 12 bytes without padding, so the two rows fill
        // the 24 bytes copied here.
        EXPECT_EQ(pitch, 12);
        texels.assign(data, data + 24);
    });
    EXPECT_EQ(bands, (std::vector<OverlayRect>{{0, 0, 3, 2}}));
    // Cell 1 starts at byte 1 * 4 = 4, and cell 5 at 5 * 4 = 20, which makes it the last texel.
    EXPECT_EQ(std::vector<std::uint8_t>(texels.begin() + 4, texels.begin() + 8),
              (std::vector<std::uint8_t>{126, 48, 59, 144}));
    EXPECT_EQ(std::vector<std::uint8_t>(texels.begin() + 20, texels.end()),
              (std::vector<std::uint8_t>{255, 255, 255, 144}));
    EXPECT_EQ(texels[12 + 3], 0) << "(0, 1) is transparent";
}

// Wide rectangles come in several bands of whole rows, each at most a mebibyte, which together hold
// exactly the texels of the cells under the rectangle.
TEST(AttributeOverlay, BandsCoverTheRectangleInWholeRows) {
    const CompiledLevel level = randomLevel(1000, 600, 5);
    // The whole map takes 1000 * 600 * 4 = 2,400,000 bytes, so it needs at least three bands. The
    // second rectangle is offset on both axes, and the third is a single column at the right edge.
    for (const OverlayRect rect :
         {OverlayRect{0, 0, 1000, 600}, OverlayRect{500, 37, 300, 401}, OverlayRect{999, 0, 1, 600}}) {
        // Grows by the height of each band, so a gap, an overlap or a wrong order shows at the
        // next band, and a missing last band shows after the call.
        int nextRow = rect.y;
        forEachOverlayBand(level, 200, rect, [&](const OverlayRect& band, const std::uint8_t* texels, int pitch) {
            EXPECT_EQ(band.x, rect.x);
            EXPECT_EQ(band.width, rect.width);
            EXPECT_EQ(band.y, nextRow);
            EXPECT_EQ(pitch, rect.width * 4);
            EXPECT_LE(static_cast<std::size_t>(pitch) * band.height, std::size_t{1} << 20);
            for (int row = 0; row < band.height; ++row) {
                for (int column = 0; column < band.width; ++column) {
                    // The band's position is in map coordinates, while its texels start at the
                    // band's own first cell. The cell index therefore uses the map's width of 1000
                    // and the data offset uses the pitch.
                    const std::size_t cell = static_cast<std::size_t>(band.y + row) * 1000 + band.x + column;
                    const auto expected = overlayTexel(static_cast<std::uint8_t>(level.attributes[cell]), 200);
                    ASSERT_EQ(0, std::memcmp(texels + row * pitch + column * 4, expected.data(), 4))
                        << band.x + column << "," << band.y + row;
                }
            }
            nextRow += band.height;
        });
        EXPECT_EQ(nextRow, rect.y + rect.height);
    }
}

// Whatever was edited, uploading what was marked leaves the texture as a whole upload would.
TEST(AttributeOverlay, MarkedPartsUploadedEqualAWholeUpload) {
    CompiledLevel level = randomLevel(97, 61, 7);
    AttributeOverlay partial;
    markWholeOverlay(partial, level);
    // The texture below is filled whole from the same level, so the first mark is dropped and both
    // pending lists start out empty.
    takePendingUpload(partial);
    test::OverlayTexture texture = test::wholeOverlay(level, 160);
    std::mt19937 random(11);
    std::vector<OverlayRect> expectedPending;
    for (int edit = 0; edit < 200; ++edit) {
        // Rectangles of every shape, some hanging over the map's edges.
        const OverlayRect rect{static_cast<int>(random() % 110) - 8, static_cast<int>(random() % 70) - 8,
                               static_cast<int>(random() % 20), static_cast<int>(random() % 20)};
        for (int y = std::max(rect.y, 0); y < std::min(rect.y + rect.height, 61); ++y)
            for (int x = std::max(rect.x, 0); x < std::min(rect.x + rect.width, 97); ++x)
                level.attributes[static_cast<std::size_t>(y) * 97 + x] = static_cast<char>(random() % paletteSize);
        const OverlayRect marked = markOverlayCells(partial, rect);
        EXPECT_GE(marked.x, 0);
        EXPECT_GE(marked.y, 0);
        EXPECT_LE(marked.x + marked.width, 97);
        EXPECT_LE(marked.y + marked.height, 61);
        // A rectangle without size or wholly off the map gives an empty mark, which must not enter
        // the pending list.
        if (!marked.empty()) expectedPending.push_back(marked);
        // The window uploads after some events only; what is pending then accumulates.
        if (edit % 7 == 0) {
            EXPECT_EQ(partial.pendingUpload, expectedPending);
            for (const OverlayRect& part : takePendingUpload(partial)) test::uploadBands(texture, level, 160, part);
            expectedPending.clear();
        }
    }
    // The last upload in the loop comes at edit 196, so the marks of edits 197 to 199 are still
    // waiting here.
    EXPECT_EQ(partial.pendingUpload, expectedPending);
    for (const OverlayRect& part : takePendingUpload(partial)) test::uploadBands(texture, level, 160, part);
    EXPECT_EQ(texture.texels, test::wholeOverlay(level, 160).texels);
}

TEST(AttributeOverlay, MarksOffTheMapMarkNothing) {
    const CompiledLevel level = randomLevel(10, 10, 3);
    AttributeOverlay overlay;
    markWholeOverlay(overlay, level);
    takePendingUpload(overlay);
    // The first starts one column past the right edge, the second ends at -5 + 5 = 0 just before
    // the map, and the third lies on the map but has no width.
    for (const OverlayRect rect : {OverlayRect{10, 0, 5, 5}, OverlayRect{-5, -5, 5, 5}, OverlayRect{2, 2, 0, 4}}) {
        EXPECT_TRUE(markOverlayCells(overlay, rect).empty());
    }
    EXPECT_TRUE(takePendingUpload(overlay).empty());
}

TEST(AttributeOverlay, UniteCoversBothAndIgnoresEmptyRects) {
    // The rectangles end at columns 1 + 3 = 4 and 10 + 1 = 11 and at rows 6 and 1, so the union
    // spans columns 1 to 11 and rows 0 to 6.
    EXPECT_EQ(unite({1, 2, 3, 4}, {10, 0, 1, 1}), (OverlayRect{1, 0, 10, 6}));
    EXPECT_EQ(unite({}, {4, 4, 2, 2}), (OverlayRect{4, 4, 2, 2}));
    // The origin of an empty rectangle must not count, or (9, 9) would stretch the result.
    EXPECT_EQ(unite({4, 4, 2, 2}, {9, 9, 0, 0}), (OverlayRect{4, 4, 2, 2}));
}

}  // namespace
}  // namespace zam
