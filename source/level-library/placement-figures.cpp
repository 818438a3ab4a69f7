/*
 * Works out drawn rectangles by stepping back half the scaled size from a point, which leaves them
 * centred on it.
 */
#include "placement-figures.hpp"

namespace zam {

ScreenRect markerRect(ScreenPoint point, float zoom) {
    const float size = markerSide(zoom);
    return {point.x - size / 2.0f, point.y - size / 2.0f, size, size};
}

ScreenRect spriteRect(ScreenPoint point, float zoom, float width, float height) {
    return {point.x - width * zoom / 2.0f, point.y - height * zoom / 2.0f, width * zoom, height * zoom};
}

}  // namespace zam
