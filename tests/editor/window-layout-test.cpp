/*
 * Checks how the editor turns pointer positions into toolbar buttons and sidebar rows, and how its
 * state decides what the toolbar shows. Everything runs on plain coordinates and an EditorCore
 * built in memory, with no window or renderer. Row lookups take the pointer position and the
 * current scroll offset, so the scroll limits tested last decide which rows can be brought into
 * reach. The expected numbers pin the layout: a change to a row height, a header or a button's
 * width has to be matched here.
 */
#include <gtest/gtest.h>

#include "sidebar-layout.hpp"
#include "test-support.hpp"
#include "toolbar.hpp"

namespace zam {
namespace {

EditorCore coreWithLevel(LevelMode mode) {
    EditorCore core;
    // The level is assigned first because it brings its own config; a mode set earlier would be
    // overwritten.
    core.document.level = test::ggLevel(8, 6);
    core.document.level.config.mode = mode;
    return core;
}

TEST(ToolbarTest, HitRectanglesIncludeTheirLowerBoundsOnly) {
    struct Case {
        float x, y;
        std::optional<ToolbarButton> button;
    };
    // Terrain covers x from 10 up to but not including 90, and y from 10 up to 42: (89.9, 41.9)
    // hits it, while x = 90 or y = 42 misses. The points at x = 90 and 93 lie in the gap before
    // Objects, which belongs to neither button.
    const Case cases[] = {
        {10, 10, ToolbarButton::Terrain},    {89.9f, 41.9f, ToolbarButton::Terrain}, {90, 20, std::nullopt},
        {93, 20, std::nullopt},              {96, 20, ToolbarButton::Objects},       {10, 9.9f, std::nullopt},
        {10, 42, std::nullopt},              {343, 20, ToolbarButton::GG},           {350, 20, std::nullopt},
        {360, 20, ToolbarButton::Undo},      {890, 20, ToolbarButton::StepMinus},    {1054, 20, std::nullopt},
        {1198, 20, ToolbarButton::Context},  {1271.9f, 20, ToolbarButton::Context},  {1272, 20, std::nullopt},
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
    // The level is a GG level in every case, yet Check gives way to Preview only in the GG editor
    // mode: the label follows the session's mode, not the level's. In Rules and GG the selected
    // row also decides the step labels.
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
        core.session.ruleRow = c.ruleRow;
        core.session.ggRow = c.ggRow;
        EXPECT_EQ(buttonLabel(core, ToolbarButton::StepMinus), c.minus);
        EXPECT_EQ(buttonLabel(core, ToolbarButton::StepPlus), c.plus);
        EXPECT_EQ(buttonLabel(core, ToolbarButton::Context), c.context);
    }
}

TEST(ToolbarTest, ContextLabelNamesTheSelectedGateOrTeleportInObjectsMode) {
    EditorCore core = coreWithLevel(LevelMode::Normal);
    core.document.level.placements = {{1, 1, static_cast<std::uint8_t>(PlacementKind::Gate), {}},
                                      {2, 2, static_cast<std::uint8_t>(PlacementKind::Teleport), {}},
                                      {3, 3, static_cast<std::uint8_t>(PlacementKind::Turret), {}}};
    core.session.editorMode = EditorMode::Objects;
    // The selection is an index into the placements above. A turret, or no selection, falls back
    // to Check.
    const std::pair<std::optional<std::size_t>, const char*> cases[] = {
        {0, "Linked"}, {1, "Pair"}, {2, "Check"}, {std::nullopt, "Check"}};
    for (const auto& [selected, label] : cases) {
        core.session.selectedPlacement = selected;
        EXPECT_EQ(buttonLabel(core, ToolbarButton::Context), label);
    }
    // The gate stays selected while the mode changes, which shows that a selection alone does not
    // alter the label.
    core.session.selectedPlacement = 0;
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
    // One empty entry is enough to enable Undo; Save lights up from the modified flag, set
    // separately below.
    core.document.undo.undoStack.emplace_back();
    core.document.modified = true;
    core.session.showVisual = false;
    EXPECT_FALSE(buttonDisabled(core, ToolbarButton::Undo));
    EXPECT_TRUE(buttonActive(core, ToolbarButton::Save));
    EXPECT_FALSE(buttonActive(core, ToolbarButton::Visual));
    EXPECT_FALSE(buttonDisabled(coreWithLevel(LevelMode::Gg), ToolbarButton::GG));
}

// A row is the whole part of (y - 66 + scroll) / 24, for 34 rows. At y = 89.9 that is 23.9 / 24,
// still row 0; y = 90 gives row 1. Row 34 does not exist, so a point there gives no row rather
// than the last one.
TEST(SidebarLayoutTest, TerrainRowsSpanTheColumnAndTheGapBelowEachRow) {
    EXPECT_EQ(terrainRowAt(5, 70, 0), std::nullopt);
    EXPECT_EQ(terrainRowAt(305, 70, 0), std::nullopt);
    EXPECT_EQ(terrainRowAt(8, 66, 0), 0);
    EXPECT_EQ(terrainRowAt(301.9f, 89.9f, 0), 0);  // in the gap below row 0's 22 pixels
    EXPECT_EQ(terrainRowAt(100, 90, 0), 1);
    EXPECT_EQ(terrainRowAt(100, 65.9f, 0), std::nullopt);
    EXPECT_EQ(terrainRowAt(100, 66 + 24 * 33, 0), 33);
    EXPECT_EQ(terrainRowAt(100, 66 + 24 * 34, 0), std::nullopt);
    EXPECT_EQ(terrainRowAt(100, 66, 330), 13);  // 330 / 24 = 13.75
}

TEST(SidebarLayoutTest, RuleRowsAreFortyPixelsApart) {
    // The last of 16 rows ends just before y = 706: 705 still gives row 15.
    EXPECT_EQ(ruleRowAt(100, 66 + 40 * 15 + 39, 0), 15);
    EXPECT_EQ(ruleRowAt(100, 66 + 40 * 16, 0), std::nullopt);
    EXPECT_EQ(ruleRowAt(100, 66, 80), 2);
}

// The 46-pixel header moves row 0 down to y = 112, and rows follow every 48 pixels. Three signs
// give 13 rows, so row 12 is the last; the header itself gives no row.
TEST(SidebarLayoutTest, GgRowsFollowTheHeaderAndDependOnTheSignCount) {
    EXPECT_EQ(ggRowAt(100, 66, 0, 3), std::nullopt);
    EXPECT_EQ(ggRowAt(100, 66 + 45.9f, 0, 3), std::nullopt);
    EXPECT_EQ(ggRowAt(100, 66 + 46, 0, 3), 0u);
    EXPECT_EQ(ggRowAt(100, 66, 46, 3), 0u);  // scrolled past the header
    EXPECT_EQ(ggRowAt(100, 112 + 48 * 12, 0, 3), 12u);
    EXPECT_EQ(ggRowAt(100, 112 + 48 * 13, 0, 3), std::nullopt);
    EXPECT_EQ(ggRowAt(5, 200, 0, 3), std::nullopt);
}

// A wheel step moves the list 56 pixels, and a negative step scrolls down. From 300 one step would
// reach 356 but stops at 330; from 56 two steps up would reach -56 but stop at 0.
TEST(SidebarLayoutTest, ScrollingStaysWithinTheContent) {
    // A 600-pixel window shows 506 pixels of list: the Terrain list scrolls at most 836 - 506.
    EXPECT_FLOAT_EQ(scrolledSidebar(0, -1, 836, 600), 56);
    EXPECT_FLOAT_EQ(scrolledSidebar(300, -1, 836, 600), 330);
    EXPECT_FLOAT_EQ(scrolledSidebar(56, 2, 836, 600), 0);
    EXPECT_FLOAT_EQ(scrolledSidebar(0, -0.5f, 836, 600), 28);
    EXPECT_FLOAT_EQ(scrolledSidebar(0, -3, 400, 600), 0);  // content shorter than the room

    EditorCore core = coreWithLevel(LevelMode::Gg);
    core.session.editorMode = EditorMode::GG;
    // The sign count sets the row count, 39 for 16 signs, so the GG height is 39 * 48 + 46 + 36 =
    // 1954. Changing only the mode then switches the same core to the Rules height.
    core.document.level.config.gg.signTexts.resize(16);
    EXPECT_EQ(ggRowCount(16), 39u);
    EXPECT_FLOAT_EQ(sidebarContentHeight(core), 48 * 39 + 46 + 36);
    core.session.editorMode = EditorMode::Rules;
    EXPECT_FLOAT_EQ(sidebarContentHeight(core), 670);
}

}  // namespace
}  // namespace zam
