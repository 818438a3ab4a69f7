/*
 * Maps a point in the sidebar to a row index and bounds the scroll. Each hit test rejects points
 * outside the row column, adds the scroll to the distance below the list top, divides by its
 * list's row pitch and refuses an index beyond the list. Nothing is stored here: the caller passes
 * the scroll in and gets the new one back.
 */
#include "sidebar-layout.hpp"

#include <algorithm>
#include <cmath>

#include "level-model.hpp"

namespace zam {

namespace {

constexpr float scrollPerNotch = 56.0f;

bool inRowColumn(float x, float y) {
    return x >= sidebarRowLeft && x < sidebarRowLeft + sidebarRowWidth && y >= sidebarListTop;
}

// Floor, not truncation, keeps a negative offset out of row 0: -5 / 24 gives -1, which the callers
// refuse.
long rowIndex(float offset, float pitch) {
    return static_cast<long>(std::floor(offset / pitch));
}

}  // namespace

std::size_t ggRowCount(std::size_t signCount) {
    return 7 + 2 * signCount;
}

std::optional<std::uint8_t> terrainRowAt(float x, float y, float scroll) {
    if (!inRowColumn(x, y)) return std::nullopt;
    const long row = rowIndex(y - sidebarListTop + scroll, terrainRowPitch);
    if (row < 0 || row >= static_cast<long>(attributePalette().size())) return std::nullopt;
    return static_cast<std::uint8_t>(row);
}

std::optional<int> ruleRowAt(float x, float y, float scroll) {
    if (!inRowColumn(x, y)) return std::nullopt;
    const long row = rowIndex(y - sidebarListTop + scroll, ruleRowPitch);
    if (row < 0 || row > 15) return std::nullopt;
    return static_cast<int>(row);
}

// The heading scrolls with the rows, so it is tested in content coordinates: at scroll 0 the first
// row starts at y = 66 + 46 = 112.
std::optional<std::size_t> ggRowAt(float x, float y, float scroll, std::size_t signCount) {
    if (!inRowColumn(x, y) || scroll + (y - sidebarListTop) < ggListHeader) return std::nullopt;
    const long row = rowIndex(y - sidebarListTop - ggListHeader + scroll, ggRowPitch);
    if (row < 0 || row >= static_cast<long>(ggRowCount(signCount))) return std::nullopt;
    return static_cast<std::size_t>(row);
}

float sidebarContentHeight(const EditorCore& core) {
    switch (core.session.editorMode) {
        case EditorMode::Terrain: return 836.0f;
        case EditorMode::Objects: return 752.0f;
        case EditorMode::Rules: return 670.0f;
        case EditorMode::GG: break;
    }
    const auto rows = static_cast<float>(ggRowCount(core.document.level.config.gg.signTexts.size()));
    return ggRowPitch * rows + 46.0f + 36.0f;
}

float scrolledSidebar(float scroll, float amount, float contentHeight, float outputHeight) {
    // Content 836 in an output 600 high gives 836 - (600 - 66 - 28) = 330; content that fits gives
    // 0, so it cannot scroll.
    const float largest = std::max(0.0f, contentHeight - (outputHeight - sidebarListTop - 28.0f));
    return std::clamp(scroll - scrollPerNotch * amount, 0.0f, largest);
}

}  // namespace zam
