#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "level-model.hpp"

namespace zam {

// A rectangle of map cells (texels of the overlay).
struct OverlayRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const OverlayRect&) const = default;
};

// Smallest rectangle holding both (an empty one adds nothing).
OverlayRect unite(const OverlayRect& a, const OverlayRect& b);

// The attribute overlay as pixels for a streaming texture in SDL_PIXELFORMAT_ABGR8888: bytes R, G, B, A
// in memory, one texel per map cell, row-major, top row first, pitch width * 4.
struct AttributeOverlay {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    // The part changed since the texture was last updated; the window code uploads it and clears it
    // (takePendingUpload).
    std::optional<OverlayRect> pendingUpload;
};

inline constexpr std::size_t overlayBytesPerTexel = 4;

int overlayPitch(const AttributeOverlay& overlay);

// Address of texel (x, y); with a pending rect's corner this is the pixel pointer for SDL_UpdateTexture
// together with overlayPitch.
const std::uint8_t* overlayPixelsAt(const AttributeOverlay& overlay, int x, int y);

// The texel of a palette index: its colour, alpha = low byte of the opacity, and 0 for index 0.
std::array<std::uint8_t, 4> overlayTexel(std::uint8_t paletteIndex, int opacity);

// Recomputes every texel (resizing to the level) and marks the whole overlay for upload.
void fillOverlay(AttributeOverlay& overlay, const CompiledLevel& level, int opacity);

// Recomputes the texels of `changed` (clipped to the map) and adds them to the pending upload.
// Returns the clipped rectangle; the result equals a full fill.
OverlayRect refreshOverlay(AttributeOverlay& overlay, const CompiledLevel& level, int opacity, OverlayRect changed);

// The pending rectangle, cleared.
std::optional<OverlayRect> takePendingUpload(AttributeOverlay& overlay);

}  // namespace zam
