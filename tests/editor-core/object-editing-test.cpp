/*
 * Checks how placements are added, selected, dragged, changed, paired and deleted in Objects mode.
 * The actions share one EditorCore: its document holds the placements and undo steps, its session
 * the selection, the pairing source and the state of the current gesture. A press selects or adds
 * and starts a drag, dragSelectedPlacement moves the selection, and endLeftGesture closes the
 * gesture so that the next drag takes its own undo step. Selection and pairing source are indices
 * into the placements, so deleting and undoing have to settle them too. The end of the title shows
 * the status of the last action.
 */
#include "editing/object-editing.hpp"

#include <gtest/gtest.h>

#include "editing/document-operations.hpp"
#include "editing/session-commands.hpp"
#include "editor-fixture.hpp"
#include "interface/editor-title.hpp"
#include "objects/teleport-links.hpp"

namespace zam {
namespace {

using test::screenOf;
using test::tallOutput;

// A placement stores its kind as a plain number, which also lets it hold kinds the editor does not
// know, such as the 9 used further down.
constexpr auto startingPlace = static_cast<std::uint8_t>(PlacementKind::StartingPlace);
constexpr auto teleport = static_cast<std::uint8_t>(PlacementKind::Teleport);
constexpr auto turret = static_cast<std::uint8_t>(PlacementKind::Turret);
constexpr auto gate = static_cast<std::uint8_t>(PlacementKind::Gate);
constexpr auto object = static_cast<std::uint8_t>(PlacementKind::Object);
// A position in the tool palette, which is a different thing from the kind number stored in a
// placement.
constexpr std::size_t teleportTool = 8;

EditorCore coreWithTwoPlacements(const test::TempDir& dir) {
    EditorCore core = test::openGgCore(dir, 40, 30);
    core.document.level.placements = {{5, 5, startingPlace, {}}, {9, 9, teleport, {1}}};
    // Has to follow the placements, so that they belong to the saved state: undoing back to here
    // then counts as unmodified.
    startHistory(core.document);
    core.session.editorMode = EditorMode::Objects;
    core.session.objects.selectedPlacement = 0;
    return core;
}

TEST(ObjectEditing, ADragIsOneUndoStepHoweverFarItGoesAndTheNextDragIsAnother) {
    test::TempDir dir;
    EditorCore core = coreWithTwoPlacements(dir);
    // Set by hand because this test begins in the middle of a drag, without a press on the canvas.
    core.session.gestures.dragging = true;
    const auto [x0, y0] = screenOf(core, 5, 5);
    dragSelectedPlacement(core, x0, y0, tallOutput);  // the press's own cell: no move, no undo step
    EXPECT_TRUE(core.document.undo.undoSteps.empty());
    EXPECT_FALSE(core.document.modified);
    // Ten moves to ten different cells, yet only the first takes an undo step.
    for (int column = 6; column <= 15; ++column) {
        const auto [x, y] = screenOf(core, column, 7);
        dragSelectedPlacement(core, x, y, tallOutput);
    }
    // Column 60 lies outside a level 40 wide. The position is ignored, not clamped, so the
    // placement stays at column 15 and does not jump to 39.
    const auto [offX, offY] = screenOf(core, 60, 7);
    dragSelectedPlacement(core, offX, offY, tallOutput);  // off the level: stays where it was
    EXPECT_EQ(core.document.level.placements[0].x, 15);
    EXPECT_EQ(core.document.level.placements[0].y, 7);
    EXPECT_EQ(core.document.undo.undoSteps.size(), 1u);
    EXPECT_TRUE(core.document.modified);
    EXPECT_TRUE(core.title.ends_with(" - modified"));

    endLeftGesture(core);
    EXPECT_FALSE(core.session.gestures.dragging);
    // The ended gesture is what makes this move take a second undo step instead of joining the
    // first.
    const auto [x, y] = screenOf(core, 20, 20);
    dragSelectedPlacement(core, x, y, tallOutput);
    EXPECT_EQ(core.document.undo.undoSteps.size(), 2u);
    // Goes back to where the first drag ended, not to one of the cells in between; the second undo
    // then returns to the start.
    undo(core);
    EXPECT_EQ(core.document.level.placements[0].x, 15);
    undo(core);
    EXPECT_EQ(core.document.level.placements[0].x, 5);
    EXPECT_FALSE(core.document.modified);
}

TEST(ObjectEditing, DeletingRemovesTheSelectionAndAWaitingPairingInOneUndoStep) {
    test::TempDir dir;
    EditorCore core = coreWithTwoPlacements(dir);
    // The waiting teleport is at index 1 and moves to index 0 when the gate of the list, the
    // placement before it, is deleted. A pairing source kept as it was would then point past the
    // end.
    core.session.objects.pairingSource = 1;
    deleteSelectedPlacement(core);
    ASSERT_EQ(core.document.level.placements.size(), 1u);
    EXPECT_EQ(core.document.level.placements[0].kind, teleport);
    EXPECT_FALSE(core.session.objects.selectedPlacement);
    EXPECT_FALSE(core.session.objects.pairingSource);
    EXPECT_EQ(core.document.undo.undoSteps.size(), 1u);
    EXPECT_TRUE(core.document.modified);

    // Without a selection, or with one past the end, nothing happens and no undo step is taken.
    for (const std::optional<std::size_t> selected : {std::optional<std::size_t>{}, std::optional<std::size_t>{4}}) {
        core.session.objects.selectedPlacement = selected;
        deleteSelectedPlacement(core);
        EXPECT_EQ(core.document.level.placements.size(), 1u);
        EXPECT_EQ(core.document.undo.undoSteps.size(), 1u);
    }
    undo(core);
    EXPECT_EQ(core.document.level.placements.size(), 2u);
    EXPECT_FALSE(core.document.modified);
}

// A level of the given placements in Objects mode, saved as it is, nothing selected.
EditorCore objectsCore(const test::TempDir& dir, std::vector<Placement> placements) {
    EditorCore core = test::openGgCore(dir, 40, 30);
    core.document.level.placements = std::move(placements);
    startHistory(core.document);
    core.session.editorMode = EditorMode::Objects;
    return core;
}

// Presses the canvas at the given cell, going through the core's current view to find the screen
// point.
void pressCell(EditorCore& core, int column, int row) {
    const auto [x, y] = screenOf(core, column, row);
    pressObjectCanvas(core, x, y, tallOutput);
}

bool titleEndsWith(const EditorCore& core, std::string_view status) {
    return core.title.ends_with(" - " + std::string(status));
}

TEST(ObjectEditing, AddingFromThePaletteAndDraggingAtOnceIsOneUndoStep) {
    test::TempDir dir;
    // In a teleport the first value is its number and the third its target. Numbers 0, 1 and 3 are
    // taken here, so the new one gets 2 and, having no partner yet, leads to itself.
    EditorCore core =
        objectsCore(dir, {{2, 2, teleport, {0, 0, 0}}, {3, 3, teleport, {1, 0, 1}}, {4, 4, teleport, {3, 0, 3}}});
    selectObjectTool(core, teleportTool);
    EXPECT_TRUE(titleEndsWith(core, "Teleport - brush 9 px - ready"));
    pressCell(core, 20, 20);
    ASSERT_EQ(core.document.level.placements.size(), 4u);
    const Placement& added = core.document.level.placements[3];
    EXPECT_EQ((std::array{added.x, added.y}), (std::array{20, 20}));
    EXPECT_EQ(added.kind, teleport);
    EXPECT_EQ(added.values[0], 2) << "the lowest free number";
    EXPECT_EQ(added.values[2], 2) << "targets itself";
    EXPECT_EQ(core.session.objects.selectedPlacement, 3u);
    // The same press adds the placement and starts the drag, and its undo step already covers the
    // moves that follow.
    EXPECT_TRUE(core.session.gestures.dragging);
    EXPECT_TRUE(titleEndsWith(core, "modified"));

    for (int column = 21; column <= 25; ++column) {
        const auto [x, y] = screenOf(core, column, 22);
        dragSelectedPlacement(core, x, y, tallOutput);
    }
    endLeftGesture(core);
    EXPECT_EQ(core.document.level.placements[3].x, 25);
    EXPECT_EQ(core.document.undo.undoSteps.size(), 1u);
    // One undo removes the placement altogether instead of returning it to the cell where it was
    // added.
    undo(core);
    EXPECT_EQ(core.document.level.placements.size(), 3u);
    EXPECT_FALSE(core.session.objects.selectedPlacement) << "the selection pointed past the end";
    EXPECT_FALSE(core.document.modified);
}

TEST(ObjectEditing, PressesThatAddNothing) {
    test::TempDir dir;
    // The level is filled to its limit at a cell away from the press, so the press meets an empty
    // cell and only the limit can stop it.
    EditorCore full = objectsCore(dir, std::vector<Placement>(maxPlacements, Placement{30, 25, turret, {}}));
    pressCell(full, 5, 5);
    EXPECT_EQ(full.document.level.placements.size(), maxPlacements) << "the limit is kept silently";
    EXPECT_TRUE(full.document.undo.undoSteps.empty());
    EXPECT_TRUE(titleEndsWith(full, "ready"));

    test::TempDir other;
    EditorCore core = objectsCore(other, {});
    // Columns run from 0 to 39 in this level, so 41 is outside.
    const auto [x, y] = screenOf(core, 41, 5);  // right of the level
    pressObjectCanvas(core, x, y, tallOutput);
    pressObjectCanvas(core, 320, 70, 80);  // in the status band of an 80-pixel output
    EXPECT_TRUE(core.document.level.placements.empty());
    EXPECT_TRUE(core.document.undo.undoSteps.empty());
    EXPECT_FALSE(core.session.gestures.dragging);
}

TEST(ObjectEditing, PressingAPlacementSelectsItAndStartsADragThatCostsNothingUnmoved) {
    test::TempDir dir;
    EditorCore core = objectsCore(dir, {{5, 5, turret, {}}, {5, 5, gate, {}}, {20, 20, turret, {}}});
    core.document.modified = false;
    pressCell(core, 5, 5);
    EXPECT_EQ(core.session.objects.selectedPlacement, 1u) << "the later of two on one cell";
    EXPECT_TRUE(core.session.gestures.dragging);
    // Unlike adding, selecting changes nothing in the document; the undo step waits for the first
    // real move.
    EXPECT_FALSE(core.session.gestures.dragUndoTaken);
    const auto [x, y] = screenOf(core, 5, 5);
    dragSelectedPlacement(core, x, y, tallOutput);
    EXPECT_TRUE(core.document.undo.undoSteps.empty());
    EXPECT_EQ(core.document.level.placements.size(), 3u);
    EXPECT_TRUE(titleEndsWith(core, "ready"));
}

TEST(ObjectEditing, RightPressSelectsOrClearsWithoutDragOrPairingChange) {
    test::TempDir dir;
    EditorCore core = objectsCore(dir, {{5, 5, teleport, {}}, {20, 20, teleport, {1, 0, 1}}});
    // A pairing is under way and the press lands on another teleport, yet a right press must
    // neither complete nor cancel it.
    core.session.objects.pairingSource = 0;
    const auto [x, y] = screenOf(core, 20, 20);
    selectPlacementAt(core, x, y);
    EXPECT_EQ(core.session.objects.selectedPlacement, 1u);
    EXPECT_FALSE(core.session.gestures.dragging);
    EXPECT_EQ(core.session.objects.pairingSource, 0u);
    const auto [emptyX, emptyY] = screenOf(core, 30, 10);
    selectPlacementAt(core, emptyX, emptyY);
    EXPECT_FALSE(core.session.objects.selectedPlacement);
    EXPECT_EQ(core.session.objects.pairingSource, 0u);
    EXPECT_TRUE(core.document.undo.undoSteps.empty());
}

TEST(ObjectEditing, ChoosingAPaletteRowOrAPropertyRow) {
    test::TempDir dir;
    EditorCore core = objectsCore(dir, {{5, 5, turret, {}}});
    // Selected beforehand so that the test can see the choice of a tool clear it.
    core.session.objects.selectedPlacement = 0;
    selectObjectTool(core, 4);
    EXPECT_EQ(core.session.objects.objectTool, 4u);
    EXPECT_FALSE(core.session.objects.selectedPlacement);
    EXPECT_TRUE(titleEndsWith(core, "Mine - brush 9 px - ready"));
    // Puts a different status in the title first; otherwise the refresh by the pressed row could
    // not be seen.
    refreshTitle(core, "teleports paired");
    pressPropertyRow(core, 3);
    EXPECT_EQ(core.session.objects.propertyRow, 3);
    EXPECT_TRUE(titleEndsWith(core, "ready")) << "a pressed row refreshes with the neutral status";
}

TEST(ObjectEditing, SteppingAProperty) {
    struct Case {
        const char* name;
        Placement placement;
        // The row is also the index of the value it changes, and d is the direction of the step.
        int row;
        int d;
        std::optional<int> stored;  // none: nothing changes and no undo step is taken
    };
    // Values stop at their ends and do not wrap: armor stays at 15 and style at 0. A style of 9
    // steps down to 6, not to 8, because it first has to come back into the known range. Rows that
    // are fixed, hidden or of an unknown kind keep their value.
    const Case cases[] = {
        {"armor up", {5, 5, turret, {0, 3}}, 1, 1, 4},
        {"indestructible armor stays", {5, 5, turret, {0, 15}}, 1, 1, std::nullopt},
        {"style down at 0 stays", {5, 5, turret, {0}}, 0, -1, std::nullopt},
        {"a style beyond the table steps down to it", {5, 5, turret, {9}}, 0, -1, 6},
        {"flame generator setting cannot change", {5, 5, object, {1}}, 1, 1, std::nullopt},
        {"a hidden row chosen by key cannot change", {5, 5, turret, {}}, 4, 1, std::nullopt},
        {"unknown kinds are kept as they are", {5, 5, 9, {3, 1, 1, 1, 1}}, 0, 1, std::nullopt},
        {"gate facing", {5, 5, gate, {0, 0, 0, 3}}, 3, -1, 2},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        EditorCore core = objectsCore(dir, {c.placement});
        core.session.objects.selectedPlacement = 0;
        core.session.objects.propertyRow = c.row;
        stepProperty(core, c.d);
        const Placement& after = core.document.level.placements[0];
        if (c.stored) {
            EXPECT_EQ(after.values[static_cast<std::size_t>(c.row)], *c.stored) << c.name;
            EXPECT_EQ(core.document.undo.undoSteps.size(), 1u) << c.name;
            EXPECT_TRUE(titleEndsWith(core, "modified")) << c.name;
        } else {
            // Compares the whole placement, so a change to some other value or to the position
            // would be found too.
            EXPECT_EQ(after, c.placement) << c.name;
            EXPECT_TRUE(core.document.undo.undoSteps.empty()) << c.name;
            EXPECT_FALSE(core.document.modified) << c.name;
        }
    }
}

TEST(ObjectEditing, RenumberingATeleportRetargetsItsPartnersInTheSameUndoStep) {
    test::TempDir dir;
    const std::vector<Placement> before{
        {5, 5, teleport, {2, 0, 7}}, {9, 9, teleport, {7, 0, 2}}, {12, 12, teleport, {5, 0, 5}}};
    EditorCore core = objectsCore(dir, before);
    core.session.objects.selectedPlacement = 0;
    // Number 2 becomes 3. The second teleport led to 2 and has to follow, or the link would break;
    // the third leads to itself at 5 and stays. One undo restores them all.
    stepProperty(core, 1);
    const auto& placements = core.document.level.placements;
    EXPECT_EQ(placements[0].values[0], 3);
    EXPECT_EQ(placements[1].values[2], 3) << "followed its partner";
    EXPECT_EQ(placements[2].values[2], 5) << "led elsewhere";
    EXPECT_EQ(core.document.undo.undoSteps.size(), 1u);
    undo(core);
    EXPECT_EQ(core.document.level.placements, before);
}

TEST(ObjectEditing, PairingTwoTeleports) {
    test::TempDir dir;
    EditorCore core =
        objectsCore(dir, {{5, 5, teleport, {0, 0, 0}}, {15, 5, turret, {}}, {25, 5, teleport, {4, 0, 4}}});
    core.session.objects.selectedPlacement = 0;
    startPairing(core);
    EXPECT_EQ(core.session.objects.pairingSource, 0u);
    EXPECT_TRUE(titleEndsWith(core, "click another teleport to pair"));
    EXPECT_TRUE(core.document.undo.undoSteps.empty());

    // Pressed twice to show that a miss leaves the pairing waiting, where an ordinary press on an
    // empty cell would add a placement.
    for (int i = 0; i < 2; ++i) {
        pressCell(core, 10, 20);
        EXPECT_TRUE(titleEndsWith(core, "click another teleport to pair (Esc cancels)"));
    }
    EXPECT_EQ(core.document.level.placements.size(), 3u) << "presses on empty canvas add nothing";

    // Each teleport receives the other's number as its target: the source, number 0, now leads to
    // 4, and its partner, number 4, leads to 0.
    pressCell(core, 25, 5);
    const auto& placements = core.document.level.placements;
    EXPECT_EQ(placements[0].values[2], 4);
    EXPECT_EQ(placements[2].values[2], 0);
    EXPECT_FALSE(core.session.objects.pairingSource);
    EXPECT_EQ(core.session.objects.selectedPlacement, 2u);
    EXPECT_FALSE(core.session.gestures.dragging) << "pairing starts no drag";
    EXPECT_TRUE(titleEndsWith(core, "teleports paired"));
    EXPECT_EQ(core.document.undo.undoSteps.size(), 1u);
    undo(core);
    EXPECT_EQ(core.document.level.placements[0].values[2], 0);
}

TEST(ObjectEditing, APairingPressOnTheSourceOrANonTeleportIsAnOrdinarySelection) {
    // Column 5 is the source itself and column 15 a turret. Either press gives up the pairing and
    // then acts as usual, with a selection and a drag.
    for (const int column : {5, 15}) {
        test::TempDir dir;
        EditorCore core = objectsCore(dir, {{5, 5, teleport, {0, 0, 0}}, {15, 5, turret, {}}});
        core.session.objects.selectedPlacement = 0;
        startPairing(core);
        pressCell(core, column, 5);
        EXPECT_FALSE(core.session.objects.pairingSource) << column;
        EXPECT_EQ(core.session.objects.selectedPlacement, column == 5 ? 0u : 1u) << column;
        EXPECT_TRUE(core.session.gestures.dragging) << column;
        EXPECT_TRUE(core.document.undo.undoSteps.empty()) << column;
        EXPECT_TRUE(titleEndsWith(core, "ready")) << column;
    }
}

TEST(ObjectEditing, PairingEndsWithUndoRedoAndEscape) {
    test::TempDir dir;
    EditorCore core = objectsCore(dir, {{5, 5, teleport, {0, 0, 0}}, {25, 5, teleport, {1, 0, 1}}});
    core.session.objects.selectedPlacement = 0;
    stepProperty(core, 1);  // something to undo
    startPairing(core);
    undo(core);
    EXPECT_FALSE(core.session.objects.pairingSource);
    // Pairing starts from the selected placement, so a teleport is selected again before the next
    // attempt.
    core.session.objects.selectedPlacement = 0;
    startPairing(core);
    redo(core);
    EXPECT_FALSE(core.session.objects.pairingSource);
    startPairing(core);
    cancelPairing(core);
    EXPECT_FALSE(core.session.objects.pairingSource);
    EXPECT_TRUE(titleEndsWith(core, "teleport pairing cancelled"));
}

TEST(ObjectEditing, TheContextActionsNeedTheirKind) {
    test::TempDir dir;
    EditorCore core = objectsCore(dir, {{5, 5, gate, {}}, {9, 9, turret, {}}});
    core.session.objects.selectedPlacement = 0;
    // The second value of a gate is its link, 0 or 1. Each toggle is an undo step of its own, so
    // one undo brings back only the enabled state.
    toggleSelectedGateLink(core);
    EXPECT_EQ(core.document.level.placements[0].values[1], 1);
    EXPECT_TRUE(titleEndsWith(core, "linked gate enabled"));
    toggleSelectedGateLink(core);
    EXPECT_EQ(core.document.level.placements[0].values[1], 0);
    EXPECT_TRUE(titleEndsWith(core, "linked gate disabled"));
    EXPECT_EQ(core.document.undo.undoSteps.size(), 2u);
    undo(core);
    EXPECT_EQ(core.document.level.placements[0].values[1], 1);

    startPairing(core);  // a gate cannot pair
    EXPECT_FALSE(core.session.objects.pairingSource);
    core.session.objects.selectedPlacement = 1;
    toggleSelectedGateLink(core);  // nor a turret link
    EXPECT_EQ(core.document.level.placements[1], (Placement{9, 9, turret, {}}));
    // The one step left is the first toggle; the two refused actions added none.
    EXPECT_EQ(core.document.undo.undoSteps.size(), 1u);
}

}  // namespace
}  // namespace zam
