#pragma once

#include <cstddef>
#include <optional>

#include "editor-core.hpp"

namespace zam {

// Rows start 14 pixels below the toolbar and span x = 8 to 302; a press in the gap below a row's
// rectangle counts for that row.
inline constexpr float sidebarListTop = 66.0f;
inline constexpr float sidebarRowLeft = 8.0f;
inline constexpr float sidebarRowWidth = 294.0f;
inline constexpr float terrainRowPitch = 24.0f;
inline constexpr float objectRowPitch = 58.0f;
inline constexpr float ruleRowPitch = 40.0f;
inline constexpr float ggRowPitch = 48.0f;
inline constexpr float ggListHeader = 46.0f;  // the two heading lines above the GG rows

// Rows of the GG list: seven settings and two lines per sign.
std::size_t ggRowCount(std::size_t signCount);

std::optional<std::uint8_t> terrainRowAt(float x, float y, float scroll);
std::optional<int> ruleRowAt(float x, float y, float scroll);
std::optional<std::size_t> ggRowAt(float x, float y, float scroll, std::size_t signCount);

// Height of the current mode's list, for the scroll limit.
float sidebarContentHeight(const EditorCore& core);

// The scroll after a wheel step of `amount` (its vertical part): 56 pixels a notch, within the content.
float scrolledSidebar(float scroll, float amount, float contentHeight, float outputHeight);

}  // namespace zam
