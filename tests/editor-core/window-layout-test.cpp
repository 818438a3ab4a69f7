/*
 * Checks where the toolbar buttons and sidebar rows lie, what they show and how far the sidebar
 * scrolls, all without a window. Each test fills an EditorCore by hand and asks the layout
 * functions about it. Sidebar tests go through sidebarList, which turns the mode, the scroll
 * offset and the level into rows with rectangles, and rowAt, which finds the row under a point in
 * that list. Because the list is a snapshot, the core has to be set up before it is built.
 */
#include <gtest/gtest.h>

#include "interface/settings-fields.hpp"
#include "interface/sidebar-rows.hpp"
#include "interface/toolbar.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

// The mode decides whether the GG tab is enabled, so the tests of GG rows and labels start from a
// Gg level.
EditorCore coreWithLevel(LevelMode mode) {
    EditorCore core;
    core.document.level = test::ggLevel(8, 6);
    core.document.level.config.mode = mode;
    return core;
}

TEST(ToolbarTest, HitRectanglesIncludeTheirLowerBoundsOnly) {
    struct Case {
        float x, y;
        std::optional<ToolbarButton> button;
    };
    // Terrain covers x from 10 up to but not including 90, and y from 10 up to but not including
    // 42. Objects begins at 96, so 90 and 93 fall in the gap and press nothing.
    const Case cases[] = {
        {10, 10, ToolbarButton::Terrain},
        {89.9f, 41.9f, ToolbarButton::Terrain},
        {90, 20, std::nullopt},
        {93, 20, std::nullopt},
        {96, 20, ToolbarButton::Objects},
        {10, 9.9f, std::nullopt},
        {10, 42, std::nullopt},
        {343, 20, ToolbarButton::GG},
        {350, 20, std::nullopt},
        {360, 20, ToolbarButton::Undo},
        {890, 20, ToolbarButton::StepMinus},
        {1054, 20, std::nullopt},
        {1198, 20, ToolbarButton::Context},
        {1271.9f, 20, ToolbarButton::Context},
        {1272, 20, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(toolbarButtonAt(c.x, c.y), c.button) << c.x << "," << c.y;
}

TEST(ToolbarTest, StepAndContextLabelsFollowModeAndRow) {
    struct Case {
        EditorMode mode;
        int ruleRow;
        std::size_t ggRow;
        const char* minus;
        const char* plus;
        const char* context;
    };
    // In Rules the row decides the pair of labels: rows 0 and 1 hold text to edit, row 2 a picture
    // to choose or clear, row 3 a value to step. In GG, row 6 is the number of sign records and
    // row 7 the first sign line, where stepping gives way to editing.
    const Case cases[] = {
        {EditorMode::Terrain, 0, 0, "Opacity -", "Opacity +", "Check"},
        {EditorMode::Objects, 0, 0, "Value -", "Value +", "Check"},
        {EditorMode::Rules, 0, 0, "Edit", "Edit", "Check"},
        {EditorMode::Rules, 1, 0, "Edit", "Edit", "Check"},
        {EditorMode::Rules, 2, 0, "Clear", "Choose", "Check"},
        {EditorMode::Rules, 3, 0, "Value -", "Value +", "Check"},
        {EditorMode::GG, 0, 6, "Value -", "Value +", "Preview"},
        {EditorMode::GG, 0, 7, "Edit", "Edit", "Preview"},
    };
    EditorCore core = coreWithLevel(LevelMode::Gg);
    for (const Case& c : cases) {
        core.session.editorMode = c.mode;
        core.session.cursor.ruleRow = c.ruleRow;
        core.session.cursor.ggRow = c.ggRow;
        EXPECT_EQ(buttonLabel(core, ToolbarButton::StepMinus), c.minus);
        EXPECT_EQ(buttonLabel(core, ToolbarButton::StepPlus), c.plus);
        EXPECT_EQ(buttonLabel(core, ToolbarButton::Context), c.context);
    }
}

TEST(ToolbarTest, ContextLabelNamesTheSelectedGateOrTeleportInObjectsMode) {
    EditorCore core = coreWithLevel(LevelMode::Normal);
    // The order matters, since the cases below select these placements by index: 0 is the gate, 1
    // the teleport and 2 the turret.
    core.document.level.placements = {{1, 1, static_cast<std::uint8_t>(PlacementKind::Gate), {}},
                                      {2, 2, static_cast<std::uint8_t>(PlacementKind::Teleport), {}},
                                      {3, 3, static_cast<std::uint8_t>(PlacementKind::Turret), {}}};
    core.session.editorMode = EditorMode::Objects;
    const std::pair<std::optional<std::size_t>, const char*> cases[] = {
        {0, "Linked"}, {1, "Pair"}, {2, "Check"}, {std::nullopt, "Check"}};
    for (const auto& [selected, label] : cases) {
        core.session.objects.selectedPlacement = selected;
        EXPECT_EQ(buttonLabel(core, ToolbarButton::Context), label);
    }
    // The gate stays selected, but outside Objects mode the selection must not change the label.
    core.session.objects.selectedPlacement = 0;
    core.session.editorMode = EditorMode::Terrain;
    EXPECT_EQ(buttonLabel(core, ToolbarButton::Context), "Check");
}

TEST(ToolbarTest, ActiveAndDisabledButtons) {
    EditorCore core = coreWithLevel(LevelMode::Normal);
    EXPECT_TRUE(buttonDisabled(core, ToolbarButton::GG));
    EXPECT_TRUE(buttonDisabled(core, ToolbarButton::Undo));
    EXPECT_TRUE(buttonDisabled(core, ToolbarButton::Redo));
    EXPECT_FALSE(buttonActive(core, ToolbarButton::Save));
    EXPECT_TRUE(buttonActive(core, ToolbarButton::Terrain));
    // An empty step is enough, as Undo is enabled by the presence of a step and not by its
    // content.
    core.document.undo.undoSteps.emplace_back();
    core.document.modified = true;
    core.session.showVisual = false;
    EXPECT_FALSE(buttonDisabled(core, ToolbarButton::Undo));
    // Save lights up while the document is modified; it has nothing to do with the undo steps.
    EXPECT_TRUE(buttonActive(core, ToolbarButton::Save));
    EXPECT_FALSE(buttonActive(core, ToolbarButton::Visual));
    EXPECT_FALSE(buttonDisabled(coreWithLevel(LevelMode::Gg), ToolbarButton::GG));
}

// The index of the row under a point in a mode's list scrolled by `scroll`, with `signs` sign records.
std::optional<std::size_t> rowIndexAt(EditorMode mode, float x, float y, float scroll, std::size_t signs = 3) {
    EditorCore core = coreWithLevel(LevelMode::Gg);
    // Each sign record adds two rows to the GG list, so the count has to be set before the list is
    // built.
    core.document.level.config.gg.signTexts.resize(signs);
    core.session.editorMode = mode;
    core.session.cursor.sidebarScroll = scroll;
    const auto row = rowAt(sidebarList(core), x, y);
    if (!row) return std::nullopt;
    return row->index;
}

TEST(SidebarRowsTest, TerrainRowsSpanTheColumnAndTheGapBelowEachRow) {
    const auto terrainRowAt = [](float x, float y, float scroll) {
        return rowIndexAt(EditorMode::Terrain, x, y, scroll);
    };
    // The column runs from x = 8 up to but not including 8 + 294 = 302.
    EXPECT_EQ(terrainRowAt(5, 70, 0), std::nullopt);
    EXPECT_EQ(terrainRowAt(305, 70, 0), std::nullopt);
    EXPECT_EQ(terrainRowAt(8, 66, 0), 0u);
    EXPECT_EQ(terrainRowAt(301.9f, 89.9f, 0), 0u);  // in the gap below row 0's 22 pixels
    EXPECT_EQ(terrainRowAt(100, 90, 0), 1u);
    EXPECT_EQ(terrainRowAt(100, 65.9f, 0), std::nullopt);
    // Rows are 24 pixels apart from y = 66, and there are 34 of them, so index 33 is the last.
    EXPECT_EQ(terrainRowAt(100, 66 + 24 * 33, 0), 33u);
    EXPECT_EQ(terrainRowAt(100, 66 + 24 * 34, 0), std::nullopt);
    EXPECT_EQ(terrainRowAt(100, 66, 330), 13u);  // 330 / 24 = 13.75
}

TEST(SidebarRowsTest, RuleRowsAreFortyPixelsApart) {
    // The last pixel of the last row: (40 * 15 + 39) / 40 rounds down to 15. One pixel lower the
    // list of 16 rows has ended.
    EXPECT_EQ(rowIndexAt(EditorMode::Rules, 100, 66 + 40 * 15 + 39, 0), 15u);
    EXPECT_EQ(rowIndexAt(EditorMode::Rules, 100, 66 + 40 * 16, 0), std::nullopt);
    EXPECT_EQ(rowIndexAt(EditorMode::Rules, 100, 66, 80), 2u);
}

TEST(SidebarRowsTest, GgRowsFollowTheHeaderAndDependOnTheSignCount) {
    const auto ggRowAt = [](float x, float y, float scroll) { return rowIndexAt(EditorMode::GG, x, y, scroll, 3); };
    // The header takes 46 pixels, which puts the first row at 66 + 46 = 112 when nothing is
    // scrolled.
    EXPECT_EQ(ggRowAt(100, 66, 0), std::nullopt);
    EXPECT_EQ(ggRowAt(100, 66 + 45.9f, 0), std::nullopt);
    EXPECT_EQ(ggRowAt(100, 66 + 46, 0), 0u);
    EXPECT_EQ(ggRowAt(100, 66, 46), 0u);  // scrolled past the header
    // Seven fixed rows and two for each of the 3 signs make 13, so 12 is the last index.
    EXPECT_EQ(ggRowAt(100, 112 + 48 * 12, 0), 12u);
    EXPECT_EQ(ggRowAt(100, 112 + 48 * 13, 0), std::nullopt);
    EXPECT_EQ(ggRowAt(5, 200, 0), std::nullopt);
}

// Drawing and pressing use the same rectangles: every drawn band is pressed as its own row, in every
// list, scrolled or not; and the lines below the rows stand where the lists end.
TEST(SidebarRowsTest, EachRowIsPressedWhereItIsDrawnAndTheHintsFollowTheRows) {
    struct Case {
        EditorMode mode;
        std::size_t rows;
        float lastHintY;  // unscrolled
        float contentHeight;
    };
    // The heights are the rows plus what stands around them: 34 * 24 + 20 = 836 for Terrain, 16 *
    // 40 + 30 = 670 for Rules. In Rules and GG the last line stands 8 pixels below the rows' end,
    // for example 66 + 640 + 8 = 714. A lastHintY of 0 means that no line position is checked.
    const Case cases[] = {
        {EditorMode::Terrain, 34, 0, 836},
        {EditorMode::Objects, 9, 602 + 14, 752},
        {EditorMode::Rules, 16, 714, 670},
        {EditorMode::GG, 39, 112 + 1880, 48 * 39 + 46 + 36},
    };
    for (const Case& c : cases) {
        for (const float scroll : {0.0f, 100.0f}) {
            EditorCore core = coreWithLevel(LevelMode::Gg);
            // Sixteen records give the GG list its 7 + 2 * 16 = 39 rows.
            core.document.level.config.gg.signTexts.resize(16);
            core.session.editorMode = c.mode;
            core.session.cursor.sidebarScroll = scroll;
            const SidebarList list = sidebarList(core);
            ASSERT_EQ(list.rows.size(), c.rows) << static_cast<int>(c.mode);
            EXPECT_FLOAT_EQ(list.contentHeight, c.contentHeight) << static_cast<int>(c.mode);
            if (c.lastHintY > 0) {
                EXPECT_FLOAT_EQ(list.lines.back().y, c.lastHintY - scroll);
            }
            for (const SidebarRow& row : list.rows) {
                EXPECT_EQ(row.rect.x, 8);
                EXPECT_EQ(row.rect.width, 294);
                EXPECT_LE(row.band, row.rect.height);
                // The band is the drawn part of the row, which may be shorter than the rectangle
                // that takes the press. Scrolled by 100, the first Terrain rows lie above y = 66
                // and are passed over below.
                const float middle = row.rect.y + row.band / 2;
                if (middle < 66) continue;  // under the toolbar's edge: shown but not pressed
                const auto pressed = rowAt(list, 150, middle);
                ASSERT_TRUE(pressed) << static_cast<int>(c.mode) << " row " << row.index;
                EXPECT_EQ(pressed->index, row.index);
            }
        }
    }
}

// The Rules and GG lists show each setting's label and whole value (drawing cuts it) on its row.
TEST(SidebarRowsTest, SettingRowsCarryLabelValueAndSelection) {
    EditorCore core = coreWithLevel(LevelMode::Gg);
    LevelConfig& config = core.document.level.config;
    config.maker = std::string(40, 'm');
    config.rules.civilians = 42;
    config.gg.theme = "the earth";
    config.gg.signTexts = {{"North", ""}};
    // The picture's path belongs to the project and not to the level's configuration; its row
    // shows the file name alone.
    core.document.project.parallaxPath = "/levels/sky/far.jpg";
    // Both cursors are set together, and each list must mark only its own: row 4 in Rules, row 8
    // in GG.
    core.session.cursor.ruleRow = 4;
    core.session.cursor.ggRow = 8;
    struct Case {
        EditorMode mode;
        std::size_t row;
        std::string label;
        std::string value;
        bool selected;
    };
    // A missing setting reads "(none)", while an empty sign line reads "(empty)". With one record,
    // rows 7 and 8 are its two lines.
    const Case cases[] = {
        {EditorMode::Rules, 0, "Maker", std::string(40, 'm'), false},
        {EditorMode::Rules, 1, "Email", "(none)", false},
        {EditorMode::Rules, 2, "Parallax image", "far.jpg", false},
        {EditorMode::Rules, 4, "Civilians", "42", true},
        {EditorMode::GG, 0, "Theme", "the earth", false},
        {EditorMode::GG, 6, "Sign records", "1", false},
        {EditorMode::GG, 7, "Sign 1 line 1", "North", false},
        {EditorMode::GG, 8, "Sign 1 line 2", "(empty)", true},
    };
    for (const Case& c : cases) {
        core.session.editorMode = c.mode;
        const SidebarList list = sidebarList(core);
        ASSERT_LT(c.row, list.rows.size());
        const SidebarRow& row = list.rows[c.row];
        EXPECT_EQ(row.kind, RowKind::Setting);
        EXPECT_EQ(row.label, c.label);
        EXPECT_EQ(row.value, c.value) << c.label;
        EXPECT_EQ(row.selected, c.selected) << c.label;
    }
}

TEST(SidebarRowsTest, ScrollingStaysWithinTheContent) {
    // A 600-pixel window shows 506 pixels of list: the Terrain list scrolls at most 836 - 506.
    EXPECT_FLOAT_EQ(scrolledSidebar(0, -1, 836, 600), 56);
    // One wheel step moves 56 pixels and a negative wheel scrolls down, so 300 + 56 = 356 is cut
    // to the limit of 330.
    EXPECT_FLOAT_EQ(scrolledSidebar(300, -1, 836, 600), 330);
    EXPECT_FLOAT_EQ(scrolledSidebar(56, 2, 836, 600), 0);
    EXPECT_FLOAT_EQ(scrolledSidebar(0, -0.5f, 836, 600), 28);
    EXPECT_FLOAT_EQ(scrolledSidebar(0, -3, 400, 600), 0);  // content shorter than the room

    EditorCore core = coreWithLevel(LevelMode::Gg);
    core.session.editorMode = EditorMode::GG;
    core.document.level.config.gg.signTexts.resize(16);
    // The content height below rests on this count: 39 rows of 48 pixels, the 46 of the header and
    // 36 more.
    EXPECT_EQ(ggRowCount(16), 39u);
    EXPECT_FLOAT_EQ(sidebarList(core).contentHeight, 48 * 39 + 46 + 36);
    core.session.editorMode = EditorMode::Rules;
    EXPECT_FLOAT_EQ(sidebarList(core).contentHeight, 670);
}

}  // namespace
}  // namespace zam
