/*
 * Gives a palette index its overlay colour, with alpha 0 for index 0, testing the range first
 * because the array lookup is unchecked.
 */
#include "canvas-colours.hpp"

#include "attribute-palette.hpp"

namespace zam {

std::array<std::uint8_t, 4> overlayTexel(std::uint8_t paletteIndex, int opacity) {
    if (paletteIndex >= paletteSize) return {0, 0, 0, 0};
    const Rgb colour = attributePalette()[paletteIndex].colour;
    const auto alpha = paletteIndex == 0 ? std::uint8_t{0} : static_cast<std::uint8_t>(opacity & 0xFF);
    return {colour.red, colour.green, colour.blue, alpha};
}

}  // namespace zam
