/*
 * Checks flood fill and index replacement on the terrain map, first as bare functions on small
 * maps and then as edits in an editor core. A simple cell-by-cell fill gives the expected result:
 * hand-drawn maps confirm it first, and random maps then compare the real fill with it. RunCheck
 * listens to the runs handed over during a change and proves that they cover the changed cells
 * once, before they are written. The tests with a core follow an edit on through the title, the
 * undo tiles, the pending overlay upload and undo.
 */
#include "editing/terrain-fill.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

#include "editing/document-operations.hpp"
#include "editor-fixture.hpp"

namespace zam {
namespace {

using test::screenOf;
using test::tallOutput;

// A map drawn as rows of digits, one cell per digit holding that palette index.
CompiledLevel mapOf(const std::vector<std::string>& rows) {
    CompiledLevel level;
    // The first row sets the width, so there must be at least one row and all must be equally
    // long. A shorter one would shift the cells after it.
    level.width = static_cast<std::uint16_t>(rows.front().size());
    level.height = static_cast<std::uint16_t>(rows.size());
    for (const std::string& row : rows)
        for (const char digit : row) level.attributes.push_back(static_cast<char>(digit - '0'));
    return level;
}

// The inverse of mapOf, so a failed comparison prints as a readable drawing. It holds for indices
// 0 to 9, which fit one digit.
std::vector<std::string> rowsOf(const CompiledLevel& level) {
    std::vector<std::string> rows;
    for (int y = 0; y < level.height; ++y) {
        std::string row;
        for (int x = 0; x < level.width; ++x)
            row += static_cast<char>(
                '0' + level.attributes[static_cast<std::size_t>(y) * level.width + static_cast<std::size_t>(x)]);
        rows.push_back(row);
    }
    return rows;
}

// Cells lie row after row: with a width of 7, column 6 of row 4 is at 4 * 7 + 6 = 34. Callers must
// check the bounds first, since a negative column or row would become a huge offset.
char& cellAt(CompiledLevel& level, int column, int row) {
    return level.attributes[static_cast<std::size_t>(row) * level.width + static_cast<std::size_t>(column)];
}

// The plainest fill: one queue entry per cell.
std::size_t referenceFill(CompiledLevel& level, MapCell seed, char index) {
    const char region = cellAt(level, seed.column, seed.row);
    // Needed for the loop to end: with equal indices a filled cell would still look like the
    // region and be queued again without end.
    if (region == index) return 0;
    std::size_t changed = 0;
    std::deque<MapCell> queue{seed};
    // A cell is written when it enters the queue, not when it leaves. One reached from two
    // neighbours is then queued once, and changed counts it once.
    cellAt(level, seed.column, seed.row) = index;
    while (!queue.empty()) {
        const MapCell cell = queue.front();
        queue.pop_front();
        ++changed;
        for (const MapCell next : {MapCell{cell.column - 1, cell.row}, MapCell{cell.column + 1, cell.row},
                                   MapCell{cell.column, cell.row - 1}, MapCell{cell.column, cell.row + 1}}) {
            // The neighbours of an edge cell lie outside the map, so this has to come before
            // cellAt reads them.
            if (next.column < 0 || next.row < 0 || next.column >= level.width || next.row >= level.height) continue;
            if (cellAt(level, next.column, next.row) != region) continue;
            cellAt(level, next.column, next.row) = index;
            queue.push_back(next);
        }
    }
    return changed;
}

// Every run handed over must still hold the region's index, lie in one row of the map and meet no
// earlier run: then the runs are exactly the cells changed, each kept once before it changes.
struct RunCheck {
    // A reference, so the check sees the map as it is at the moment of each call. The region's
    // index is a copy, since the cell it was read from changes during the fill.
    const CompiledLevel& level;
    char region;
    // Sized from level, which is declared above it and therefore already set when this initializer
    // runs.
    std::vector<bool> seen = std::vector<bool>(level.attributes.size(), false);
    std::size_t cells = 0;

    // The returned function captures this object's address, so the RunCheck must outlive the fill
    // that uses it.
    RunWatcher watcher() {
        return [this](const OverlayRect& run) {
            // A failed ASSERT leaves only this call, not the fill, but it does so before a
            // malformed run is used to index the map.
            ASSERT_EQ(run.height, 1);
            ASSERT_GE(run.x, 0);
            ASSERT_GT(run.width, 0);
            ASSERT_LE(run.x + run.width, level.width);
            for (int x = run.x; x < run.x + run.width; ++x) {
                const std::size_t at = static_cast<std::size_t>(run.y) * level.width + static_cast<std::size_t>(x);
                // This fails if the fill writes a run before handing it over, when its old content
                // could no longer be kept for undo.
                EXPECT_EQ(level.attributes[at], region) << x << "," << run.y;
                EXPECT_FALSE(seen[at]) << x << "," << run.y << " handed over twice";
                seen[at] = true;
            }
            cells += static_cast<std::size_t>(run.width);
        };
    }
};

TEST(TerrainFill, FillsTheFourConnectedRegionOfTheSeed) {
    struct Case {
        const char* name;
        std::vector<std::string> map;
        MapCell seed;
        std::vector<std::string> filled;  // with index 5
    };
    const Case cases[] = {
        {"a ring around a hole and an island",
         {"11111", "12221", "12321", "12221", "11111"},
         {0, 0},
         {"55555", "52225", "52325", "52225", "55555"}},
        {"the hole of the ring",
         {"11111", "12221", "12321", "12221", "11111"},
         {1, 1},
         {"11111", "15551", "15351", "15551", "11111"}},
        {"diagonal neighbours stay apart", {"101", "010", "101"}, {1, 1}, {"101", "050", "101"}},
        {"a diagonal line", {"1000", "0100", "0010", "0001"}, {0, 0}, {"5000", "0100", "0010", "0001"}},
        {"a staircase, joined along its edges",
         {"1000", "1100", "0110", "0011"},
         {0, 0},
         {"5000", "5500", "0550", "0055"}},
        {"up one arm, across and down the other",
         {"1111111", "1000001", "1011101", "1010101", "1010101"},
         {6, 4},
         {"5555555", "5000005", "5011105", "5010105", "5010105"}},
        {"a comb reached from its teeth",
         {"1010101", "1010101", "1111111", "0000000"},
         {0, 0},
         {"5050505", "5050505", "5555555", "0000000"}},
        {"the whole map from its last corner", {"333", "333"}, {2, 1}, {"555", "555"}},
        {"a single row", {"1101110"}, {4, 0}, {"1105550"}},
        {"a single column", {"2", "2", "0", "2"}, {0, 0}, {"5", "5", "0", "2"}},
        {"already the index", {"55", "51"}, {0, 0}, {"55", "51"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompiledLevel level = mapOf(c.map);
        // Both maps must start out equal, so the copy is taken before either fill runs.
        CompiledLevel expected = level;
        const std::size_t count = referenceFill(expected, c.seed, 5);
        // Holds the reference to the hand-drawn result first. A mistake in it would otherwise pass
        // for one in floodFill, here and in the random test.
        ASSERT_EQ(rowsOf(expected), c.filled);
        // The region's index has to be read from the seed before the fill overwrites it.
        RunCheck check{level, cellAt(level, c.seed.column, c.seed.row)};
        EXPECT_EQ(floodFill(level, c.seed, 5, check.watcher()), count);
        EXPECT_EQ(rowsOf(level), c.filled);
        EXPECT_EQ(check.cells, count);
    }
}

// Random maps of two or three indices, whose regions take every shape, against the plain fill.
TEST(TerrainFill, MatchesACellByCellFillOnRandomMaps) {
    // A fixed seed gives the same maps in each run, so a failing round can be repeated.
    std::mt19937 random(2024);
    for (int round = 0; round < 300; ++round) {
        const int width = 1 + static_cast<int>(random() % 41);
        const int height = 1 + static_cast<int>(random() % 29);
        const int kinds = 2 + round % 2;
        CompiledLevel level;
        level.width = static_cast<std::uint16_t>(width);
        level.height = static_cast<std::uint16_t>(height);
        for (int i = 0; i < width * height; ++i) level.attributes.push_back(static_cast<char>(random() % kinds));
        const MapCell seed{static_cast<int>(random() % width), static_cast<int>(random() % height)};
        // The map holds 0 to kinds - 1 and the new index is 1 to kinds. With two kinds, 1 may
        // already touch the region or be the seed's own index, while 2 is new to the map.
        const char index = static_cast<char>(1 + random() % kinds);
        CompiledLevel expected = level;
        const std::size_t count = referenceFill(expected, seed, index);
        RunCheck check{level, cellAt(level, seed.column, seed.row)};
        ASSERT_EQ(floodFill(level, seed, static_cast<std::uint8_t>(index), check.watcher()), count)
            << "round " << round;
        ASSERT_EQ(level.attributes, expected.attributes) << "round " << round;
        EXPECT_EQ(check.cells, count);
    }
}

TEST(TerrainFill, ReplacesTheIndexEverywhereAndNothingElse) {
    struct Case {
        const char* name;
        std::vector<std::string> map;
        std::uint8_t from;
        std::uint8_t to;
        std::vector<std::string> replaced;
        std::size_t count;
    };
    // The long rows hold 18 and 16 cells of index 2, the second being broken by a 1 and ended by a
    // 0, which makes 34. Replacing an index by itself changes nothing and must hand over no run.
    const Case cases[] = {
        {"apart and touching the edges", {"1213", "3111", "1221"}, 1, 5, {"5253", "3555", "5225"}, 7},
        {"long runs past eight cells",
         {"222222222222222222", "222212222222222220"},
         2,
         4,
         {"444444444444444444", "444414444444444440"},
         34},
        {"to itself", {"12", "21"}, 1, 1, {"12", "21"}, 0},
        {"an index the map lacks", {"12", "21"}, 7, 3, {"12", "21"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompiledLevel level = mapOf(c.map);
        RunCheck check{level, static_cast<char>(c.from)};
        EXPECT_EQ(replaceIndex(level, c.from, c.to, check.watcher()), c.count);
        EXPECT_EQ(rowsOf(level), c.replaced);
        EXPECT_EQ(check.cells, c.count);
    }
}

// A GG core of 100 x 80 cells holding 2, with a region of 3 that has a hole of 2 at its middle: the
// region spans two of the history's tiles and one of the overlay's rows of them.
struct FillFixture {
    // Declared before core, so the directory exists when the project is opened and is removed only
    // after the core is gone.
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 100, 80);
    static constexpr OverlayRect region{10, 5, 30, 20};
    static constexpr OverlayRect hole{20, 10, 4, 4};
    // The rectangle less its hole: 600 - 16 = 584 cells.
    static constexpr int regionCells = 30 * 20 - 4 * 4;

    FillFixture() {
        CompiledLevel& level = core.document.level;
        for (int y = 0; y < level.height; ++y)
            for (int x = 0; x < level.width; ++x) {
                const bool inRegion =
                    x >= region.x && x < region.x + region.width && y >= region.y && y < region.y + region.height;
                const bool inHole = x >= hole.x && x < hole.x + hole.width && y >= hole.y && y < hole.y + hole.height;
                // The escapes are the values 3 and 2 themselves, not the digit characters that
                // mapOf translates.
                cellAt(level, x, y) = inRegion && !inHole ? '\3' : '\2';
            }
        cellAt(level, 90, 70) = '\3';  // the same index elsewhere, not connected
        // Empties what opening the core left to upload, so that the tests see only the rectangles
        // of their own edit.
        takePendingUpload(core.overlay);
        // No cell holds 7, so a cell with 7 after an edit was written by that edit.
        core.session.selectedAttribute = 7;
    }
};

TEST(TerrainFill, GFillsTheRegionAsOneEditThatUndoAndRedoTakeBackAndRepeat) {
    FillFixture f;
    EditorCore& core = f.core;
    // Built before the fill, so it shows the old map and can match later only if the pending
    // rectangles cover every changed cell.
    test::OverlayTexture texture = test::wholeOverlay(core.document.level, core.session.overlayOpacity);
    const Bytes before = core.document.level.attributes;
    // Column 39, row 24 is the region's last corner: 10 + 30 - 1 and 5 + 20 - 1. From there the
    // fill has to go round the hole to reach the first corner.
    const auto [x, y] = screenOf(core, 39, 24);
    ASSERT_TRUE(fillRegionAt(core, x, y, tallOutput));
    EXPECT_TRUE(core.title.ends_with(" - filled " + std::to_string(FillFixture::regionCells) + " cells")) << core.title;
    EXPECT_TRUE(core.document.modified);
    EXPECT_EQ(test::cellOf(core, 10, 5), 7);
    EXPECT_EQ(test::cellOf(core, 21, 11), 2);
    EXPECT_EQ(test::cellOf(core, 90, 70), 3);
    // The upload is as tight as the region itself, not rounded up to whole tiles.
    EXPECT_EQ(test::unitedPending(core.overlay), FillFixture::region);
    EXPECT_TRUE(test::showsLevel(texture, core));
    const Bytes filled = core.document.level.attributes;
    ASSERT_EQ(core.document.undo.undoSteps.size(), 1u);
    EXPECT_EQ(core.document.undo.undoSteps.back().tiles.size(), 2u);

    ASSERT_TRUE(undo(core));
    EXPECT_EQ(core.document.level.attributes, before);
    EXPECT_FALSE(core.document.modified);
    EXPECT_TRUE(core.title.ends_with(" - ready"));
    EXPECT_EQ(core.document.undo.redoSteps.back().tiles.size(), 2u);
    // Undo puts back whole tiles, so it uploads the area of both, 64 x 32, although the region
    // covers only 30 x 20 of it.
    EXPECT_EQ(test::unitedPending(core.overlay), (OverlayRect{0, 0, 64, 32}));
    EXPECT_TRUE(test::showsLevel(texture, core));

    ASSERT_TRUE(redo(core));
    EXPECT_EQ(core.document.level.attributes, filled);
    EXPECT_TRUE(core.document.modified);
    EXPECT_TRUE(test::showsLevel(texture, core));
}

TEST(TerrainFill, CtrlGReplacesTheIndexAcrossTheMapAsOneEdit) {
    FillFixture f;
    EditorCore& core = f.core;
    const Bytes before = core.document.level.attributes;
    // The start is the lone cell, which a fill could not leave. Replacing looks at the whole map
    // instead, so the count is 584 + 1 = 585.
    const auto [x, y] = screenOf(core, 90, 70);
    ASSERT_TRUE(replaceAttributeAt(core, x, y, tallOutput));
    EXPECT_TRUE(core.title.ends_with(" - replaced " + std::to_string(FillFixture::regionCells + 1) + " cells"))
        << core.title;
    EXPECT_EQ(test::cellOf(core, 10, 5), 7);
    EXPECT_EQ(test::cellOf(core, 90, 70), 7);
    EXPECT_EQ(test::cellOf(core, 0, 0), 2);
    // The united area runs from the region's first corner to the lone cell: columns 10 to 90 make
    // 81, rows 5 to 70 make 66.
    EXPECT_EQ(test::unitedPending(core.overlay), (OverlayRect{10, 5, 81, 66}));
    ASSERT_EQ(core.document.undo.undoSteps.size(), 1u);
    // Two tiles for the region and one for the lone cell. The untouched tiles between them are not
    // kept, although the united rectangle crosses them.
    EXPECT_EQ(core.document.undo.undoSteps.back().tiles.size(), 3u);
    ASSERT_TRUE(undo(core));
    EXPECT_EQ(core.document.level.attributes, before);
    EXPECT_FALSE(core.document.modified);
}

TEST(TerrainFill, NothingHappensOffTheLevelInTheStatusBandOnTheSelectedAttributeOrDuringAStroke) {
    FillFixture f;
    EditorCore& core = f.core;
    const Bytes before = core.document.level.attributes;
    const std::string title = core.title;
    const auto [x, y] = screenOf(core, 15, 15);
    // Cell 15, 15 lies in the region and outside the hole, so it already holds 3 and there is
    // nothing to change.
    core.session.selectedAttribute = 3;
    const auto onSelected = std::tuple{x, y, tallOutput};
    const auto offTheLevel = std::tuple{x + 1000.0f, y, tallOutput};
    // The point stays the same and the output shrinks: its lower edge is now just 20 below the
    // point, which puts it in the status band.
    const auto inTheBand = std::tuple{x, y, y + 20.0f};
    for (const auto& [px, py, output] : {onSelected, offTheLevel, inTheBand}) {
        EXPECT_FALSE(fillRegionAt(core, px, py, output));
        EXPECT_FALSE(replaceAttributeAt(core, px, py, output));
    }
    // Back to an index the cell does not hold, so that the running stroke is the only reason left
    // to refuse.
    core.session.selectedAttribute = 7;
    core.session.gestures.painting = true;
    EXPECT_FALSE(fillRegionAt(core, x, y, tallOutput));
    EXPECT_FALSE(replaceAttributeAt(core, x, y, tallOutput));
    EXPECT_EQ(core.document.level.attributes, before);
    EXPECT_TRUE(core.document.undo.undoSteps.empty());
    EXPECT_FALSE(core.document.modified);
    EXPECT_EQ(core.title, title);
    // Holds only because the fixture emptied the pending upload. A refused edit must not ask for a
    // redraw either.
    EXPECT_TRUE(core.overlay.pendingUpload.empty());
}

}  // namespace
}  // namespace zam
