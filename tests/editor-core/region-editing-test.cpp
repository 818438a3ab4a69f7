/*
 * Drives region selection, copying, cutting, pasting, moving, turning and filling through the
 * editor core, and checks the cells, the placements, the status text and the undo steps. Mouse and
 * key events pass through decideAction and then performCoreAction, while copies, cuts, undos and
 * the start of a paste are called directly. A paste first floats over the map, and a press then
 * puts it down. The history is restarted after a test writes to the level by hand, so that undo
 * steps count from that content. The last test replays random steps against a simple model of the
 * document.
 */
#include "editing/region-editing.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editing/core-actions.hpp"
#include "editing/document-operations.hpp"
#include "editing/region-clipboard.hpp"
#include "editor-fixture.hpp"
#include "input-events.hpp"
#include "interface/event-routing.hpp"
#include "placement-slots.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

using test::placed;

using test::cellOf;
using test::screenOf;
using test::tallOutput;

// The 6 is the length of " px - ", so the status is what follows the last such marker in the
// title. The title must hold the marker.
std::string statusOf(const EditorCore& core) { return core.title.substr(core.title.rfind(" px - ") + 6); }

// A 20 x 16 level whose cell (x, y) holds (x + y) % 30 + 1, with a turret at (3, 4) and a gate at (15, 12),
// saved as it is.
struct RegionFixture : ::testing::Test {
    // Declared before core, because members are initialised in this order and core is opened with
    // dir. Destruction runs the other way, so core goes first.
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 20, 16);

    void SetUp() override {
        CompiledLevel& level = core.document.level;
        // The values run from 1 to 30 and are never 0, so a cleared cell differs from what stood
        // there before. For example (2, 3) holds 6, (6, 4) holds 11, and (15, 15) wraps round to
        // 1.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 20; ++x)
                level.attributes[static_cast<std::size_t>(y * 20 + x)] = static_cast<char>((x + y) % 30 + 1);
        level.placements = {placed(PlacementKind::Turret, 3, 4, {0, 0, 0, 1, 0}), placed(PlacementKind::Gate, 15, 12)};
        // Must come after the writes above, which bypass the editing operations; the tests expect
        // an unmodified document with no undo steps.
        startHistory(core.document);
        // Room on the canvas left of and above the map, for blocks that reach past its edges.
        core.session.view.panX = 100;
        core.session.view.panY = 100;
    }

    // The action is decided from the state the core is in now, so one key can give different
    // actions on successive calls, as R and Escape do below.
    void perform(const InputEvent& event) {
        performCoreAction(core, decideAction(core, event, tallOutput), tallOutput);
    }
    void pressAt(int column, int row) {
        const auto [x, y] = screenOf(core, column, row);
        perform(test::press(MouseButton::Left, x, y));
    }
    void moveTo(int column, int row) {
        const auto [x, y] = screenOf(core, column, row);
        perform(test::motion(x, y, 0, 0));
    }
    // Drags from one corner cell to the other with both included, so (2, 3) to (5, 4) selects 4 x
    // 2 cells.
    void select(int column0, int row0, int column1, int row1) {
        // R toggles the tool, so pressing it while the tool is on would switch back to painting.
        if (!core.session.region.selectTool) perform(test::key(Key::R));
        pressAt(column0, row0);
        moveTo(column1, row1);
        perform(test::release(MouseButton::Left));
    }
    // Only floats the block, with its top left cell at the given cell. The document changes when
    // pressAt follows at the same place.
    void pasteAt(const Bytes& bytes, int column, int row) {
        const auto [x, y] = screenOf(core, column, row);
        floatClipboardBlock(core, bytes, x, y);
    }
};

TEST_F(RegionFixture, SelectingChangesNothingOfTheDocument) {
    perform(test::key(Key::R));
    EXPECT_EQ(statusOf(core), "select");
    const CompiledLevel before = core.document.level;
    pressAt(2, 3);
    EXPECT_EQ(statusOf(core), "selected 1 x 1 cells");
    moveTo(5, 4);
    EXPECT_EQ(statusOf(core), "selected 4 x 2 cells");
    moveTo(-7, 100);  // off the map: held at its edges
    perform(test::release(MouseButton::Left));
    // The anchor is (2, 3) and the pointer is held at (0, 15), so columns 0 to 2 and rows 3 to 15
    // give 3 x 13 cells.
    EXPECT_EQ(core.session.region.selection, (OverlayRect{0, 3, 3, 13}));
    EXPECT_EQ(core.document.level.attributes, before.attributes);
    EXPECT_FALSE(core.document.modified);
    EXPECT_TRUE(core.document.undo.undoSteps.empty());
    perform(test::key(Key::R));
    EXPECT_EQ(statusOf(core), "paint");
    EXPECT_TRUE(core.session.region.selection) << "the selection outlives the tool";
}

TEST_F(RegionFixture, CopyCutAndClearReportWhatTheyTook) {
    select(2, 3, 5, 4);
    const auto copied = copySelection(core);
    ASSERT_TRUE(copied);
    EXPECT_EQ(statusOf(core), "copied 4 x 2 cells, 1 placement");
    EXPECT_FALSE(core.document.modified);
    const CompiledLevel before = core.document.level;
    const auto cut = cutSelection(core);
    // A cut hands back the same bytes as a copy of the same selection, so both can be pasted
    // alike.
    EXPECT_EQ(cut, copied);
    EXPECT_EQ(statusOf(core), "cut 4 x 2 cells, 1 placement");
    EXPECT_EQ(cellOf(core, 2, 3), 0);
    EXPECT_EQ(cellOf(core, 5, 4), 0);
    // The first cell right of the selection, still (6 + 4) % 30 + 1.
    EXPECT_EQ(cellOf(core, 6, 4), 11);
    EXPECT_EQ(core.document.level.placements.size(), 1U);
    EXPECT_TRUE(core.document.modified);
    undo(core);
    EXPECT_EQ(core.document.level.attributes, before.attributes);
    EXPECT_EQ(core.document.level.placements, before.placements);
    // The undo leaves the selection in place, so Delete works on the same 4 x 2 cells without
    // selecting again.
    perform(test::key(Key::Delete));
    EXPECT_EQ(statusOf(core), "cleared 4 x 2 cells, 1 placement");
    // One step and not two: the cut's step was undone, and the clearing adds its own.
    EXPECT_EQ(core.document.undo.undoSteps.size(), 1U);
    clearSelection(core);
    EXPECT_FALSE(copySelection(core));
}

// Pastes a block partly over each edge and compares every cell of the map, so cells outside the
// block are checked as well.
TEST_F(RegionFixture, APasteIsClippedAtTheMapsEdges) {
    select(2, 3, 5, 5);  // 4 x 3 with the turret at (1, 1) of the block
    const Bytes bytes = *copySelection(core);
    const RegionBlock block = *decodeRegion(bytes);
    struct Case {
        int column, row;
        std::size_t landed;
    };
    // The turret lands at (column + 1, row + 1). From (-1, -1) that is (0, 0) and from (17, 14) it
    // is (18, 15), both on the map; from (-3, 0) it is (-2, 1) and from (19, 15) it is (20, 16),
    // both off it.
    for (const Case c : {Case{-1, -1, 1}, Case{17, 14, 1}, Case{-3, 0, 0}, Case{8, 8, 1}, Case{19, 15, 0}}) {
        SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
        const CompiledLevel before = core.document.level;
        pasteAt(bytes, c.column, c.row);
        pressAt(c.column, c.row);
        // The status names the whole block's size even when part of it is clipped, but counts only
        // the placements that landed.
        EXPECT_EQ(statusOf(core), "pasted " + regionSummary(4, 3, c.landed));
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 20; ++x) {
                const int bx = x - c.column;
                const int by = y - c.row;
                // Block coordinates of a map cell. With the block at (-1, -1), map cell (0, 0)
                // takes block cell (1, 1), and the block's first row and column fall off the map.
                const bool inside = bx >= 0 && by >= 0 && bx < 4 && by < 3;
                const char expected = inside ? block.cells[static_cast<std::size_t>(by * 4 + bx)]
                                             : before.attributes[static_cast<std::size_t>(y * 20 + x)];
                ASSERT_EQ(cellOf(core, x, y), expected) << x << "," << y;
            }
        }
        // A pasted placement is appended, so it is the last one. When none landed, the last entry
        // says nothing about the paste.
        if (c.landed == 1) {
            EXPECT_EQ(core.document.level.placements.back(),
                      placed(PlacementKind::Turret, c.column + 1, c.row + 1, {0, 0, 0, 1, 0}));
        }
        // Puts the level back, so each case starts from the same cells and placements.
        undo(core);
        EXPECT_EQ(core.document.level.attributes, before.attributes);
    }
}

TEST_F(RegionFixture, APasteThatWouldPassThePlacementLimitIsRefused) {
    select(2, 3, 5, 5);
    const Bytes bytes = *copySelection(core);
    // A reference into the level, so the loop below fills the real list. The fillers stand at (19,
    // 0), outside both paste targets, and so are not replaced by either paste.
    auto& placements = core.document.level.placements;
    while (placements.size() < maxPlacements) placements.push_back(placed(PlacementKind::StartingPlace, 19, 0));
    startHistory(core.document);
    const CompiledLevel before = core.document.level;
    // The target holds no placement to replace, so the turret would be number 1025. The refusal
    // must leave cells, placements and history untouched, not just drop the turret.
    pasteAt(bytes, 10, 10);
    pressAt(10, 10);
    EXPECT_EQ(statusOf(core), "paste refused: a level holds at most 1024 placements");
    EXPECT_EQ(core.document.level.placements, before.placements);
    EXPECT_EQ(core.document.level.attributes, before.attributes);
    EXPECT_TRUE(core.document.undo.undoSteps.empty());
    // Over the turret it replaces, the count stays at the limit.
    pasteAt(bytes, 2, 3);
    // The old turret at (3, 4) lies inside the target and is removed as the new one arrives, which
    // keeps the total at 1024.
    pressAt(2, 3);
    EXPECT_EQ(statusOf(core), "pasted 4 x 3 cells, 1 placement");
    EXPECT_EQ(core.document.level.placements.size(), maxPlacements);
}

// The first value of a teleport's data is its number and the third is its target's number. A paste
// must renumber the copies without breaking links inside the block or links leading out of it.
TEST_F(RegionFixture, PastedTeleportsTakeFreeNumbersAndTheirTargetsFollow) {
    auto& placements = core.document.level.placements;
    // Outside the block: teleports 0 and 2. Inside: 0 and 1 leading to each other, and 1 leading out to 2.
    placements = {placed(PlacementKind::Teleport, 18, 0, {0, 0, 2}), placed(PlacementKind::Teleport, 18, 1, {2, 0, 0}),
                  placed(PlacementKind::Teleport, 1, 1, {0, 1, 1}), placed(PlacementKind::Teleport, 2, 1, {1, 1, 0}),
                  placed(PlacementKind::Teleport, 3, 1, {5, 1, 2})};
    // Covers the three teleports in row 1 and leaves out the two in column 18.
    select(0, 0, 4, 2);
    const Bytes bytes = *copySelection(core);
    pasteAt(bytes, 6, 6);
    pressAt(6, 6);
    ASSERT_EQ(placements.size(), 8U);
    // Numbers 0, 1, 2 and 5 stay taken by the teleports outside the target.
    EXPECT_EQ(placements[5], placed(PlacementKind::Teleport, 7, 7, {3, 1, 4}));
    // The free numbers are handed out in order: 0 becomes 3, 1 becomes 4 and 5 becomes 6. The
    // targets of this pair follow, so the copies lead to each other and not to the originals.
    EXPECT_EQ(placements[6], placed(PlacementKind::Teleport, 8, 7, {4, 1, 3}));
    EXPECT_EQ(placements[7], placed(PlacementKind::Teleport, 9, 7, {6, 1, 2})) << "a target outside keeps its number";
}

// Lifting a block already shows its old cells as empty, yet until it lands there must be no undo
// step, no redo step and no modified mark.
TEST_F(RegionFixture, AMoveIsOneStepAndEscapePutsItBack) {
    select(2, 3, 5, 5);
    const CompiledLevel before = core.document.level;
    pressAt(3, 4);  // inside: lifts it, held by its cell (1, 1)
    EXPECT_EQ(cellOf(core, 2, 3), 0) << "the cells it leaves show as Transparent";
    moveTo(11, 9);
    perform(test::key(Key::Escape));
    EXPECT_FALSE(core.session.region.floating);
    EXPECT_EQ(core.document.level.attributes, before.attributes);
    EXPECT_EQ(core.document.level.placements, before.placements);
    EXPECT_TRUE(core.document.undo.undoSteps.empty());
    EXPECT_TRUE(core.document.undo.redoSteps.empty());
    EXPECT_FALSE(core.document.modified);
    EXPECT_EQ(core.session.region.selection, (OverlayRect{2, 3, 4, 3})) << "Escape's first press takes the move only";

    pressAt(3, 4);
    moveTo(11, 9);
    perform(test::release(MouseButton::Left));
    EXPECT_EQ(statusOf(core), "moved 4 x 3 cells, 1 placement");
    // The block is held by its cell (1, 1), so with the pointer at (11, 9) its corner lands at
    // (10, 8).
    EXPECT_EQ(core.session.region.selection, (OverlayRect{10, 8, 4, 3}));
    EXPECT_EQ(cellOf(core, 10, 8), before.attributes[3 * 20 + 2]);
    EXPECT_EQ(cellOf(core, 2, 3), 0);
    EXPECT_EQ(core.document.level.placements.back(), placed(PlacementKind::Turret, 11, 9, {0, 0, 0, 1, 0}));
    EXPECT_EQ(core.document.undo.undoSteps.size(), 1U);
    // A single undo restores both the place the block left and the place it landed on.
    undo(core);
    EXPECT_EQ(core.document.level.attributes, before.attributes);
    EXPECT_EQ(core.document.level.placements, before.placements);
}

TEST_F(RegionFixture, EscapeTakesOneThingAPressInOrder) {
    // Only asks which action Escape would give and performs nothing, so each stage can be checked
    // before it is carried out.
    const auto escape = [&] { return decideAction(core, test::key(Key::Escape), tallOutput); };
    // Set before the rest so that the pairing, the selection, the floating block and the key
    // reference are all open at once. Escape must then close them one by one, in the reverse of
    // that order.
    core.session.objects.pairingSource = 0;
    select(2, 3, 5, 5);
    pasteAt(*copySelection(core), 9, 9);
    core.session.showKeyReference = true;
    EXPECT_EQ(escape(), plainAction(ActionKind::ToggleKeyReference));
    perform(test::key(Key::Escape));
    EXPECT_EQ(escape(), plainAction(ActionKind::DropFloatingBlock));
    perform(test::key(Key::Escape));
    EXPECT_EQ(escape(), plainAction(ActionKind::ClearSelection));
    perform(test::key(Key::Escape));
    EXPECT_EQ(escape(), plainAction(ActionKind::CancelPairing));
    perform(test::key(Key::Escape));
    // With nothing left to dismiss, Escape asks to close the window. The action is only decided
    // here, not performed.
    EXPECT_EQ(escape(), windowAction(WindowActionKind::RequestClose));
}

TEST_F(RegionFixture, TabUndoAndRedoDropAFloatingPasteButNotTheSelection) {
    select(2, 3, 5, 5);
    const Bytes bytes = *copySelection(core);
    for (const InputEvent& event :
         {test::key(Key::Tab), test::key(Key::Z, test::ctrl), test::key(Key::Y, test::ctrl)}) {
        // Set afresh for each event, so that a mode change by one event does not carry over to the
        // next.
        core.session.editorMode = EditorMode::Terrain;
        pasteAt(bytes, 9, 9);
        perform(event);
        EXPECT_FALSE(core.session.region.floating);
        EXPECT_TRUE(core.session.region.selection);
    }
}

TEST_F(RegionFixture, FlipsAndTurnsInPlaceAreOneStep) {
    select(2, 3, 5, 4);  // 4 x 2 with the turret (direction 1) at (1, 1)
    const CompiledLevel before = core.document.level;
    perform(test::key(Key::X));
    EXPECT_EQ(statusOf(core), "flipped left to right");
    // Column 2 takes what stood in column 5 of the same row, the value 9.
    EXPECT_EQ(cellOf(core, 2, 3), before.attributes[3 * 20 + 5]);
    // In a block 4 wide, column 1 goes to 4 - 1 - 1 = 2, which is map column 4. Direction 1
    // becomes 17, half a circle further.
    EXPECT_EQ(core.document.level.placements.back(), placed(PlacementKind::Turret, 4, 4, {0, 0, 0, 17, 0}));
    perform(test::key(Key::Z));  // 4 x 2 becomes 2 x 4 at the same corner; the rest of the old rectangle clears
    EXPECT_EQ(core.session.region.selection, (OverlayRect{2, 3, 2, 4}));
    EXPECT_EQ(cellOf(core, 5, 3), 0);
    // Each of the two changes is one step, though the turn both writes the new rectangle and
    // clears the rest of the old one.
    EXPECT_EQ(core.document.undo.undoSteps.size(), 2U);
    undo(core);
    undo(core);
    EXPECT_EQ(core.document.level.attributes, before.attributes);
    EXPECT_EQ(core.document.level.placements, before.placements);
}

TEST_F(RegionFixture, FillsStayInsideTheSelection) {
    select(2, 3, 5, 5);
    core.session.selectedAttribute = 7;
    // With shift the whole selection is filled, 4 x 3 = 12 cells, whatever they hold.
    perform(test::key(Key::G, {.shift = true}));
    EXPECT_EQ(statusOf(core), "filled 12 cells");
    EXPECT_EQ(cellOf(core, 2, 3), 7);
    EXPECT_EQ(cellOf(core, 6, 3), 10);
    core.session.selectedAttribute = 9;
    const auto [x, y] = screenOf(core, 3, 4);
    // The selection is all 7 now, and so are its outside neighbours (1, 5) and (4, 2). A count of
    // 12 shows that the fill stops at the selection's edge.
    perform(test::keyAt(Key::G, x, y));
    EXPECT_EQ(statusOf(core), "filled 12 cells");
    const auto [ox, oy] = screenOf(core, 10, 10);
    perform(test::keyAt(Key::G, ox, oy));
    EXPECT_EQ(cellOf(core, 10, 10), 21) << "a cell outside the selection does not fill";
    core.session.selectedAttribute = 2;
    // With ctrl, cells holding the index under the pointer are replaced. Cell (8, 0) holds 9 too,
    // but lies outside.
    perform(test::keyAt(Key::G, x, y, test::ctrl));
    EXPECT_EQ(statusOf(core), "replaced 12 cells");
    EXPECT_EQ(cellOf(core, 8, 0), 9) << "a cell outside the selection keeps its index";
}

// Random selections, copies, cuts, pastes, undos and redos against a plain copy of the document.
TEST_F(RegionFixture, RandomSequencesMatchAPlainReference) {
    struct State {
        Bytes cells;
        std::vector<Placement> placements;
    };
    // The fixed seed makes a failing sequence repeatable with the same standard library.
    std::mt19937 random(20240611);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    CompiledLevel& level = core.document.level;
    for (int i = 0; i < 12; ++i)
        level.placements.push_back(placed(PlacementKind::Turret, pick(0, 19), pick(0, 15), {1, 2, 3, 4, 0}));
    startHistory(core.document);
    std::vector<State> undos;
    std::vector<State> redos;
    State now{level.attributes, level.placements};
    std::optional<RegionBlock> clipboard;
    Bytes clipboardBytes;
    // Call it before changing now: it stores the state to go back to. It drops the oldest state
    // beyond maxUndoSteps, and a new edit ends all redos.
    const auto remember = [&] {
        undos.push_back(now);
        if (undos.size() > maxUndoSteps) undos.erase(undos.begin());
        redos.clear();
    };
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE(step);
        switch (pick(0, 4)) {
            case 0: {
                const int x0 = pick(0, 19), y0 = pick(0, 15), x1 = pick(0, 19), y1 = pick(0, 15);
                core.session.region.selection = spannedRect(x0, y0, x1, y1);
                clipboardBytes = *copySelection(core);
                // Built from the model and not from the core's level, so a wrong copy in the core
                // cannot slip into the expected clipboard.
                CompiledLevel reference;
                reference.width = 20;
                reference.height = 16;
                reference.placements = now.placements;
                reference.attributes = now.cells;
                clipboard = copyBlock(reference, *core.session.region.selection);
                break;
            }
            case 1: {
                if (!clipboard) break;
                // The range passes the map's edges, so some blocks land partly and some not at
                // all, such as those at column 20 and beyond.
                const int column = pick(-5, 22), row = pick(-5, 18);
                pasteAt(clipboardBytes, column, row);
                pressAt(column, row);
                // Removes whatever may still float after the press, so that the next step starts
                // without a block.
                dropFloatingBlock(core);
                const OverlayRect target = clipToMap({column, row, clipboard->width, clipboard->height}, 20, 16);
                if (target.empty()) break;
                // Worked out on a copy, because a refused paste must leave now as it is.
                State next = now;
                std::erase_if(next.placements, [&](const Placement& p) { return standsIn(p, target); });
                for (Placement p : clipboard->placements) {
                    p.x += column;
                    p.y += row;
                    if (standsIn(p, target)) next.placements.push_back(p);
                }
                if (next.placements.size() > maxPlacements) break;  // refused
                // Comes after both early exits: a paste wholly off the map or over the limit adds
                // no undo step and keeps the redos.
                remember();
                for (int y = target.y; y < target.y + target.height; ++y)
                    for (int x = target.x; x < target.x + target.width; ++x)
                        now.cells[static_cast<std::size_t>(y * 20 + x)] =
                            clipboard->cells[static_cast<std::size_t>((y - row) * clipboard->width + (x - column))];
                now.placements = std::move(next.placements);
                break;
            }
            case 2: {
                if (!core.session.region.selection) break;
                const OverlayRect rect = *core.session.region.selection;
                cutSelection(core);
                // Called for every cut, so cutting cells that are already empty counts as a step
                // too.
                remember();
                for (int y = rect.y; y < rect.y + rect.height; ++y)
                    for (int x = rect.x; x < rect.x + rect.width; ++x)
                        now.cells[static_cast<std::size_t>(y * 20 + x)] = 0;
                std::erase_if(now.placements, [&](const Placement& p) { return standsIn(p, rect); });
                break;
            }
            case 3:
                undo(core);
                if (!undos.empty()) {
                    redos.push_back(now);
                    now = undos.back();
                    undos.pop_back();
                }
                break;
            case 4:
                redo(core);
                if (!redos.empty()) {
                    // Does not use remember, which would clear the remaining redos. No trimming is
                    // needed, since undo and redo only move states between the two lists.
                    undos.push_back(now);
                    now = redos.back();
                    redos.pop_back();
                }
                break;
        }
        ASSERT_EQ(level.attributes, now.cells);
        ASSERT_EQ(level.placements, now.placements);
    }
}

}  // namespace
}  // namespace zam
