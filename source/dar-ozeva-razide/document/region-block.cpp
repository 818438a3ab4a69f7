/*
 * Turns pairs of cells into rectangles, trims them to a map and lifts a rectangle's cells and
 * placements out of a level. copyBlock does no clipping itself, so a rectangle that may overhang
 * the map has to go through clipToMap first.
 */
#include "document/region-block.hpp"

#include <algorithm>

namespace zam {

bool standsIn(const Placement& placement, const OverlayRect& rect) {
    // The far edges are exclusive: x = 2 with width 3 covers columns 2 to 4.
    return placement.x >= rect.x && placement.y >= rect.y && placement.x < rect.x + rect.width &&
           placement.y < rect.y + rect.height;
}

OverlayRect spannedRect(int column0, int row0, int column1, int row1) {
    const int left = std::min(column0, column1);
    const int top = std::min(row0, row1);
    // Both corners count, hence the + 1: columns 5 and 3 give left 3, width 3.
    return {left, top, std::max(column0, column1) - left + 1, std::max(row0, row1) - top + 1};
}

OverlayRect clipToMap(const OverlayRect& rect, int width, int height) {
    const int left = std::max(rect.x, 0);
    const int top = std::max(rect.y, 0);
    // In 64 bits: a block far off the map may reach past what an int holds.
    const auto right = std::min<long long>(static_cast<long long>(rect.x) + rect.width, width);
    const auto bottom = std::min<long long>(static_cast<long long>(rect.y) + rect.height, height);
    if (right <= left || bottom <= top) return {};
    // The casts cannot overflow: left is at least 0 and right at most width.
    return {left, top, static_cast<int>(right - left), static_cast<int>(bottom - top)};
}

RegionBlock copyBlock(const CompiledLevel& level, const OverlayRect& rect) {
    RegionBlock block;
    block.width = rect.width;
    block.height = rect.height;
    block.cells.resize(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height));
    const auto rowLength = static_cast<std::size_t>(rect.width);
    for (int row = 0; row < rect.height; ++row) {
        // Level cells are row-major, so each block row is one contiguous stretch starting here.
        const std::size_t from =
            static_cast<std::size_t>(rect.y + row) * level.width + static_cast<std::size_t>(rect.x);
        level.attributes.copy(block.cells.data() + static_cast<std::size_t>(row) * rowLength, rowLength, from);
    }
    for (const Placement& placement : level.placements) {
        if (!standsIn(placement, rect)) continue;
        Placement inBlock = placement;
        // Shifts the copy only; the level's own placement keeps its map position.
        inBlock.x -= rect.x;
        inBlock.y -= rect.y;
        block.placements.push_back(inBlock);
    }
    return block;
}

std::string regionSummary(int width, int height, std::size_t placements) {
    return std::to_string(width) + " x " + std::to_string(height) + " cells, " + std::to_string(placements) +
           (placements == 1 ? " placement" : " placements");
}

}  // namespace zam
