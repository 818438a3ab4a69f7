/*
 * Thin wrappers that show SDL's modal message boxes and turn a failed call into an exception.
 */
#include "window/dialogs/message-box.hpp"

#include "window/state/sdl-failure.hpp"

namespace zam {

int askButtons(SDL_Window* window, SDL_MessageBoxFlags flags, const char* title, const char* message,
               std::span<const SDL_MessageBoxButtonData> buttons, int unanswered) {
    // The final null leaves the colours to SDL.
    const SDL_MessageBoxData box{flags,          window, title, message, static_cast<int>(buttons.size()),
                                 buttons.data(), nullptr};
    // Set beforehand, so the caller's value remains if SDL writes no identifier.
    int chosen = unanswered;
    if (!SDL_ShowMessageBox(&box, &chosen)) throw sdlFailure();
    return chosen;
}

void showMessage(SDL_Window* window, SDL_MessageBoxFlags flags, const char* title, const char* message) {
    if (!SDL_ShowSimpleMessageBox(flags, title, message, window)) throw sdlFailure();
}

}  // namespace zam
