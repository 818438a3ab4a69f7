/*
 * Copies SDL's current error text into an exception that callers throw.
 */
#include "window/state/sdl-failure.hpp"

#include <SDL3/SDL.h>

namespace zam {

std::runtime_error sdlFailure() { return std::runtime_error(SDL_GetError()); }

}  // namespace zam
