/*
 * These tests check how a large layer is split into tiles small enough for the renderer, which
 * tiles a view draws, and which parts must be refreshed after a change. Tiles are numbered row by
 * row, and each holds its own pixels plus an apron of one pixel from every neighbour. Drawing uses
 * only a tile's own pixels, so that none appears twice, while a refresh must also reach the aprons
 * that repeat a changed pixel. Most expectations are worked out again from plain pixel arithmetic
 * and compared with the grid's answers.
 */
#include "canvas/tile-grid.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zam {
namespace {

TEST(TileGrid, TileSideFollowsTheRenderersLimit) {
    struct Case {
        int limit;
        int preferred;
        int side;
    };
    // A limit of 0 sets no bound and the preferred side is used. Otherwise two pixels of the limit
    // are kept for the apron: 8192 allows 8190, and 2048 allows 2046. A limit of 2 would leave 0,
    // which is raised to 1 so that a tile is never empty.
    for (const Case c : {Case{0, 2048, 2048}, Case{16384, 2048, 2048}, Case{8192, 8192, 8190}, Case{2048, 2048, 2046},
                         Case{2, 2048, 1}, Case{16384, 5, 5}}) {
        EXPECT_EQ(tileSizeFor(c.limit, c.preferred), c.side) << c.limit << " " << c.preferred;
    }
}

TEST(TileGrid, TilesPartitionTheLayerAndHoldTheirApronWithinIt) {
    for (const auto& [width, height, side] : {std::tuple{10, 7, 4}, std::tuple{8, 8, 4}, std::tuple{1, 1, 2048},
                                              std::tuple{20000, 1000, 2048}, std::tuple{65535, 3, 2046}}) {
        const TileGrid grid = makeTileGrid(width, height, side);
        // Division rounded up, so a partial tile at the end counts: 10 pixels with side 4 give 3
        // tiles across, the last one 2 wide.
        EXPECT_EQ(grid.across, (width + side - 1) / side);
        EXPECT_EQ(grid.down, (height + side - 1) / side);
        long long covered = 0;
        for (int index = 0; index < tileCount(grid); ++index) {
            const OverlayRect tile = tileRect(grid, index);
            const OverlayRect held = heldRect(grid, index);
            covered += static_cast<long long>(tile.width) * tile.height;
            EXPECT_EQ(tile.x, index % grid.across * side);
            EXPECT_EQ(tile.y, index / grid.across * side);
            // One pixel more on every side that has a neighbour, none past the layer.
            EXPECT_EQ(held.x, std::max(tile.x - 1, 0));
            EXPECT_EQ(held.y, std::max(tile.y - 1, 0));
            EXPECT_EQ(held.x + held.width, std::min(tile.x + tile.width + 1, width));
            EXPECT_EQ(held.y + held.height, std::min(tile.y + tile.height + 1, height));
            // Side plus 2 is the widest a held rectangle gets, which is why `tileSizeFor` leaves
            // two pixels free.
            EXPECT_LE(held.width, side + 2);
        }
        // With each tile's corner fixed above, the sum of the areas shows that no pixel is missed
        // or counted twice. For 10 by 7 with side 4, widths 4 + 4 + 2 and heights 4 + 3 give 70.
        EXPECT_EQ(covered, static_cast<long long>(width) * height);
    }
}

// At every view the drawn tiles put each pixel where one texture stretched over the level would, tiles
// that meet share their edge, and together they cover the canvas's part of the level.
TEST(TileGrid, VisibleTilesMeetWhereOneTextureWouldPutTheirPixels) {
    // Gives 7 by 4 tiles; the last column is 2 pixels wide and the last row 6 high, so partial
    // tiles take part at every view.
    const TileGrid grid = makeTileGrid(50, 30, 8);
    const ScreenRect canvas{310.0f, 52.0f, 200.0f, 120.0f};
    for (const ViewTransform view :
         {ViewTransform{1.0f, 0.0f, 0.0f}, ViewTransform{3.7f, -33.3f, -17.1f}, ViewTransform{32.0f, -190.0f, -500.0f},
          ViewTransform{0.05f, 12.0f, 12.0f}, ViewTransform{2.0f, 150.0f, 90.0f}, ViewTransform{1.0f, 900.0f, 0.0f}}) {
        const ScreenRect area = levelRect(view, 50, 30);
        const std::vector<TileDraw> draws = visibleTiles(grid, area, canvas);
        std::vector<int> coveredBy(50 * 30, 0);
        for (const TileDraw& draw : draws) {
            const OverlayRect held = heldRect(grid, draw.tile);
            const OverlayRect tile = tileRect(grid, draw.tile);
            // The source counts from the corner of the held rectangle, apron included, so adding
            // `held.x` gives the column in the level. An inner tile is held from one pixel before
            // its own, so its source must start at 1 or more to keep the apron out of the drawing.
            const int left = held.x + draw.source.x;
            const int top = held.y + draw.source.y;
            EXPECT_GE(left, tile.x);
            EXPECT_GE(top, tile.y);
            EXPECT_LE(left + draw.source.width, tile.x + tile.width);
            EXPECT_LE(top + draw.source.height, tile.y + tile.height);
            const float perPixelX = area.width / 50.0f;
            const float perPixelY = area.height / 30.0f;
            EXPECT_NEAR(draw.destination.x, area.x + left * perPixelX, 1e-3f);
            EXPECT_NEAR(draw.destination.y, area.y + top * perPixelY, 1e-3f);
            EXPECT_NEAR(draw.destination.width, draw.source.width * perPixelX, 1e-3f);
            EXPECT_NEAR(draw.destination.height, draw.source.height * perPixelY, 1e-3f);
            // Tallies each level pixel that a tile draws, for the checks on gaps and overlaps
            // after the loop.
            for (int y = top; y < top + draw.source.height; ++y)
                for (int x = left; x < left + draw.source.width; ++x) ++coveredBy[y * 50 + x];
            // A neighbour drawn to the right starts exactly where this one ends.
            for (const TileDraw& other : draws) {
                // In row order, `tile + 1` may also be the first tile of the next row. Comparing
                // the top rows leaves that pair out, since those two share no vertical edge.
                if (other.tile == draw.tile + 1 && heldRect(grid, other.tile).y + other.source.y == top) {
                    EXPECT_NEAR(other.destination.x, draw.destination.x + draw.destination.width, 1e-4f);
                }
            }
        }
        // Every pixel that reaches the canvas is drawn once; pixels far outside it are not drawn.
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 50; ++x) {
                const float left = area.x + x * view.zoom;
                const float top = area.y + y * view.zoom;
                // The comparisons are strict, so a pixel that only touches the canvas edge does
                // not have to be drawn.
                const bool reaches = left < canvas.x + canvas.width && left + view.zoom > canvas.x &&
                                     top < canvas.y + canvas.height && top + view.zoom > canvas.y;
                // Far means more than two level pixels away from the canvas. In the band between
                // `reaches` and `far`, a pixel may be drawn or not, which leaves room for rounding
                // to whole pixels.
                const bool far =
                    left > canvas.x + canvas.width + 2 * view.zoom || left + view.zoom < canvas.x - 2 * view.zoom ||
                    top > canvas.y + canvas.height + 2 * view.zoom || top + view.zoom < canvas.y - 2 * view.zoom;
                if (reaches) {
                    EXPECT_EQ(coveredBy[y * 50 + x], 1) << x << "," << y << " zoom " << view.zoom;
                }
                if (far) {
                    EXPECT_EQ(coveredBy[y * 50 + x], 0) << x << "," << y << " zoom " << view.zoom;
                }
                // Holds for the band as well: whether or not such a pixel is drawn, two tiles must
                // not both draw it.
                EXPECT_LE(coveredBy[y * 50 + x], 1);
            }
        }
    }
}

TEST(TileGrid, NothingIsDrawnOfALevelOutsideTheCanvas) {
    const TileGrid grid = makeTileGrid(50, 30, 8);
    const ScreenRect canvas{310.0f, 52.0f, 200.0f, 120.0f};
    // The three views miss the canvas on different sides: a pan of 300 exceeds its width of 200,
    // -60 takes all 50 columns out at the left, and -70 at zoom 2 takes out the full height of 60.
    for (const ViewTransform view :
         {ViewTransform{1.0f, 300.0f, 0.0f}, ViewTransform{1.0f, -60.0f, 0.0f}, ViewTransform{2.0f, 0.0f, -70.0f}}) {
        EXPECT_TRUE(visibleTiles(grid, levelRect(view, 50, 30), canvas).empty()) << view.panX << "," << view.panY;
    }
}

// A wide level: drawn at its right end, only the last column of tiles is drawn, at the right place.
TEST(TileGrid, TheRightEndOfAWideLevelDrawsItsLastTiles) {
    // Gives 10 tiles in a single row. Tile 9 starts at column 18432 and is 1568 pixels wide.
    const TileGrid grid = makeTileGrid(20000, 1000, 2048);
    // Leaves 900 screen pixels of the level in view, which at zoom 4 are the last 225 columns,
    // from 19775 on. They all lie in tile 9.
    const ViewTransform view{4.0f, -(20000.0f * 4.0f - 900.0f), 0.0f};
    const ScreenRect area = levelRect(view, 20000, 1000);
    const std::vector<TileDraw> draws = visibleTiles(grid, area, {310.0f, 52.0f, 970.0f, 720.0f});
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].tile, 9);
    // The source must end at the level's last column, not at the end of a full tile side.
    EXPECT_EQ(heldRect(grid, 9).x + draws[0].source.x + draws[0].source.width, 20000);
    EXPECT_FLOAT_EQ(draws[0].destination.x + draws[0].destination.width, area.x + area.width);
}

TEST(TileGrid, RefreshesTouchOnlyTheTilesHoldingChangedPixels) {
    const TileGrid grid = makeTileGrid(40, 24, 8);  // 5 x 3 tiles
    struct Case {
        const char* name;
        std::vector<OverlayRect> changed;
        // Given in layer coordinates, not relative to the tile: the cell at 8, 8 is the same
        // rectangle for all four tiles that hold it.
        std::vector<TileRefresh> refreshes;
    };
    // Column 7 belongs to tile 0, but tile 1 holds columns from 7 on, so both need it. The cell at
    // 8, 8 belongs to tile 6 and is apron in 0, 1 and 5. Uniting 1, 1 with 4, 5 spans columns 1 to
    // 4 and rows 1 to 5, hence {1, 1, 4, 5}, including unchanged pixels between them.
    const Case cases[] = {
        {"inside one tile", {{2, 2, 3, 3}}, {{0, {2, 2, 3, 3}}}},
        {"the last column of a tile is its right neighbour's apron",
         {{7, 2, 1, 1}},
         {{0, {7, 2, 1, 1}}, {1, {7, 2, 1, 1}}}},
        {"a corner cell is in four tiles",
         {{8, 8, 1, 1}},
         {{0, {8, 8, 1, 1}}, {1, {8, 8, 1, 1}}, {5, {8, 8, 1, 1}}, {6, {8, 8, 1, 1}}}},
        {"two far places, nothing between", {{1, 1, 2, 2}, {33, 17, 2, 2}}, {{0, {1, 1, 2, 2}}, {14, {33, 17, 2, 2}}}},
        {"parts in one tile are united", {{1, 1, 1, 1}, {4, 5, 1, 1}}, {{0, {1, 1, 4, 5}}}},
        {"clipped to the layer", {{-5, -5, 7, 7}, {39, 23, 9, 9}}, {{0, {0, 0, 2, 2}}, {14, {39, 23, 1, 1}}}},
        {"off the layer", {{40, 0, 3, 3}}, {}},
    };
    // Whole lists are compared, so each tile must appear once and the tiles in rising order.
    for (const Case& c : cases) EXPECT_EQ(tileRefreshes(grid, c.changed), c.refreshes) << c.name;

    // The whole layer refreshes every tile, each whole with its apron.
    const std::vector<TileRefresh> whole = tileRefreshes(grid, {{0, 0, 40, 24}});
    ASSERT_EQ(whole.size(), 15u);
    // The expected part is the held rectangle, because a refresh limited to a tile's own pixels
    // would leave old ones in its apron.
    for (const TileRefresh& refresh : whole) EXPECT_EQ(refresh.pixels, heldRect(grid, refresh.tile));
}

}  // namespace
}  // namespace zam
