#pragma once

// The colours a level is drawn in, by the editor's canvas and by the level renderer alike.
#include <array>
#include <cstdint>

#include "level-model.hpp"

namespace zam {

// What shows where no picture covers the canvas.
inline constexpr Rgb canvasBackground{16, 18, 24};

// The attribute overlay's opacity when nothing else is chosen.
inline constexpr int initialOverlayOpacity = 144;

// The overlay texel of a palette index: its colour, alpha = the low byte of the opacity, and fully
// transparent for index 0 ("Transparent") and for indices past the palette.
std::array<std::uint8_t, 4> overlayTexel(std::uint8_t paletteIndex, int opacity);

// One colour channel of an overlay texel of `alpha` over the colour `under`, worked out as SDL's
// software renderer blends the editor's overlay (SDL_BLENDMODE_BLEND): (colour x alpha + under x
// (255 - alpha)) / 255, the fraction dropped.
constexpr std::uint8_t blendOverlay(unsigned colour, unsigned alpha, unsigned under) {
    return static_cast<std::uint8_t>((colour * alpha + under * (255u - alpha)) / 255u);
}

}  // namespace zam
