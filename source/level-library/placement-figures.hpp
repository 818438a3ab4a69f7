#pragma once

// How placements are drawn over a level, by the editor's canvas and by the level renderer alike.
#include <algorithm>

#include "level-model.hpp"

namespace zam {

inline constexpr Rgb markerColour{255, 40, 210};
inline constexpr Rgb selectedMarkerColour{255, 230, 60};

// The side of the square marker centred on a placement's point at a zoom: 3 pixels a cell, at least 4.
constexpr float markerSide(float zoom) { return std::max(3.0f * zoom, 4.0f); }

}  // namespace zam
