#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "canvas/view-transform.hpp"
#include "document/editor-core.hpp"
#include "interface/settings-fields.hpp"

namespace zam {

// Lists start 14 pixels below the toolbar; their rows span x = 8 to 302.
inline constexpr float sidebarListTop = 66.0f;
inline constexpr float sidebarRowLeft = 8.0f;
inline constexpr float sidebarRowWidth = 294.0f;

// How a list stacks its rows, before scrolling: the first row's top, the distance between row tops,
// and the drawn band at the top of each row. A row's rectangle is the whole pitch, so a press in the
// gap below a row's band counts for that row.
struct RowStack {
    float top = sidebarListTop;
    float pitch = 0.0f;
    float band = 0.0f;
};

inline constexpr RowStack terrainRowStack{sidebarListTop, 24.0f, 22.0f};
inline constexpr RowStack objectToolRowStack{sidebarListTop, 58.0f, 50.0f};
inline constexpr RowStack ruleRowStack{sidebarListTop, 40.0f, 35.0f};
inline constexpr float ggListHeader = 46.0f;  // the two heading lines above the GG rows
inline constexpr RowStack ggRowStack{sidebarListTop + ggListHeader, 48.0f, 42.0f};

// The Objects list keeps room for the hints and the selected placement's property rows below the
// palette, whatever is shown there.
inline constexpr float objectListContentHeight = 752.0f;

// Which table a row comes from: the attribute palette, the object palette, the selected placement's
// property slots, or the settings rows of the Rules and GG lists.
enum class RowKind : std::uint8_t { Attribute, ObjectTool, Property, Setting };

// One row as it stands in the sidebar now (scroll applied).
struct SidebarRow {
    RowKind kind = RowKind::Attribute;
    SettingKind setting = SettingKind::Number;  // what minus and plus do on a Setting row
    std::size_t index = 0;  // in its table: palette index, object tool, property slot, Rules or GG row
    ScreenRect rect;        // where the row is pressed and drawn
    float band = 0.0f;      // the drawn part at the rectangle's top (the selected background)
    bool selected = false;
    std::string label;
    std::string value;  // empty where the row shows none
};

enum class LineStyle : std::uint8_t { Heading, Hint, Emphasis };

// A line of text between or around the rows: a heading or a hint.
struct SidebarLine {
    float x = 0.0f;
    float y = 0.0f;
    std::string text;
    LineStyle style = LineStyle::Hint;
};

// What the sidebar shows for the current mode: drawing iterates it, presses ask it which row is under
// the pointer, and scrolling is limited by its content height.
struct SidebarList {
    std::vector<SidebarRow> rows;
    std::vector<SidebarLine> lines;
    float contentHeight = 0.0f;  // from the list's top, unscrolled
};

SidebarList terrainList(const EditorCore& core);
SidebarList objectList(const EditorCore& core);
SidebarList ruleList(const EditorCore& core);
SidebarList ggList(const EditorCore& core);

// The list of the current mode.
SidebarList sidebarList(const EditorCore& core);

// The row whose rectangle holds the point. Nothing above the list's top (y < 66) is pressed, even where
// a scrolled row still shows.
std::optional<SidebarRow> rowAt(const SidebarList& list, float x, float y);

// What minus and plus act on in Rules and GG mode; none in the other modes. Every GG row past the fixed
// ones is a sign line.
std::optional<SettingKind> selectedSettingKind(const EditorCore& core);

// The scroll after a wheel step of `amount` (its vertical part): 56 pixels a notch, within the content.
float scrolledSidebar(float scroll, float amount, float contentHeight, float outputHeight);

}  // namespace zam
