// The Objects sidebar: nine palette rows, then the selected placement's shown property rows, pressed
// where they are drawn.
#include <gtest/gtest.h>

#include "interface/sidebar-rows.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

constexpr auto turret = static_cast<std::uint8_t>(PlacementKind::Turret);
constexpr auto gate = static_cast<std::uint8_t>(PlacementKind::Gate);
constexpr auto object = static_cast<std::uint8_t>(PlacementKind::Object);

// Builds a core in Objects mode. A given placement becomes the level's only one and is selected at
// index 0; without one, the level's placements and the selection stay as they were set up.
EditorCore objectsCore(std::optional<Placement> selected, float scroll = 0) {
    EditorCore core;
    core.document.level = test::ggLevel(8, 6);
    core.session.editorMode = EditorMode::Objects;
    core.session.cursor.sidebarScroll = scroll;
    if (selected) {
        core.document.level.placements = {*selected};
        core.session.objects.selectedPlacement = 0;
    }
    return core;
}

// The parts of a sidebar row these tests compare, gathered so that a whole list can be checked
// with one comparison.
struct ShownRow {
    RowKind kind;
    std::size_t index;
    float top;
    std::string label;
    bool operator==(const ShownRow&) const = default;
};

// Lets a failed comparison print the rows in readable form. It has to stay in the namespace of
// ShownRow for googletest to find it.
std::ostream& operator<<(std::ostream& out, const ShownRow& row) {
    return out << static_cast<int>(row.kind) << " " << row.index << " at " << row.top << " \"" << row.label << "\"";
}

// Leaves out the palette rows and keeps the order of the list, so a wrong order of properties
// fails as well.
std::vector<ShownRow> propertyRows(const SidebarList& list) {
    std::vector<ShownRow> rows;
    for (const SidebarRow& row : list.rows)
        if (row.kind == RowKind::Property) rows.push_back({row.kind, row.index, row.rect.y, row.label});
    return rows;
}

// Rows are 24 pixels apart from 668 on, and a hidden property leaves no gap. Labels count from 1
// where values count from 0: the turret's team value 2 reads Team 3, and the mine's setting 9
// reads Style 10. A kind the editor does not know still gets one row with its raw value.
TEST(ObjectRows, ThePaletteAndTheShownPropertyRowsOfTheSelection) {
    struct Case {
        const char* name;
        std::optional<Placement> selected;
        std::vector<ShownRow> rows;
    };
    const Case cases[] = {
        {"nothing selected", std::nullopt, {}},
        {"turret",
         Placement{1, 1, turret, {0, 15, 2, 32}},
         {{RowKind::Property, 0, 668, "1 Style: Basic"},
          {RowKind::Property, 1, 692, "2 Armor: Indestructible"},
          {RowKind::Property, 2, 716, "3 Team: Team 3"},
          {RowKind::Property, 3, 740, "4 Direction: 348 degrees"}}},
        {"mine: the hidden rows take no place",
         Placement{1, 1, object, {2, 9}},
         {{RowKind::Property, 0, 668, "1 Object type: Mine"}, {RowKind::Property, 1, 692, "2 Setting: Style 10"}}},
        {"flame generator: slot 0 only",
         Placement{1, 1, object, {1}},
         {{RowKind::Property, 0, 668, "1 Object type: Flame generator"}}},
        {"unknown kind", Placement{1, 1, 12, {77}}, {{RowKind::Property, 0, 668, "1 Unknown: 77"}}},
    };
    for (const Case& c : cases) {
        const SidebarList list = sidebarList(objectsCore(c.selected));
        // An assertion that stops the test, since the loop below indexes the first nine rows.
        ASSERT_GE(list.rows.size(), 9u) << c.name;
        for (std::size_t i = 0; i < 9; ++i) {
            EXPECT_EQ(list.rows[i].kind, RowKind::ObjectTool);
            // Palette rows are 58 high and start at 66, so the ninth ends at 66 + 9 x 58 = 588,
            // above the first hint at 602.
            EXPECT_EQ(list.rows[i].rect, (ScreenRect{8, 66 + 58.0f * static_cast<float>(i), 294, 58})) << i;
            EXPECT_EQ(list.rows[i].band, 50);
        }
        EXPECT_EQ(list.rows[8].label, "Teleport");
        EXPECT_EQ(propertyRows(list), c.rows) << c.name;
        // The height is the same for every selection, so selecting something does not change how
        // far the sidebar scrolls.
        EXPECT_EQ(list.contentHeight, 752) << c.name;

        // The lines: the two hints, then with a selection the heading and the keys' hint below the rows.
        std::vector<std::pair<float, std::string>> lines;
        for (const SidebarLine& line : list.lines) lines.emplace_back(line.y, line.text);
        std::vector<std::pair<float, std::string>> expected{{602, "CLICK: ADD / SELECT"},
                                                            {616, "DRAG: MOVE   DEL: DELETE"}};
        if (c.selected) {
            expected.emplace_back(646, "SELECTED PROPERTIES");
            // The hint moves with the number of rows: with the turret's four it stands at 676 + 96
            // = 772, with the flame generator's one at 700.
            expected.emplace_back(676 + 24.0f * static_cast<float>(c.rows.size()), "CLICK/1-5 SELECT, +/- CHANGE");
        }
        EXPECT_EQ(lines, expected) << c.name;
    }
}

// Rows include their top and left edges but not their bottom and right ones. The left edge is 8
// and the right 8 + 294 = 302, so 7.9 and 302 both miss. The fifth property row ends at 668 + 5 x
// 24 = 788, where a press finds nothing.
TEST(ObjectRows, PressesFindThePaletteRowOrTheShownPropertyRow) {
    struct Case {
        float x, y, scroll;
        std::optional<std::pair<RowKind, std::size_t>> row;
    };
    const Placement mirroredGate{1, 1, gate, {0, 0, 0, 1, 1}};  // all five rows shown
    const Placement smoke{1, 1, object, {0}};                   // slots 0 to 3
    const Case cases[] = {
        {100, 66, 0, std::pair{RowKind::ObjectTool, 0}},
        {100, 66 + 58 * 8 + 57.9f, 0, std::pair{RowKind::ObjectTool, 8}},
        {7.9f, 100, 0, std::nullopt},
        {302, 100, 0, std::nullopt},
        {100, 600, 0, std::nullopt},  // between the palette and the properties
        {100, 668, 0, std::pair{RowKind::Property, 0}},
        {100, 668 + 24 * 4 + 23.9f, 0, std::pair{RowKind::Property, 4}},
        {100, 668 + 24 * 5, 0, std::nullopt},
        {100, 668, 100, std::pair{RowKind::Property, 4}},  // scrolled: row 4 is at 668 + 96 - 100
        {100, 66, 58 * 3, std::pair{RowKind::ObjectTool, 3}},
    };
    for (const Case& c : cases) {
        // The scroll goes in through the core and rowAt gets no separate offset, so presses are
        // given in window coordinates. Scrolled by 3 x 58, a press at 66 therefore finds tool 3.
        const auto row = rowAt(sidebarList(objectsCore(mirroredGate, c.scroll)), c.x, c.y);
        // Reduced to kind and index, because a row's label and rectangle are not part of this
        // check.
        const auto found = row ? std::optional{std::pair{row->kind, row->index}} : std::nullopt;
        EXPECT_EQ(found, c.row) << c.x << ", " << c.y << " scrolled " << c.scroll;
    }
    // The k-th shown row is the k-th slot counted among the shown ones.
    const auto row = rowAt(sidebarList(objectsCore(Placement{1, 1, object, {2}})), 100, 692);
    // Stops here when no row was found, since the next line dereferences the result.
    ASSERT_TRUE(row);
    EXPECT_EQ(row->index, 1u);
    // The mine shows two rows, which end at 668 + 48 = 716, so the next press falls below them.
    // The smoke object's fourth row begins at 668 + 72 = 740.
    EXPECT_FALSE(rowAt(sidebarList(objectsCore(Placement{1, 1, object, {2}})), 100, 716));
    EXPECT_TRUE(rowAt(sidebarList(objectsCore(smoke)), 100, 740));
}

// The tool and the property row are marked independently, one of each. Collecting every selected
// row also catches a mark on a row that should have none.
TEST(ObjectRows, TheSelectedToolAndPropertyRowAreMarked) {
    EditorCore core = objectsCore(Placement{1, 1, turret, {}});
    core.session.objects.objectTool = 7;
    core.session.objects.propertyRow = 2;
    std::vector<std::pair<RowKind, std::size_t>> selected;
    for (const SidebarRow& row : sidebarList(core).rows)
        if (row.selected) selected.emplace_back(row.kind, row.index);
    EXPECT_EQ(selected,
              (std::vector<std::pair<RowKind, std::size_t>>{{RowKind::ObjectTool, 7}, {RowKind::Property, 2}}));
    core.session.objects.propertyRow = 4;  // hidden for a turret: no row is marked
    std::size_t marked = 0;
    // Counts only marked property rows; the tool's mark is still there and must not disturb the
    // result.
    for (const SidebarRow& row : sidebarList(core).rows) marked += row.selected && row.kind == RowKind::Property;
    EXPECT_EQ(marked, 0u);
}

}  // namespace
}  // namespace zam
