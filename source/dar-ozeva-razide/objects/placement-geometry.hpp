#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "canvas/view-transform.hpp"
#include "level-model.hpp"

namespace zam {

// The placement whose point (the top-left corner of its cell on screen) lies within
// max(4 x zoom, 7) pixels of (x, y) in both directions; the last in the list wins, as it is drawn last.
std::optional<std::size_t> hitTestPlacement(const std::vector<Placement>& placements, const ViewTransform& view,
                                            float x, float y);

// A square about the point that holds the marker and a sprite of width x height pixels in any quarter
// turn: what a placement may cover on the canvas.
ScreenRect placementBounds(ScreenPoint point, float zoom, float width, float height);

// Whether two rectangles share any area.
bool overlaps(const ScreenRect& a, const ScreenRect& b);

// Where a sprite goes in a palette preview box, scaled to fit 36 x 34 and centred in the box. A sprite
// drawn a quarter turn round fits with its sides exchanged. Empty for a sprite of no size.
ScreenRect previewRect(const ScreenRect& box, float width, float height, bool quarterTurned);

}  // namespace zam
