/*
 * Reduces SDL events to the few fields that routing needs. describeEvent starts from a default
 * InputEvent and fills in just what the kind carries, so the other fields keep their defaults and
 * an unrecognised event stays Other; the two predicates then look at the kind alone.
 */
#include "input-event.hpp"

namespace zam {

InputEvent describeEvent(const SDL_Event& event) {
    InputEvent input;
    switch (event.type) {
        case SDL_EVENT_QUIT:
            input.kind = InputKind::Quit;
            break;
        case SDL_EVENT_WINDOW_CLOSE_REQUESTED:
            input.kind = InputKind::CloseRequested;
            break;
        case SDL_EVENT_KEY_DOWN:
            input.kind = InputKind::KeyDown;
            input.scancode = event.key.scancode;
            input.key = event.key.key;
            input.modifiers = event.key.mod;
            SDL_GetMouseState(&input.x, &input.y);  // keys that act on the cell under the pointer
            break;
        case SDL_EVENT_TEXT_INPUT:
            input.kind = InputKind::TextInput;
            // A std::string must not be built from a null pointer, so null text becomes an empty
            // string.
            input.text = event.text.text ? event.text.text : "";
            break;
        case SDL_EVENT_MOUSE_MOTION:
            input.kind = InputKind::MouseMotion;
            input.x = event.motion.x;
            input.y = event.motion.y;
            input.dx = event.motion.xrel;
            input.dy = event.motion.yrel;
            break;
        case SDL_EVENT_MOUSE_BUTTON_DOWN:
        case SDL_EVENT_MOUSE_BUTTON_UP:
            input.kind = event.type == SDL_EVENT_MOUSE_BUTTON_DOWN ? InputKind::MouseButtonDown
                                                                  : InputKind::MouseButtonUp;
            input.button = event.button.button;
            input.x = event.button.x;
            input.y = event.button.y;
            break;
        case SDL_EVENT_MOUSE_WHEEL:
            input.kind = InputKind::MouseWheel;
            input.wheel = event.wheel.y;
            // The y read above is the amount scrolled, not a position, so the pointer is asked for
            // separately.
            SDL_GetMouseState(&input.x, &input.y);
            break;
        // A renderer reset can lose texture contents, and its event types lie outside the window
        // event range tested below, so they need their own case.
        case SDL_EVENT_RENDER_TARGETS_RESET:
        case SDL_EVENT_RENDER_DEVICE_RESET:
            input.kind = InputKind::WindowChanged;
            break;
        default:
            // A close request is a window event too, but it was decided above.
            if (event.type >= SDL_EVENT_WINDOW_FIRST && event.type <= SDL_EVENT_WINDOW_LAST)
                input.kind = InputKind::WindowChanged;
            break;
    }
    return input;
}

// Input events answer false even when handling them alters the picture; routeEvent reports that
// through its result.
bool asksForFrame(const InputEvent& event) {
    return event.kind == InputKind::WindowChanged;
}

bool isCloseRequest(const InputEvent& event) {
    return event.kind == InputKind::Quit || event.kind == InputKind::CloseRequested;
}

}  // namespace zam
