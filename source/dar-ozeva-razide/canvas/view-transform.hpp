#pragma once

#include <cstdint>
#include <optional>

#include "placement-figures.hpp"

namespace zam {

// Fixed window layout, in render-output pixels.
inline constexpr float toolbarHeight = 52.0f;
inline constexpr float sidebarWidth = 310.0f;
inline constexpr float statusBarHeight = 28.0f;
inline constexpr float minZoom = 0.05f;
inline constexpr float maxZoom = 32.0f;

// Zoom and pan of the canvas. The level's top-left corner is at (310 + panX, 52 + panY).
struct ViewTransform {
    float zoom = 1.0f;  // screen pixels per map cell, within 0.05 .. 32
    float panX = 0.0f;
    float panY = 0.0f;

    bool operator==(const ViewTransform&) const = default;
};

struct MapCell {
    std::int32_t column = 0;
    std::int32_t row = 0;

    bool operator==(const MapCell&) const = default;
};

// Top-left corner of a cell on screen.
ScreenPoint mapToScreen(const ViewTransform& view, std::int32_t column, std::int32_t row);

// The cell under a screen point, or none in the status bar band (y >= outputHeight - 28) or off
// the level. Points over the sidebar or toolbar map like any other.
std::optional<MapCell> screenToMap(const ViewTransform& view, float x, float y, float outputHeight, int levelWidth,
                                   int levelHeight);

// The cell under a screen point whether on the map or not, for what may reach past its edges (a
// floating block); coordinates beyond 2^30 either way are held there.
MapCell cellNear(const ViewTransform& view, float x, float y);

// The level's rectangle on screen.
ScreenRect levelRect(const ViewTransform& view, int levelWidth, int levelHeight);

// Fits the level into a window of the given size (the window size, not the render output size;
// callers use 1280 x 800 when the window cannot tell). Pan becomes (12, 12).
void fitView(ViewTransform& view, int windowWidth, int windowHeight, int levelWidth, int levelHeight);

// One wheel step about the pointer: in when amount > 0, else out; the map point under the pointer stays.
void zoomAtPoint(ViewTransform& view, float x, float y, float amount);

void panBy(ViewTransform& view, float dx, float dy);

}  // namespace zam
