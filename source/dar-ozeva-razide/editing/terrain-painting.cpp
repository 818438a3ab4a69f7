/*
 * Turns screen points into brush stamps on the level's attribute cells and steps the brush size
 * and overlay opacity within their ranges. A stroke runs beginPaintStroke, then paintAt for
 * further points, then endPaintStroke. Both painting calls go through stampAt, which captures the
 * old cells, writes the new ones and marks the overlay. Only the first stamp asks for an undo
 * point, so one undo covers the stroke. Cells lie row by row, at row * width + column.
 */
#include "editing/terrain-painting.hpp"

#include <algorithm>
#include <cstring>

#include "editing/document-edit.hpp"
#include "interface/editor-title.hpp"

namespace zam {

std::optional<MapCell> cellUnder(const EditorCore& core, float x, float y, float outputHeight) {
    const CompiledLevel& level = core.document.level;
    return screenToMap(core.session.view, x, y, outputHeight, level.width, level.height);
}

// The far edges are exclusive. Size 5 at column 1 gives half 2, left max(-1, 0) = 0 and right 4,
// so four columns remain. An even size covers one cell more than asked: 4 also gives half 2 and
// spans five.
OverlayRect brushRect(const CompiledLevel& level, MapCell centre, int brushSize) {
    const int half = brushSize / 2;
    const int left = std::max(centre.column - half, 0);
    const int top = std::max(centre.row - half, 0);
    const int right = std::min(centre.column + half + 1, static_cast<int>(level.width));
    const int bottom = std::min(centre.row + half + 1, static_cast<int>(level.height));
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

OverlayRect stampBrush(CompiledLevel& level, MapCell centre, int brushSize, std::uint8_t index) {
    const OverlayRect rect = brushRect(level, centre, brushSize);
    for (int row = rect.y; row < rect.y + rect.height; ++row) {
        const std::size_t first = static_cast<std::size_t>(row) * level.width + static_cast<std::size_t>(rect.x);
        std::memset(level.attributes.data() + first, index, static_cast<std::size_t>(rect.width));
    }
    return rect;
}

namespace {

// One stamp of the selected index at a cell; its undo point is the stroke's. The modified flag is set
// even when every cell already held the index: painting is an edit whatever it changed.
OverlayRect stampAt(EditorCore& core, MapCell cell, const EditStep& step) {
    OverlayRect refreshed;
    editDocument(core, step, [&] {
        CompiledLevel& level = core.document.level;
        // The capture must come before the stamp, while the cells still hold their old indices,
        // and uses the same clipped rectangle that stampBrush will write.
        captureCells(core.document.undo, level.attributes, brushRect(level, cell, core.session.brushSize));
        const OverlayRect changed = stampBrush(level, cell, core.session.brushSize, core.session.selectedAttribute);
        refreshed = markOverlayCells(core.overlay, changed);
    });
    return refreshed;
}

}  // namespace

bool beginPaintStroke(EditorCore& core, float x, float y, float outputHeight) {
    const auto cell = cellUnder(core, x, y, outputHeight);
    if (!cell) return false;
    core.session.gestures.painting = true;
    stampAt(core, *cell, EditStep{});
    return true;
}

std::optional<OverlayRect> paintAt(EditorCore& core, float x, float y, float outputHeight) {
    const auto cell = cellUnder(core, x, y, outputHeight);
    if (!cell) return std::nullopt;
    EditStep strokeContinued;
    // Later stamps add their captured cells to the undo point that beginPaintStroke recorded.
    strokeContinued.recordsUndoPoint = false;
    return stampAt(core, *cell, strokeContinued);
}

void endPaintStroke(EditorCore& core) { core.session.gestures.painting = false; }

bool pickAttribute(EditorCore& core, float x, float y, float outputHeight) {
    const auto cell = cellUnder(core, x, y, outputHeight);
    if (!cell) return false;
    const CompiledLevel& level = core.document.level;
    core.session.selectedAttribute = static_cast<std::uint8_t>(
        level.attributes[static_cast<std::size_t>(cell->row) * level.width + static_cast<std::size_t>(cell->column)]);
    refreshTitle(core, neutralStatus(core));
    return true;
}

int steppedBrushSize(int brushSize, int d) {
    // Steps of two from 1 keep the size odd, so the brush stays centred on its cell. At the ends
    // the value is clamped: 63 + 2 gives 63, 1 - 2 gives 1.
    const int next = brushSize + 2 * d;
    if (next > maxBrushSize) return maxBrushSize;
    if (next < minBrushSize) return minBrushSize;
    return next;
}

int steppedOverlayOpacity(int opacity, int d) {
    // Clamping shifts the series: 240 goes up to 255, not 256, and from there down to 239.
    const int next = opacity + 16 * d;
    if (next > maxOverlayOpacity) return maxOverlayOpacity;
    if (next < minOverlayOpacity) return minOverlayOpacity;
    return next;
}

void stepBrush(EditorCore& core, int d) {
    core.session.brushSize = steppedBrushSize(core.session.brushSize, d);
    refreshTitle(core, neutralStatus(core));
}

void stepOpacity(EditorCore& core, int d) {
    core.session.overlayOpacity = steppedOverlayOpacity(core.session.overlayOpacity, d);
    // Opacity affects the whole overlay, so a partial refresh would leave cells at the old
    // strength.
    markWholeOverlay(core.overlay, core.document.level);
}

}  // namespace zam
