/*
 * Builds the sidebar's content for the current mode as a fresh list of rows and text lines read
 * from the editor core. Rows are stacked by the mode's top and pitch, shifted by the one scroll
 * value the modes share, and filled from a palette or from the settings rows, so their rectangles
 * are already in screen coordinates. The press test searches such a list instead of repeating the
 * layout. Content height leaves the scroll out, because the scroll limit is computed from it.
 */
#include "interface/sidebar-rows.hpp"

#include <algorithm>

#include "attribute-palette.hpp"
#include "objects/object-palette.hpp"
#include "objects/placement-properties.hpp"

namespace zam {

namespace {

constexpr float scrollPerNotch = 56.0f;
// Below the last row: the Terrain list ends with a margin, the Rules and GG lists with a hint line
// and a margin.
constexpr float terrainListEnd = 20.0f;
constexpr float ruleListEnd = 30.0f;
constexpr float ggListEnd = 36.0f;
constexpr float hintGap = 8.0f;         // from the last Rules or GG row to its hint
constexpr float objectHintGap = 14.0f;  // from the last object palette row to the first hint
constexpr float lineHeight = 16.0f;
constexpr float hintLineHeight = 14.0f;
// Below the object hints: the selected placement's heading, its property rows and their hint.
constexpr float propertyHeadingGap = 44.0f;
constexpr float propertyRowsGap = 66.0f;
constexpr float propertyRowPitch = 24.0f;
constexpr float propertyHintGap = 8.0f;

float scrollOf(const EditorCore& core) { return core.session.cursor.sidebarScroll; }

// Appends `count` rows stacked by `stack` and scrolled by `scroll`; returns the bottom of the last one
// before scrolling.
template <typename Fill>
float stackRows(SidebarList& list, const RowStack& stack, float scroll, std::size_t count, Fill fill) {
    for (std::size_t index = 0; index < count; ++index) {
        SidebarRow row;
        // Set before `fill` runs, since the callbacks use the index to look up their table entry.
        row.index = index;
        // The third Rules row has index 2: unscrolled it starts at 66 + 40 x 2 = 146, and with a
        // scroll of 56 at 90.
        row.rect = {sidebarRowLeft, stack.top - scroll + stack.pitch * static_cast<float>(index), sidebarRowWidth,
                    stack.pitch};
        row.band = stack.band;
        fill(row);
        list.rows.push_back(std::move(row));
    }
    return stack.top + stack.pitch * static_cast<float>(count);
}

// For the 16 Rules rows the bottom is 66 + 40 x 16 = 706, so the height is 706 - 66 + 30 = 670.
float heightBelowTop(float bottom, float end) { return bottom - sidebarListTop + end; }

void settingRow(SidebarRow& row, const SettingRow& setting) {
    row.kind = RowKind::Setting;
    row.setting = setting.kind;
    row.label = setting.label;
    row.value = setting.valueText;
}

}  // namespace

SidebarList terrainList(const EditorCore& core) {
    SidebarList list;
    const float scroll = scrollOf(core);
    const float bottom = stackRows(list, terrainRowStack, scroll, paletteSize, [&](SidebarRow& row) {
        row.kind = RowKind::Attribute;
        row.label = std::string(attributePalette()[row.index].name);
        row.selected = row.index == core.session.selectedAttribute;
    });
    list.contentHeight = heightBelowTop(bottom, terrainListEnd);
    return list;
}

SidebarList objectList(const EditorCore& core) {
    SidebarList list;
    const float scroll = scrollOf(core);
    const float bottom = stackRows(list, objectToolRowStack, scroll, objectToolCount, [&](SidebarRow& row) {
        row.kind = RowKind::ObjectTool;
        row.label = std::string(objectToolName(row.index));
        row.selected = row.index == core.session.objects.objectTool;
    });
    // The scroll is taken off once here. The property heading, rows and key hint below are placed
    // relative to this value and must not subtract it again.
    const float hints = bottom + objectHintGap - scroll;
    list.lines.push_back({10, hints, std::string(objectsAddHint), LineStyle::Hint});
    list.lines.push_back({10, hints + hintLineHeight, std::string(objectsDragHint), LineStyle::Hint});
    // Set before the early return, so the scroll range is the same with and without a selected
    // placement.
    list.contentHeight = objectListContentHeight;

    const auto& placements = core.document.level.placements;
    const auto selected = core.session.objects.selectedPlacement;
    // An index past the last placement is treated like no selection, and the list ends after the
    // two hints.
    if (!selected || *selected >= placements.size()) return list;
    const Placement& placement = placements[*selected];
    list.lines.push_back({10, hints + propertyHeadingGap, std::string(selectedPropertiesHeading), LineStyle::Emphasis});
    // Only the shown slots get rows, so the j-th row is the j-th shown slot; the rows carry no background.
    const std::vector<int> slots = shownPropertySlots(placement);
    const float rowsTop = hints + propertyRowsGap;
    for (std::size_t j = 0; j < slots.size(); ++j) {
        SidebarRow row;
        row.kind = RowKind::Property;
        // The slot number, not the position j: if slots 0 and 2 are shown, the second row has
        // index 2 but is placed by j = 1. Selection below compares slot numbers too.
        row.index = static_cast<std::size_t>(slots[j]);
        row.rect = {sidebarRowLeft, rowsTop + propertyRowPitch * static_cast<float>(j), sidebarRowWidth,
                    propertyRowPitch};
        row.selected = slots[j] == core.session.objects.propertyRow;
        row.label = propertyRowText(placement, slots[j]);
        list.rows.push_back(std::move(row));
    }
    list.lines.push_back({10, rowsTop + propertyHintGap + propertyRowPitch * static_cast<float>(slots.size()),
                          std::string(propertyKeysHint), LineStyle::Hint});
    return list;
}

SidebarList ruleList(const EditorCore& core) {
    SidebarList list;
    const float scroll = scrollOf(core);
    const std::vector<SettingRow> settings = ruleRows(core.document.level.config, core.document.project.parallaxPath);
    const float bottom = stackRows(list, ruleRowStack, scroll, settings.size(), [&](SidebarRow& row) {
        settingRow(row, settings[row.index]);
        // The cursor is a signed int, so the index is cast to match; a negative cursor selects no
        // row.
        row.selected = static_cast<int>(row.index) == core.session.cursor.ruleRow;
    });
    list.lines.push_back({10, bottom + hintGap - scroll, "+/- OR UP/DOWN: CHANGE", LineStyle::Hint});
    list.contentHeight = heightBelowTop(bottom, ruleListEnd);
    return list;
}

SidebarList ggList(const EditorCore& core) {
    SidebarList list;
    const float scroll = scrollOf(core);
    list.lines.push_back({12, sidebarListTop - scroll, "RUNTIME PROCEDURAL TERRAIN", LineStyle::Heading});
    list.lines.push_back({12, sidebarListTop - scroll + lineHeight, "CANVAS = CONSTRAINT MAP", LineStyle::Hint});
    const std::vector<SettingRow> settings = ggRows(core.document.level.config);
    // The stack starts at 66 + 46 = 112, below the two heading lines. These scroll along with the
    // rows.
    const float bottom = stackRows(list, ggRowStack, scroll, settings.size(), [&](SidebarRow& row) {
        settingRow(row, settings[row.index]);
        row.selected = row.index == core.session.cursor.ggRow;
    });
    list.lines.push_back({10, bottom + hintGap - scroll, "CTRL+N: NEW THEME  P: PREVIEW", LineStyle::Hint});
    list.contentHeight = heightBelowTop(bottom, ggListEnd);
    return list;
}

SidebarList sidebarList(const EditorCore& core) {
    switch (core.session.editorMode) {
        case EditorMode::Terrain: return terrainList(core);
        case EditorMode::Objects: return objectList(core);
        case EditorMode::Rules: return ruleList(core);
        case EditorMode::GG: return ggList(core);
    }
    return {};
}

std::optional<SidebarRow> rowAt(const SidebarList& list, float x, float y) {
    // A scrolled row can reach above the list: with a scroll of 56 the first terrain row spans 10
    // to 34, and a press there must not select it.
    if (y < sidebarListTop) return std::nullopt;
    for (const SidebarRow& row : list.rows) {
        const ScreenRect& r = row.rect;
        // The right and bottom edges are excluded, so a point on the border of two stacked rows
        // belongs to the lower one only.
        if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return row;
    }
    return std::nullopt;
}

std::optional<SettingKind> selectedSettingKind(const EditorCore& core) {
    const SettingsCursor& cursor = core.session.cursor;
    const EditorDocument& document = core.document;
    switch (core.session.editorMode) {
        case EditorMode::Rules:
            // Checked before the cursor is used as an index into the 16 rows built below.
            if (cursor.ruleRow < 0 || cursor.ruleRow >= ruleRowCount) return std::nullopt;
            return ruleRows(document.level.config, document.project.parallaxPath)[cursor.ruleRow].kind;
        case EditorMode::GG:
            // Answered without looking up the row, so the index below stays within the 7 fixed
            // rows that ggRows puts first, however many sign records exist.
            if (cursor.ggRow >= ggFixedRowCount) return SettingKind::SignLine;
            return ggRows(document.level.config)[cursor.ggRow].kind;
        case EditorMode::Terrain:
        case EditorMode::Objects: break;
    }
    return std::nullopt;
}

float scrolledSidebar(float scroll, float amount, float contentHeight, float outputHeight) {
    // The visible part is the output height less the list's top and the status bar. Content of 670
    // in a visible 500 can scroll by 170; content that fits gives 0, which also keeps clamp's
    // upper bound from falling below its lower one.
    const float largest = std::max(0.0f, contentHeight - (outputHeight - sidebarListTop - statusBarHeight));
    // A positive amount moves towards the top. With a limit of 170, a scroll of 150 and an amount
    // of -1 give 206, cut to 170.
    return std::clamp(scroll - scrollPerNotch * amount, 0.0f, largest);
}

}  // namespace zam
