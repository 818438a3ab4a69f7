#pragma once

#include <cstdint>
#include <optional>

#include "canvas/attribute-overlay.hpp"
#include "canvas/view-transform.hpp"
#include "document/editor-core.hpp"

namespace zam {

inline constexpr int minBrushSize = 1;
inline constexpr int maxBrushSize = 63;
inline constexpr int minOverlayOpacity = 16;
inline constexpr int maxOverlayOpacity = 255;

// The cell of the open level under a screen point (the canvas mapping), none off the level or in the
// status band.
std::optional<MapCell> cellUnder(const EditorCore& core, float x, float y, float outputHeight);

// The cells of the square brush around `centre` that lie inside the map (possibly empty).
OverlayRect brushRect(const CompiledLevel& level, MapCell centre, int brushSize);

// Sets every cell of the square brush around `centre` that lies inside the map; returns the cells
// touched (clipped, possibly empty).
OverlayRect stampBrush(CompiledLevel& level, MapCell centre, int brushSize, std::uint8_t index);

// A left press on the canvas in Terrain mode: when the point maps to a cell, records the undo point
// of the stroke, sets `painting` and paints the first stamp. Returns whether a stroke started.
// Callers test that the press is on the canvas (x >= 310).
bool beginPaintStroke(EditorCore& core, float x, float y, float outputHeight);

// One stamp at a screen point: cells, modified flag, overlay refresh of the stamp only, title
// "modified". Returns the refreshed rectangle, none when the point maps to no cell.
std::optional<OverlayRect> paintAt(EditorCore& core, float x, float y, float outputHeight);

// The left button's release.
void endPaintStroke(EditorCore& core);

// A right press in Terrain mode: selects the palette index of the cell under the point. Returns
// whether the point mapped to a cell.
bool pickAttribute(EditorCore& core, float x, float y, float outputHeight);

int steppedBrushSize(int brushSize, int d);
int steppedOverlayOpacity(int opacity, int d);

// Brush by 2 * d within 1 .. 63, neutral title.
void stepBrush(EditorCore& core, int d);

// Opacity by 16 * d within 16 .. 255, overlay refilled.
void stepOpacity(EditorCore& core, int d);

}  // namespace zam
