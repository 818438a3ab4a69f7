#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "canvas/attribute-overlay.hpp"
#include "level-model.hpp"

namespace zam {

// A rectangle of a level lifted out of it: its cells row by row and the placements that stood on
// them, their cells counted from the block's top-left corner, all five slots as they were.
struct RegionBlock {
    int width = 0;
    int height = 0;
    Bytes cells;
    std::vector<Placement> placements;

    bool operator==(const RegionBlock&) const = default;
};

// Whether a placement stands on a cell of the rectangle.
bool standsIn(const Placement& placement, const OverlayRect& rect);

// The rectangle spanned by two cells, both included.
OverlayRect spannedRect(int column0, int row0, int column1, int row1);

// The part of a rectangle that lies on a map of the given size.
OverlayRect clipToMap(const OverlayRect& rect, int width, int height);

// The cells and placements of a rectangle inside the level.
RegionBlock copyBlock(const CompiledLevel& level, const OverlayRect& rect);

// "W x H cells, N placements" ("1 placement" for one): what the region statuses report.
std::string regionSummary(int width, int height, std::size_t placements);

}  // namespace zam
