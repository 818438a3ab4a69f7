/*
 * Steps single rows of the rule and GG settings and checks what each step leaves behind in the
 * editor core. A test opens a project in its own temporary directory, puts ruleRow or ggRow on a
 * row and steps it by +1 or -1. It then compares the returned effect with the document, the undo
 * history and, in places, the title or the text entry. The cursor must be set before stepRule or
 * stepGgSetting, since neither is told the row. Values that a test writes straight into the
 * document bypass the undo history, so the depths counted here come from the steps alone.
 */
#include <gtest/gtest.h>

#include "editing/document-operations.hpp"
#include "editing/settings-steps.hpp"
#include "editor-fixture.hpp"
#include "project-creation.hpp"

namespace zam {
namespace {

using Effect = SettingEffect;

std::size_t undoDepth(const EditorCore& core) { return core.document.undo.undoSteps.size(); }

// The separator is part of the match, so the status has to be the whole last piece of the title:
// "unmodified" would not pass for "modified".
bool titleEndsWith(const EditorCore& core, std::string_view status) {
    return core.title.ends_with(" - " + std::string(status));
}

// A normal project with a parallax picture, opened as the editor opens it.
EditorCore openWithParallax(const test::TempDir& dir) {
    test::writeFile(dir / "picture.jpg", test::encodeJpeg(16, 12));
    test::writeFile(dir / "far.jpg", test::encodeJpeg(8, 8, {200, 10, 10}));
    createNormalProject(dir / "cave.videvodo.json", dir / "picture.jpg", dir / "far.jpg");
    return openEditorCore(dir / "cave.videvodo.json");
}

TEST(RuleStepping, SteppingBackToTheSavedValueClearsTheModifiedFlag) {
    test::TempDir dir;
    EditorCore core = test::openNormalCore(dir, 16, 12);
    core.session.editorMode = EditorMode::Rules;
    core.session.cursor.ruleRow = 6;  // Water red
    // Taken before the first step as the value to come back to. The sum saved + 1 below is an int,
    // so the test needs a saved value under 255.
    const std::uint8_t saved = core.document.level.config.rules.waterRgb[0];

    EXPECT_EQ(stepRule(core, +1), Effect::ChangeConfig);
    EXPECT_EQ(core.document.level.config.rules.waterRgb[0], saved + 1);
    EXPECT_TRUE(core.document.modified);
    EXPECT_TRUE(titleEndsWith(core, "modified"));
    EXPECT_EQ(undoDepth(core), 1u);

    EXPECT_EQ(stepRule(core, -1), Effect::ChangeConfig);
    EXPECT_EQ(core.document.level.config.rules.waterRgb[0], saved);
    EXPECT_FALSE(core.document.modified);
    EXPECT_TRUE(titleEndsWith(core, "ready"));
    // The modified flag follows the comparison with the saved state, not the length of the
    // history: the value is back where it began, yet both steps stay undoable.
    EXPECT_EQ(undoDepth(core), 2u);
}

TEST(RuleStepping, AStepThatChangesNothingRecordsNoUndoPoint) {
    test::TempDir dir;
    EditorCore core = test::openNormalCore(dir, 16, 12);
    core.session.cursor.ruleRow = 4;  // Civilians
    // Zero is the lower end of this row, so a step of -1 has nowhere to go. Writing it directly
    // keeps the undo depth at 0 before the step.
    core.document.level.config.rules.civilians = 0;
    const std::string title = core.title;
    EXPECT_EQ(stepRule(core, -1), Effect::None);
    EXPECT_EQ(core.document.level.config.rules.civilians, 0);
    EXPECT_EQ(undoDepth(core), 0u);
    EXPECT_EQ(core.title, title);
}

TEST(RuleStepping, TheParallaxSwitchGivesBackTheSamePictureBytes) {
    test::TempDir dir;
    EditorCore core = openWithParallax(dir);
    // A copy, because the step empties the level's own bytes and the test still needs them to
    // compare with afterwards.
    const Bytes picture = core.document.level.parallaxJpeg;
    ASSERT_FALSE(picture.empty());
    ASSERT_TRUE(core.document.level.config.rules.parallax);
    core.session.cursor.ruleRow = 3;

    stepRule(core, +1);
    EXPECT_FALSE(core.document.level.config.rules.parallax);
    EXPECT_TRUE(core.document.level.parallaxJpeg.empty());
    // While the rule is off, the document keeps the picture here. Without this copy, switching on
    // again would have no bytes to put back into the level.
    EXPECT_EQ(bytesOf(core.document.parallaxCopy), picture);
    EXPECT_TRUE(core.document.modified);

    // Here +1 switched the rule off and -1 switches it on, so the sign of the step does not stand
    // for a state on this row.
    stepRule(core, -1);
    EXPECT_TRUE(core.document.level.config.rules.parallax);
    EXPECT_EQ(core.document.level.parallaxJpeg, picture);
    EXPECT_FALSE(core.document.modified);
}

TEST(RuleStepping, WithoutAnyPictureTheParallaxCannotBeSwitchedOn) {
    test::TempDir dir;
    EditorCore core = test::openNormalCore(dir, 16, 12);
    core.session.cursor.ruleRow = 3;
    // The refused switch must leave the rule off as well as record nothing, otherwise the level
    // would claim a parallax with no picture behind it.
    EXPECT_EQ(stepRule(core, +1), Effect::None);
    EXPECT_FALSE(core.document.level.config.rules.parallax);
    EXPECT_EQ(undoDepth(core), 0u);
}

TEST(RuleStepping, ClearingTheParallaxEmptiesPathPictureAndRuleAsOneUndoStep) {
    test::TempDir dir;
    EditorCore core = openWithParallax(dir);
    core.session.cursor.ruleRow = 2;
    // The level, the path and the kept copy are separate parts of the document. All are saved here
    // because one undo has to bring every one of them back.
    const CompiledLevel levelBefore = core.document.level;
    const std::filesystem::path parallaxPathBefore = core.document.project.parallaxPath;
    const Bytes parallaxCopyBefore = bytesOf(core.document.parallaxCopy);
    const std::string title = core.title;

    EXPECT_EQ(stepRule(core, -1), Effect::ClearParallax);
    EXPECT_TRUE(core.document.project.parallaxPath.empty());
    EXPECT_EQ(core.document.parallaxCopy, nullptr);
    EXPECT_TRUE(core.document.level.parallaxJpeg.empty());
    EXPECT_FALSE(core.document.level.config.rules.parallax);
    EXPECT_TRUE(core.document.modified);
    EXPECT_EQ(core.title, title) << "clearing leaves the title alone";
    EXPECT_EQ(undoDepth(core), 1u);

    // This second clear must not record an undo point. If it did, the undo below would only return
    // to the already cleared state and the comparisons with the earlier level would fail.
    EXPECT_EQ(stepRule(core, -1), Effect::None) << "nothing left to clear";
    ASSERT_TRUE(undo(core));
    EXPECT_EQ(core.document.level, levelBefore);
    EXPECT_EQ(core.document.project.parallaxPath, parallaxPathBefore);
    EXPECT_EQ(bytesOf(core.document.parallaxCopy), parallaxCopyBefore);
    EXPECT_FALSE(core.document.level.parallaxJpeg.empty());
}

TEST(RuleStepping, ChoosingAPictureIsLeftToTheWindowAndChangesNothing) {
    test::TempDir dir;
    EditorCore core = test::openNormalCore(dir, 16, 12);
    core.session.cursor.ruleRow = 2;
    // On this row the direction picks the action: +1 asks for a picture and -1 clears it. The step
    // only returns the request, so nothing is undoable yet.
    EXPECT_EQ(stepRule(core, +1), Effect::ChooseParallax);
    EXPECT_EQ(undoDepth(core), 0u);
    EXPECT_FALSE(core.document.modified);
}

TEST(RuleStepping, TextRowsOpenTheEntryOnTheCurrentText) {
    test::TempDir dir;
    EditorCore core = test::openNormalCore(dir, 16, 12);
    core.document.level.config.email = "ann@example.org";
    core.session.cursor.ruleRow = 1;
    // A text row has no next value, so the step returns a request for text entry and fills the
    // buffer. The document stays as it is, hence no undo point.
    EXPECT_EQ(stepRule(core, -1), Effect::BeginTextEntry);
    EXPECT_EQ(core.session.textEntry.kind, TextEntryKind::Email);
    EXPECT_EQ(core.session.textEntry.buffer, "ann@example.org");
    EXPECT_EQ(undoDepth(core), 0u);
}

TEST(GgStepping, ThemeCycleIsAnUndoableEdit) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 10, 10);
    core.session.editorMode = EditorMode::GG;
    // The list is set by hand so that the neighbours of the opened theme are known: from "the
    // earth" at position 1, +1 leads to "zeta" at position 2.
    core.ggThemes = {"alpha", "the earth", "zeta"};
    EXPECT_EQ(stepGgSetting(core, +1), Effect::ChangeConfig);
    EXPECT_EQ(core.document.level.config.gg.theme, "zeta");
    EXPECT_TRUE(core.document.modified);
    EXPECT_TRUE(core.session.ggPreviewStale);
    ASSERT_TRUE(undo(core));
    EXPECT_EQ(core.document.level.config.gg.theme, "the earth");
    EXPECT_FALSE(core.document.modified);
}

TEST(GgStepping, FewerSignRecordsMoveASelectionPastTheEndToTheLastRow) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 10, 10);
    core.document.level.config.gg.signTexts.resize(3);
    // Sign lines start at row 7 with two rows per record, so three records end at row 12 and two
    // end at row 10.
    core.session.cursor.ggRow = 12;  // sign 3, line 2
    // The step is planned for row 6, the number of sign records, while the selection stays on row
    // 12. stepGgSetting would step the selected row instead. The theme list can be empty because
    // this row does not use it.
    applySettingStep(core, planGgStep(6, -1, core.document.level.config, {}));
    EXPECT_EQ(core.document.level.config.gg.signTexts.size(), 2u);
    EXPECT_EQ(core.session.cursor.ggRow, 10u);

    core.session.cursor.ggRow = 6;
    // Going from two records to one leaves row 8 as the last, and row 6 lies before it, so the
    // selection needs no move.
    EXPECT_EQ(stepGgSetting(core, -1), Effect::ChangeConfig);
    EXPECT_EQ(core.session.cursor.ggRow, 6u) << "a selection still in the list stays";
}

TEST(GgStepping, SignLineRowsOpenTheEntryForTheirRecord) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 10, 10);
    core.document.level.config.gg.signTexts = {{"a", "b"}, {"North", "Exit"}};
    // Row 10 is three past the first sign line at row 7: 3 / 2 gives record 1, and the remainder 1
    // its second line, "Exit".
    core.session.cursor.ggRow = 10;
    EXPECT_EQ(stepGgSetting(core, +1), Effect::BeginTextEntry);
    EXPECT_EQ(core.session.textEntry.kind, TextEntryKind::SignSecondLine);
    EXPECT_EQ(core.session.textEntry.signIndex, 1u);
    EXPECT_EQ(core.session.textEntry.buffer, "Exit");
}

}  // namespace
}  // namespace zam
