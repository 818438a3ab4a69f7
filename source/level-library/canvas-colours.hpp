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

}  // namespace zam
