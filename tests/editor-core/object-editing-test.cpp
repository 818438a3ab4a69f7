#include "object-editing.hpp"

#include <gtest/gtest.h>

#include "document-operations.hpp"
#include "editor-fixture.hpp"
#include "session-commands.hpp"

namespace zam {
namespace {

using test::screenOf;
using test::tallOutput;

constexpr auto startingPlace = static_cast<std::uint8_t>(PlacementKind::StartingPlace);
constexpr auto teleport = static_cast<std::uint8_t>(PlacementKind::Teleport);

EditorCore coreWithTwoPlacements(const test::TempDir& dir) {
    EditorCore core = test::openGgCore(dir, 40, 30);
    core.document.level.placements = {{5, 5, startingPlace, {}}, {9, 9, teleport, {1}}};
    core.document.undo.saved = takeSnapshot(core.document);
    core.session.editorMode = EditorMode::Objects;
    core.session.objects.selectedPlacement = 0;
    return core;
}

TEST(ObjectEditing, ADragIsOneUndoStepHoweverFarItGoesAndTheNextDragIsAnother) {
    test::TempDir dir;
    EditorCore core = coreWithTwoPlacements(dir);
    core.session.gestures.dragging = true;
    const auto [x0, y0] = screenOf(core, 5, 5);
    dragSelectedPlacement(core, x0, y0, tallOutput);  // the press's own cell: no move, no undo step
    EXPECT_TRUE(core.document.undo.undoStack.empty());
    EXPECT_FALSE(core.document.modified);
    for (int column = 6; column <= 15; ++column) {
        const auto [x, y] = screenOf(core, column, 7);
        dragSelectedPlacement(core, x, y, tallOutput);
    }
    const auto [offX, offY] = screenOf(core, 60, 7);
    dragSelectedPlacement(core, offX, offY, tallOutput);  // off the level: stays where it was
    EXPECT_EQ(core.document.level.placements[0].x, 15);
    EXPECT_EQ(core.document.level.placements[0].y, 7);
    EXPECT_EQ(core.document.undo.undoStack.size(), 1u);
    EXPECT_TRUE(core.document.modified);
    EXPECT_TRUE(core.title.ends_with(" - modified"));

    endLeftGesture(core);
    EXPECT_FALSE(core.session.gestures.dragging);
    const auto [x, y] = screenOf(core, 20, 20);
    dragSelectedPlacement(core, x, y, tallOutput);
    EXPECT_EQ(core.document.undo.undoStack.size(), 2u);
    undo(core);
    EXPECT_EQ(core.document.level.placements[0].x, 15);
    undo(core);
    EXPECT_EQ(core.document.level.placements[0].x, 5);
    EXPECT_FALSE(core.document.modified);
}

TEST(ObjectEditing, DeletingRemovesTheSelectionAndAWaitingPairingInOneUndoStep) {
    test::TempDir dir;
    EditorCore core = coreWithTwoPlacements(dir);
    core.session.objects.pairingSource = 1;
    deleteSelectedPlacement(core);
    ASSERT_EQ(core.document.level.placements.size(), 1u);
    EXPECT_EQ(core.document.level.placements[0].kind, teleport);
    EXPECT_FALSE(core.session.objects.selectedPlacement);
    EXPECT_FALSE(core.session.objects.pairingSource);
    EXPECT_EQ(core.document.undo.undoStack.size(), 1u);
    EXPECT_TRUE(core.document.modified);

    // Without a selection, or with one past the end, nothing happens and no undo step is taken.
    for (const std::optional<std::size_t> selected : {std::optional<std::size_t>{}, std::optional<std::size_t>{4}}) {
        core.session.objects.selectedPlacement = selected;
        deleteSelectedPlacement(core);
        EXPECT_EQ(core.document.level.placements.size(), 1u);
        EXPECT_EQ(core.document.undo.undoStack.size(), 1u);
    }
    undo(core);
    EXPECT_EQ(core.document.level.placements.size(), 2u);
    EXPECT_FALSE(core.document.modified);
}

}  // namespace
}  // namespace zam
