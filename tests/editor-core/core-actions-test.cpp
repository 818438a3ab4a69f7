/*
 * Checks which actions the editor core carries out without the window. performCoreAction returns
 * true for an action it has dealt with and false for one its caller must perform, and in the
 * second case the session and the title have to stay as they were. Fill and replace report the
 * number of changed cells in the title.
 */
#include "editing/core-actions.hpp"

#include <gtest/gtest.h>

#include "editor-fixture.hpp"

namespace zam {
namespace {

using test::tallOutput;

// What needs a box, a dialog, the runtime or the window's size is left to the window, untouched.
TEST(CoreActions, LeavesTheWindowsActionsToTheWindowAndChangesNothing) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 40, 30);
    // An open entry with typed text is set up so that an action which cancelled or committed it
    // here would be noticed.
    core.session.textEntry.kind = TextEntryKind::Maker;
    core.session.textEntry.buffer = "typed";
    const std::string title = core.title;
    for (const WindowActionKind kind :
         {WindowActionKind::CancelTextEntryThenClose, WindowActionKind::RequestClose, WindowActionKind::Export,
          WindowActionKind::Check, WindowActionKind::FitView, WindowActionKind::StepRule,
          WindowActionKind::CommitTextEntry, WindowActionKind::Preview}) {
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_FALSE(performCoreAction(core, windowAction(kind, 1), tallOutput));
        EXPECT_EQ(core.session.textEntry.kind, TextEntryKind::Maker);
        EXPECT_EQ(core.session.textEntry.buffer, "typed");
        EXPECT_TRUE(core.session.running);
        EXPECT_EQ(core.title, title);
    }
}

TEST(CoreActions, PerformsTheRestThemselves) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 40, 30);
    // An action of kind None counts as performed, so nothing is left for the caller.
    EXPECT_TRUE(performCoreAction(core, plainAction(ActionKind::None), tallOutput));
    EXPECT_TRUE(performCoreAction(core, plainAction(ActionKind::ToggleVisual), tallOutput));
    EXPECT_FALSE(core.session.showVisual);
    EXPECT_TRUE(performCoreAction(core, stepAction(ActionKind::StepBrush, 1), tallOutput));
    EXPECT_EQ(core.session.brushSize, initialBrushSize + 2);
    EXPECT_TRUE(performCoreAction(core, modeAction(EditorMode::GG), tallOutput));
    EXPECT_EQ(core.session.editorMode, EditorMode::GG);
    core.session.selectedAttribute = 4;
    EXPECT_TRUE(performCoreAction(core, pointAction(ActionKind::FillRegion, 320.0f, 60.0f), tallOutput));
    // 40 * 30 = 1200: the fill reaches the whole map, so every cell holds 4 and the replacement
    // below finds the same number of cells.
    EXPECT_TRUE(core.title.ends_with(" - filled 1200 cells")) << core.title;
    core.session.selectedAttribute = 0;
    EXPECT_TRUE(performCoreAction(core, pointAction(ActionKind::ReplaceAttribute, 320.0f, 60.0f), tallOutput));
    EXPECT_TRUE(core.title.ends_with(" - replaced 1200 cells")) << core.title;
}

}  // namespace
}  // namespace zam
