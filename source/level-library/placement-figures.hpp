#pragma once

// How placements are drawn over a level, by the editor's canvas and by the level renderer alike: each
// in list order, its sprite (turrets and gates, when the sprite exists) centred on its point, then its
// square marker on top.
#include <algorithm>
#include <array>

#include "level-model.hpp"
#include "placement-slots.hpp"
#include "sprite-archive.hpp"

namespace zam {

// A point and a rectangle in drawn pixels: the window's for the editor, the picture's for the renderer.
struct ScreenPoint {
    float x = 0.0f;
    float y = 0.0f;

    bool operator==(const ScreenPoint&) const = default;
};

struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool operator==(const ScreenRect&) const = default;
};

inline constexpr Rgb markerColour{255, 40, 210};
inline constexpr Rgb selectedMarkerColour{255, 230, 60};

// The side of the square marker centred on a placement's point at a zoom: 3 pixels a cell, at least 4.
constexpr float markerSide(float zoom) { return std::max(3.0f * zoom, 4.0f); }

// The marker square about a placement's point (the top-left corner of its cell).
ScreenRect markerRect(ScreenPoint point, float zoom);

// Where a sprite of width x height pixels goes: scaled by the zoom, centred on the point; a turned
// sprite turns about the rectangle's centre.
ScreenRect spriteRect(ScreenPoint point, float zoom, float width, float height);

// The sprite a placement is drawn with, in whatever form its drawer keeps sprites, and how many
// quarter turns clockwise: a turret's frame in its team's colours, a gate's graphic turned to its facing;
// no sprite for the other kinds.
template <typename Sprite>
struct PlacedSprite {
    const Sprite* sprite = nullptr;
    int quarterTurns = 0;
};

template <typename Sprite>
PlacedSprite<Sprite> placementSprite(const Placement& placement, const TurretSpriteTable<Sprite>& turrets,
                                     const std::array<Sprite, 2>& gates) {
    if (isTurret(placement)) {
        const TurretSpriteKey key = turretSpriteKey(placement);
        return {&turrets[static_cast<std::size_t>(key.style)][static_cast<std::size_t>(key.team)]
                        [static_cast<std::size_t>(key.frame)],
                0};
    }
    if (isGate(placement))
        return {&gates[static_cast<std::size_t>(gateGraphicIndex(placement))], gateQuarterTurns(placement)};
    return {};
}

}  // namespace zam
