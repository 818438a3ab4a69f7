/*
 * Works out where placements and their previews lie on screen: which one a point hits, what area
 * one may cover and how a sprite fits its box. The functions keep no state and work in screen
 * pixels.
 */
#include "objects/placement-geometry.hpp"

#include <algorithm>
#include <cmath>

#include "placement-figures.hpp"

namespace zam {

namespace {

constexpr float minHitRadius = 7.0f;
constexpr float hitRadiusPerZoom = 4.0f;
constexpr float previewFitWidth = 36.0f;
constexpr float previewFitHeight = 34.0f;

}  // namespace

std::optional<std::size_t> hitTestPlacement(const std::vector<Placement>& placements, const ViewTransform& view,
                                            float x, float y) {
    // At zoom 1 the minimum of 7 holds; at zoom 3 the radius is 12.
    const float radius = std::max(hitRadiusPerZoom * view.zoom, minHitRadius);
    // Counts down with an unsigned index: the test sees i before the decrement, so index 0 is
    // still visited and an empty list ends at once.
    for (std::size_t i = placements.size(); i-- > 0;) {
        const ScreenPoint point = mapToScreen(view, placements[i].x, placements[i].y);
        if (std::fabs(x - point.x) <= radius && std::fabs(y - point.y) <= radius) return i;
    }
    return std::nullopt;
}

ScreenRect placementBounds(ScreenPoint point, float zoom, float width, float height) {
    const float half = std::max(std::max(width, height) * zoom, markerSide(zoom)) / 2.0f;
    return {point.x - half, point.y - half, 2.0f * half, 2.0f * half};
}

bool overlaps(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

ScreenRect previewRect(const ScreenRect& box, float width, float height, bool quarterTurned) {
    if (width <= 0.0f || height <= 0.0f) return {box.x + box.width / 2.0f, box.y + box.height / 2.0f, 0.0f, 0.0f};
    // The returned sides are those before the turn: a turned 68 x 36 sprite gets scale 0.5 and
    // returns 34 x 18.
    const float scale = quarterTurned ? std::min(previewFitHeight / width, previewFitWidth / height)
                                      : std::min(previewFitHeight / height, previewFitWidth / width);
    const float w = width * scale;
    const float h = height * scale;
    return {box.x + (box.width - w) / 2.0f, box.y + (box.height - h) / 2.0f, w, h};
}

}  // namespace zam
