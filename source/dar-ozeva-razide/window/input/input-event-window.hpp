#pragma once

#include <SDL3/SDL.h>

#include "interface/input-event.hpp"

namespace zam {

// The window system's event in the editor's own terms: SDL's keys, modifiers and buttons translated.
InputEvent describeEvent(const SDL_Event& event);

}  // namespace zam
