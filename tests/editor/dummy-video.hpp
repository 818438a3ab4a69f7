#pragma once

// The window tests' video set-up, shared by their fixtures.
#include <SDL3/SDL.h>

#include <cstdlib>

namespace zam::test {

// SDL's dummy video driver. Without a display, message boxes fail at once instead of waiting for an
// answer. Windows needs no display for its own boxes: there the dummy driver, the only one allowed,
// has none to offer.
inline void useDummyVideo() {
#ifndef _WIN32
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
#endif
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "dummy");
}

}  // namespace zam::test
