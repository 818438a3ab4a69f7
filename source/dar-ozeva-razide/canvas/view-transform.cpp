/*
 * Converts between map cells and screen points, and changes the zoom and pan that define the
 * conversion. Both directions use the same origin, sidebar and toolbar plus pan, and the same
 * zoom, so a change to one must be made in the other. Zoom is a divisor here; fitView and
 * zoomAtPoint keep it within its limits, above zero.
 */
#include "canvas/view-transform.hpp"

#include <algorithm>
#include <cmath>

namespace zam {

namespace {

constexpr float fitMargin = 12.0f;
constexpr float fitFarMargin = 24.0f;
constexpr float zoomInFactor = 1.2f;
constexpr float zoomOutFactor = 0.8333333f;

// floor(value) as a 32-bit integer, none when it does not fit (such a cell is off every map anyway).
std::optional<std::int32_t> floorToCell(float value) {
    const float floored = std::floor(value);
    // Written as a negated range so that NaN fails too. The upper bound is exclusive because
    // 2147483647 has no exact float, while 2147483648 has.
    if (!(floored >= -2147483648.0f && floored < 2147483648.0f)) return std::nullopt;
    return static_cast<std::int32_t>(floored);
}

}  // namespace

ScreenPoint mapToScreen(const ViewTransform& view, std::int32_t column, std::int32_t row) {
    return {sidebarWidth + view.panX + static_cast<float>(column) * view.zoom,
            toolbarHeight + view.panY + static_cast<float>(row) * view.zoom};
}

std::optional<MapCell> screenToMap(const ViewTransform& view, float x, float y, float outputHeight, int levelWidth,
                                   int levelHeight) {
    if (y >= outputHeight - statusBarHeight) return std::nullopt;
    const auto column = floorToCell((x - (view.panX + sidebarWidth)) / view.zoom);
    const auto row = floorToCell((y - (view.panY + toolbarHeight)) / view.zoom);
    if (!column || !row) return std::nullopt;
    if (*column < 0 || *row < 0 || *column >= levelWidth || *row >= levelHeight) return std::nullopt;
    return MapCell{*column, *row};
}

MapCell cellNear(const ViewTransform& view, float x, float y) {
    // 2^30 is exact as a float and leaves room in 32 bits for adding a block's offsets to the
    // result.
    constexpr float reach = 1073741824.0f;
    const auto held = [&](float value) {
        return static_cast<std::int32_t>(std::clamp(std::floor(value), -reach, reach));
    };
    return {held((x - (view.panX + sidebarWidth)) / view.zoom), held((y - (view.panY + toolbarHeight)) / view.zoom)};
}

ScreenRect levelRect(const ViewTransform& view, int levelWidth, int levelHeight) {
    return {sidebarWidth + view.panX, toolbarHeight + view.panY, static_cast<float>(levelWidth) * view.zoom,
            static_cast<float>(levelHeight) * view.zoom};
}

void fitView(ViewTransform& view, int windowWidth, int windowHeight, int levelWidth, int levelHeight) {
    // For a 1280 x 800 window and a 100 x 100 level the room is 696 high and 946 wide, so the zoom
    // is the smaller of 6.96 and 9.46. The minimum of 1 keeps the room positive in a tiny window.
    const float verticalRoom =
        std::max(static_cast<float>(windowHeight) - toolbarHeight - statusBarHeight - fitFarMargin, 1.0f);
    const float horizontalRoom = std::max(static_cast<float>(windowWidth) - sidebarWidth - fitFarMargin, 1.0f);
    const float zoom =
        std::min(verticalRoom / static_cast<float>(levelHeight), horizontalRoom / static_cast<float>(levelWidth));
    view.zoom = std::clamp(zoom, minZoom, maxZoom);
    view.panX = fitMargin;
    view.panY = fitMargin;
}

void zoomAtPoint(ViewTransform& view, float x, float y, float amount) {
    const float factor = amount > 0.0f ? zoomInFactor : zoomOutFactor;
    const float newZoom = std::clamp(view.zoom * factor, minZoom, maxZoom);
    // Taken from the clamped zoom, so at a limit the ratio is 1 and the pan stays put. From zoom 1
    // and panX 12, with the pointer at cx 100, a step in gives 100 - 88 * 1.2 = -5.6, and cell 88
    // is still at -5.6 + 105.6 = 100.
    const float ratio = newZoom / view.zoom;
    const float cx = x - sidebarWidth;
    const float cy = y - toolbarHeight;
    view.panX = cx - (cx - view.panX) * ratio;
    view.panY = cy - (cy - view.panY) * ratio;
    view.zoom = newZoom;
}

void panBy(ViewTransform& view, float dx, float dy) {
    view.panX += dx;
    view.panY += dy;
}

}  // namespace zam
