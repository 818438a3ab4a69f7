#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "canvas-colours.hpp"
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

// The attribute overlay of a streaming texture in SDL_PIXELFORMAT_ABGR8888: bytes R, G, B, A in
// memory, one texel per map cell. Its texels are not kept: they follow from the cells and the opacity,
// so only the part that changed since the texture was last updated is remembered, and its texels are
// made band by band as they are uploaded. A big map thus needs no second copy of itself as pixels.
struct AttributeOverlay {
    int width = 0;
    int height = 0;
    // The parts changed since the textures were last updated, each clipped to the map; the window code
    // uploads them and clears them (takePendingUpload). Kept apart rather than united, so an edit at
    // two ends of a big map refreshes the two places only.
    std::vector<OverlayRect> pendingUpload;
};

// Beyond this many pending parts they are united into one, which holds them all.
inline constexpr std::size_t maxPendingParts = 4096;

inline constexpr std::size_t overlayBytesPerTexel = 4;

// Takes the level's size and marks the whole overlay for upload: after loading, and when the opacity
// changes every texel.
void markWholeOverlay(AttributeOverlay& overlay, const CompiledLevel& level);

// Adds the cells of `changed` (clipped to the map) to the pending upload and returns the clipped
// rectangle.
OverlayRect markOverlayCells(AttributeOverlay& overlay, OverlayRect changed);

// The pending parts, cleared.
std::vector<OverlayRect> takePendingUpload(AttributeOverlay& overlay);

// The texels of `rect` (inside the map) in bands of whole rows of about a mebibyte, each handed to
// `take` with the band's rectangle and its pitch in bytes; one buffer serves every band. An exception
// from `take` ends the walk.
using OverlayBandTaker = std::function<void(const OverlayRect& band, const std::uint8_t* texels, int pitch)>;
void forEachOverlayBand(const CompiledLevel& level, int opacity, const OverlayRect& rect, const OverlayBandTaker& take);

}  // namespace zam
