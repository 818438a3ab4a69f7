#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "canvas/attribute-overlay.hpp"
#include "canvas/view-transform.hpp"
#include "document/editor-core.hpp"

namespace zam {

// Handed each run of cells (part of one row) just before the run changes.
using RunWatcher = std::function<void(const OverlayRect& run)>;

// Sets the 4-connected region of cells that hold the seed cell's index to `index`, a whole run of a
// row at a time, within `within` (the whole map when empty). The pending work is a stack of runs, so
// its memory follows the region's outline, not its area. Returns the number of cells changed: 0 when
// the seed already holds `index` or lies outside the bounds.
std::size_t floodFill(CompiledLevel& level, MapCell seed, std::uint8_t index, const RunWatcher& beforeChange,
                      const OverlayRect& within = {});

// Sets every cell within `within` (the whole map when empty) that holds `from` to `to`; returns the
// number of cells changed.
std::size_t replaceIndex(CompiledLevel& level, std::uint8_t from, std::uint8_t to, const RunWatcher& beforeChange,
                         const OverlayRect& within = {});

// With a selection, both fills below stay inside it and do nothing from a cell outside it.

// G in Terrain mode: fills the region of the cell under the point with the selected attribute as one
// edit (undo point, modified flag, title "filled N cells"), capturing and refreshing only the runs it
// changes. Does nothing, recording no undo point, while a brush stroke is held, when the point maps to
// no cell or when the cell already holds the selected attribute. Returns whether cells changed.
bool fillRegionAt(EditorCore& core, float x, float y, float outputHeight);

// Ctrl+G in Terrain mode: every cell of the map holding the index of the cell under the point becomes
// the selected attribute, as one edit titled "replaced N cells"; the same rules as fillRegionAt.
bool replaceAttributeAt(EditorCore& core, float x, float y, float outputHeight);

}  // namespace zam
