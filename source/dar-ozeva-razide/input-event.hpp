#pragma once

#include <SDL3/SDL.h>

#include <cstdint>
#include <string>

namespace zam {

enum class InputKind : std::uint8_t {
    Other,
    Quit,
    CloseRequested,
    KeyDown,
    TextInput,
    MouseMotion,
    MouseButtonDown,
    MouseButtonUp,
    MouseWheel,
    WindowChanged,  // shown, exposed, resized, focus, display or renderer changes: the window needs a new frame
};

// The parts of a window event that routing looks at, so routing can be decided without a window.
struct InputEvent {
    InputKind kind = InputKind::Other;
    SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
    SDL_Keycode key = SDLK_UNKNOWN;
    SDL_Keymod modifiers = SDL_KMOD_NONE;
    std::uint8_t button = 0;
    float x = 0.0f;  // pointer position; for a wheel or key event the one SDL_GetMouseState reports
    float y = 0.0f;
    float dx = 0.0f;  // relative motion
    float dy = 0.0f;
    float wheel = 0.0f;  // vertical wheel amount
    std::string text;
};

InputEvent describeEvent(const SDL_Event& event);

// Whether the event is one of the window system's own that asks for the window to be drawn again.
bool asksForFrame(const InputEvent& event);

// A quit or a window close request: closing the window delivers both.
bool isCloseRequest(const InputEvent& event);

}  // namespace zam
