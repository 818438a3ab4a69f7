#pragma once

#include <SDL3/SDL.h>

#include <span>

namespace zam {

// Shows a box with buttons, parented to `window` (may be null), and returns the identifier of the
// button chosen, or `unanswered` when the box was closed without one. Raises SDL's error text when
// the box cannot be shown.
int askButtons(SDL_Window* window, SDL_MessageBoxFlags flags, const char* title, const char* message,
               std::span<const SDL_MessageBoxButtonData> buttons, int unanswered = -1);

// Shows a box with an OK button; raises SDL's error text when it cannot be shown.
void showMessage(SDL_Window* window, SDL_MessageBoxFlags flags, const char* title, const char* message);

}  // namespace zam
