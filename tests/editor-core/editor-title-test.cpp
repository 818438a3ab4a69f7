/*
 * Checks the title text, which joins the project file name, a selection label, the brush size and
 * a status with dashes. The title tests open a blank GG project in a temporary directory, change
 * session fields and compare the whole string. The other tests call the truncation and label
 * helpers directly with values at and past their limits.
 */
#include <gtest/gtest.h>

#include "editor-fixture.hpp"
#include "interface/editor-title.hpp"
#include "interface/settings-fields.hpp"
#include "interface/truncate-text.hpp"
#include "objects/object-palette.hpp"

namespace zam {
namespace {

TEST(EditorTitle, RightAfterOpeningItNamesTheProjectAndSaysReady) {
    test::TempDir dir;
    const EditorCore core = test::openGgCore(dir, 8, 6);
    EXPECT_EQ(core.title, "DAR Ozeva Razide - cave.videvodo.json - Normal land - brush 9 px - ready");
}

TEST(EditorTitle, TheSelectionLabelFollowsTheMode) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 8, 6);
    core.document.level.config.gg.signTexts.resize(2);
    struct Case {
        EditorMode mode;
        std::uint8_t attribute;
        std::size_t objectTool;
        int ruleRow;
        std::size_t ggRow;
        std::string label;
    };
    for (const Case& c :
         {Case{EditorMode::Terrain, 33, 0, 0, 0, "GG sign location"},
          Case{EditorMode::Terrain, 0, 0, 0, 0, "Transparent"}, Case{EditorMode::Objects, 1, 8, 0, 0, "Teleport"},
          Case{EditorMode::Objects, 1, 2, 0, 0, "Smoke generator"},
          Case{EditorMode::Rules, 1, 0, 15, 0, "Parallax aftertouch"},
          Case{EditorMode::Rules, 1, 0, 12, 0, "Collision damage x0.1"},
          Case{EditorMode::GG, 1, 0, 0, 5, "Random seed"}, Case{EditorMode::GG, 1, 0, 0, 7, "Sign 1 line 1"},
          Case{EditorMode::GG, 1, 0, 0, 10, "Sign 2 line 2"}}) {
        // All cases share one core, so each sets every field a label may depend on and nothing
        // carries over from the case before.
        core.session.editorMode = c.mode;
        core.session.selectedAttribute = c.attribute;
        core.session.objects.objectTool = c.objectTool;
        core.session.cursor.ruleRow = c.ruleRow;
        core.session.cursor.ggRow = c.ggRow;
        core.session.brushSize = 63;
        EXPECT_EQ(refreshTitle(core, "saved"),
                  "DAR Ozeva Razide - cave.videvodo.json - " + c.label + " - brush 63 px - saved");
        // refreshTitle has to store the text in the core as well as return it.
        EXPECT_EQ(core.title, composeTitle(core, "saved"));
    }
}

TEST(EditorTitle, NeutralStatusFollowsTheModifiedFlag) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 4, 4);
    EXPECT_EQ(neutralStatus(core), "ready");
    core.document.modified = true;
    EXPECT_EQ(neutralStatus(core), "modified");
}

TEST(TruncateText, CountsBytesAndEndsInThreeDots) {
    struct Case {
        std::string text;
        std::size_t n;
        std::string result;
    };
    // The limit includes the dots: 40 bytes cut to 34 keep 31. Up to a limit of 3 there is no room
    // for them, so the text is just cut. Bytes are counted, not characters, so a limit of 4 keeps
    // only the first byte of a two-byte é.
    for (const Case& c : {Case{"", 0, ""}, Case{"abc", 3, "abc"}, Case{"abcd", 3, "abc"}, Case{"abcd", 0, ""},
                          Case{"abcdef", 4, "a..."}, Case{std::string(40, 'm'), 34, std::string(31, 'm') + "..."},
                          Case{"h\xC3\xA9llo", 4, "h..."}, Case{"\xC3\xA9\xC3\xA9xyz", 5, "\xC3\xA9..."},
                          Case{"\xC3\xA9\xC3\xA9xyz", 4, "\xC3..."}}) {
        EXPECT_EQ(truncateText(c.text, c.n), c.result) << c.text << " " << c.n;
    }
}

TEST(SelectionLabels, OutOfRangeRowsHaveNoLabel) {
    EXPECT_EQ(objectToolName(9), "");
    EXPECT_EQ(ruleRowLabel(-1), "");
    EXPECT_EQ(ruleRowLabel(16), "");
    EXPECT_EQ(ggRowLabel(38), "Sign 16 line 2");
}

}  // namespace
}  // namespace zam
