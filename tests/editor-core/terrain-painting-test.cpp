/*
 * These tests drive terrain painting through an editor core opened on a fresh level, from a screen
 * position to changed cells, undo steps, title and queued overlay uploads. A cell is first turned
 * into the screen point that shows it, so each stamp or pick also goes through the mapping from
 * screen to cell. The history, the modified flag and the title are read afterwards, since an edit
 * must move them together while a pick or a refused press must leave the document alone. Pending
 * uploads pile up in the core, so tests that compare them empty the list first.
 */
#include <gtest/gtest.h>

#include "editing/document-operations.hpp"
#include "editing/terrain-painting.hpp"
#include "editor-fixture.hpp"

namespace zam {
namespace {

using test::cellOf;
using test::screenOf;
using test::tallOutput;

// The cells holding `index`, as a rectangle; empty when none does.
OverlayRect cellsHolding(const EditorCore& core, char index) {
    // The result depends on `unite` treating this default rectangle as empty. If it counted as a
    // place at the origin, a stamp at {6, 3, 9, 9} would be reported as reaching back to 0, 0.
    OverlayRect found;
    const CompiledLevel& level = core.document.level;
    for (int row = 0; row < level.height; ++row)
        for (int column = 0; column < level.width; ++column)
            if (cellOf(core, column, row) == index) found = unite(found, {column, row, 1, 1});
    return found;
}

// Complements the rectangle above: two painted cells at opposite corners would give the same
// bounds as a full square, and only the count tells them apart.
int countHolding(const EditorCore& core, char index) {
    return static_cast<int>(
        std::count(core.document.level.attributes.begin(), core.document.level.attributes.end(), index));
}

TEST(TerrainPainting, TheBrushIsASquareCentredOnThePointerAndClippedAtTheEdges) {
    struct Case {
        int brush;
        int column;
        int row;
        OverlayRect painted;
    };
    // A brush of 9 reaches 4 cells to each side of its centre: at column 10, row 7 it covers
    // columns 6 to 14 and rows 3 to 11. At 0, 0 only columns and rows 0 to 4 remain, hence 5 by 5.
    // A brush of 63 reaches 31 cells and so fills the whole 20 by 15 level.
    for (const Case c :
         {Case{1, 10, 7, {10, 7, 1, 1}}, Case{9, 10, 7, {6, 3, 9, 9}}, Case{9, 0, 0, {0, 0, 5, 5}},
          Case{9, 19, 14, {15, 10, 5, 5}}, Case{63, 10, 7, {0, 0, 20, 15}}, Case{3, 0, 14, {0, 13, 2, 2}}}) {
        test::TempDir dir;
        EditorCore core = test::openGgCore(dir, 20, 15);
        // Clears the map so that every 5 found later comes from the stamp.
        std::fill(core.document.level.attributes.begin(), core.document.level.attributes.end(), 0);
        core.session.brushSize = c.brush;
        core.session.selectedAttribute = 5;
        const auto [x, y] = screenOf(core, c.column, c.row);
        EXPECT_EQ(paintAt(core, x, y, tallOutput), c.painted) << c.brush << " at " << c.column << "," << c.row;
        EXPECT_EQ(cellsHolding(core, 5), c.painted);
        EXPECT_EQ(countHolding(core, 5), c.painted.width * c.painted.height);
    }
}

TEST(TerrainPainting, AStampMarksOnlyItsCellsAndTheTextureThenShowsTheLevel) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 40, 30);
    test::OverlayTexture texture = test::wholeOverlay(core.document.level, core.session.overlayOpacity);
    // Drops whatever is already queued; otherwise it would appear beside the stamp's own rectangle
    // in the list compared below.
    takePendingUpload(core.overlay);
    core.session.selectedAttribute = 12;
    // Column 39 is the last one and row 2 is near the top, so a brush of 9 is clipped on two
    // sides, to columns 35 to 39 and rows 0 to 6.
    const auto [x, y] = screenOf(core, 39, 2);
    const auto painted = paintAt(core, x, y, tallOutput);
    ASSERT_TRUE(painted);
    EXPECT_EQ(core.overlay.pendingUpload, std::vector<OverlayRect>{*painted});
    EXPECT_TRUE(test::showsLevel(texture, core));
    EXPECT_TRUE(core.document.modified);
    EXPECT_TRUE(core.title.ends_with(" - modified"));
}

TEST(TerrainPainting, AStrokeIsOneUndoStep) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 50, 50);
    const Bytes before = core.document.level.attributes;
    core.session.selectedAttribute = 2;
    const auto [x, y] = screenOf(core, 5, 5);
    ASSERT_TRUE(beginPaintStroke(core, x, y, tallOutput));
    EXPECT_TRUE(core.session.gestures.painting);
    // The moves go through `paintAt` while the stroke is open and must join the step opened by the
    // press, not record steps of their own.
    for (int step = 1; step <= 20; ++step) paintAt(core, x + 2.0f * step, y + 1.0f * step, tallOutput);
    endPaintStroke(core);
    EXPECT_FALSE(core.session.gestures.painting);
    EXPECT_EQ(core.document.undo.undoSteps.size(), 1u);
    EXPECT_NE(core.document.level.attributes, before);
    ASSERT_TRUE(undo(core));
    EXPECT_EQ(core.document.level.attributes, before);
    // The second undo finds nothing, which confirms that the first one took back the press and all
    // 20 moves.
    EXPECT_FALSE(undo(core));
}

TEST(TerrainPainting, APressOffTheLevelOrInTheStatusBandStartsNoStroke) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 30, 30);
    const auto [x, y] = screenOf(core, 10, 10);
    // With an output of y + 20 pixels, the cell lies under the status band.
    for (const auto& [px, py, output] :
         {std::tuple{x, y, y + 20.0f}, std::tuple{x + 500.0f, y, tallOutput}, std::tuple{x, y - 200.0f, tallOutput}}) {
        EXPECT_FALSE(beginPaintStroke(core, px, py, output));
        // `paintAt` has to refuse these points by itself as well, because moves during a stroke
        // reach it without passing through `beginPaintStroke`.
        EXPECT_FALSE(paintAt(core, px, py, output));
    }
    EXPECT_FALSE(core.session.gestures.painting);
    // A step left behind by a refused press would give the user an undo that changes nothing.
    EXPECT_TRUE(core.document.undo.undoSteps.empty());
    EXPECT_FALSE(core.document.modified);
}

TEST(TerrainPainting, PaintingAnIndexOverItselfStillModifiesAndUndoClearsIt) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 12, 12);
    core.session.selectedAttribute = static_cast<std::uint8_t>(cellOf(core, 3, 3));
    const Bytes before = core.document.level.attributes;
    const auto [x, y] = screenOf(core, 3, 3);
    ASSERT_TRUE(beginPaintStroke(core, x, y, tallOutput));
    EXPECT_EQ(core.document.level.attributes, before);
    // The cells are equal to `before`, yet the document counts as modified: the flag follows the
    // recorded edit, not a comparison of cells.
    EXPECT_TRUE(core.document.modified);
    // The stroke has not been ended here, so undo must also work while one is open.
    undo(core);
    EXPECT_FALSE(core.document.modified);
    EXPECT_TRUE(core.title.ends_with(" - ready"));
}

TEST(TerrainPainting, PickingSelectsTheCellsIndexWithoutAnEdit) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 12, 12);
    // Cells are stored row by row, so row 2, column 7 of a map 12 wide is element 31. Writing it
    // directly records no undo step, which keeps the check for an empty history meaningful.
    core.document.level.attributes[2 * 12 + 7] = 0;
    core.document.level.attributes[3 * 12 + 1] = 29;
    const auto [x0, y0] = screenOf(core, 7, 2);
    ASSERT_TRUE(pickAttribute(core, x0, y0, tallOutput));
    EXPECT_EQ(core.session.selectedAttribute, 0);
    EXPECT_EQ(core.title, "DAR Ozeva Razide - cave.videvodo.json - Transparent - brush 9 px - ready");
    const auto [x1, y1] = screenOf(core, 1, 3);
    ASSERT_TRUE(pickAttribute(core, x1, y1, tallOutput));
    EXPECT_EQ(core.session.selectedAttribute, 29);
    // A pick outside the level fails and keeps the earlier selection of 29.
    EXPECT_FALSE(pickAttribute(core, x1 + 1000.0f, y1, tallOutput));
    EXPECT_EQ(core.session.selectedAttribute, 29);
    EXPECT_TRUE(core.document.undo.undoSteps.empty());
    EXPECT_FALSE(core.document.modified);
}

TEST(TerrainPainting, BrushAndOpacityStepsStayInTheirRanges) {
    struct Case {
        int from;
        int d;
        int to;
    };
    // Each step changes the size by 2 and is then held within 1 to 63. Odd sizes stay odd; an even
    // one is only corrected at an end, as 62 + 2 = 64 becomes 63 and 2 - 2 = 0 becomes 1.
    for (const Case c : {Case{9, 1, 11}, Case{9, -1, 7}, Case{61, 1, 63}, Case{63, 1, 63}, Case{1, -1, 1},
                         Case{3, -1, 1}, Case{2, -1, 1}, Case{62, 1, 63}}) {
        EXPECT_EQ(steppedBrushSize(c.from, c.d), c.to) << c.from << " " << c.d;
    }
    // Steps are 16 wide, held within 16 to 255. Since 240 + 16 is cut to 255, a step back down
    // gives 239 and not 240.
    for (const Case c : {Case{144, 1, 160}, Case{240, 1, 255}, Case{255, 1, 255}, Case{255, -1, 239}, Case{16, -1, 16},
                         Case{32, -1, 16}, Case{144, -1, 128}}) {
        EXPECT_EQ(steppedOverlayOpacity(c.from, c.d), c.to) << c.from << " " << c.d;
    }
}

TEST(TerrainPainting, OpacityStepRefillsTheOverlayAndBrushStepRetitles) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 6, 5);
    core.document.level.attributes[0] = 0;
    core.document.level.attributes[1] = 1;
    takePendingUpload(core.overlay);
    stepOpacity(core, 1);
    EXPECT_EQ(core.session.overlayOpacity, 160);
    // The opacity is part of each texel's alpha, so a new value makes the whole 6 by 5 overlay
    // stale, not just some cells.
    EXPECT_EQ(takePendingUpload(core.overlay), (std::vector<OverlayRect>{{0, 0, 6, 5}}));
    EXPECT_EQ(test::shownTexel(core, 1, 0)[3], 160);
    // Index 0 keeps alpha 0 at any opacity, so these cells stay see-through.
    EXPECT_EQ(test::shownTexel(core, 0, 0)[3], 0);
    stepBrush(core, -1);
    EXPECT_EQ(core.title, "DAR Ozeva Razide - cave.videvodo.json - Normal land - brush 7 px - ready");
    EXPECT_TRUE(core.document.undo.undoSteps.empty());
}

}  // namespace
}  // namespace zam
