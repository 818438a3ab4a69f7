/*
 * Translates SDL events into the editor's input events, the form in which the main loop filters
 * and routes them. A key press is looked up twice in one constant table, by its place and by its
 * symbol, and both answers travel in the same event. Types that are not handled come out with a
 * default event's kind, so the caller gets a result for whatever SDL delivers. Nothing is
 * remembered between calls, but for keys and the wheel the pointer's position is asked of SDL.
 */
#include "window/input/input-event-window.hpp"

#include <algorithm>
#include <array>

namespace zam {

namespace {

// Each key the editor tells apart, by its place on the keyboard and by the layout's symbol for it.
struct KeyName {
    Key key;
    SDL_Scancode scancode;
    SDL_Keycode symbol;
};

// One row serves both lookups, so a new key needs its scancode and its symbol together. A key
// without a row, such as the left arrow, becomes Key::None.
constexpr std::array keyNames{
    KeyName{Key::A, SDL_SCANCODE_A, SDLK_A},
    KeyName{Key::B, SDL_SCANCODE_B, SDLK_B},
    KeyName{Key::C, SDL_SCANCODE_C, SDLK_C},
    KeyName{Key::D, SDL_SCANCODE_D, SDLK_D},
    KeyName{Key::E, SDL_SCANCODE_E, SDLK_E},
    KeyName{Key::F, SDL_SCANCODE_F, SDLK_F},
    KeyName{Key::G, SDL_SCANCODE_G, SDLK_G},
    KeyName{Key::H, SDL_SCANCODE_H, SDLK_H},
    KeyName{Key::I, SDL_SCANCODE_I, SDLK_I},
    KeyName{Key::J, SDL_SCANCODE_J, SDLK_J},
    KeyName{Key::K, SDL_SCANCODE_K, SDLK_K},
    KeyName{Key::L, SDL_SCANCODE_L, SDLK_L},
    KeyName{Key::M, SDL_SCANCODE_M, SDLK_M},
    KeyName{Key::N, SDL_SCANCODE_N, SDLK_N},
    KeyName{Key::O, SDL_SCANCODE_O, SDLK_O},
    KeyName{Key::P, SDL_SCANCODE_P, SDLK_P},
    KeyName{Key::Q, SDL_SCANCODE_Q, SDLK_Q},
    KeyName{Key::R, SDL_SCANCODE_R, SDLK_R},
    KeyName{Key::S, SDL_SCANCODE_S, SDLK_S},
    KeyName{Key::T, SDL_SCANCODE_T, SDLK_T},
    KeyName{Key::U, SDL_SCANCODE_U, SDLK_U},
    KeyName{Key::V, SDL_SCANCODE_V, SDLK_V},
    KeyName{Key::W, SDL_SCANCODE_W, SDLK_W},
    KeyName{Key::X, SDL_SCANCODE_X, SDLK_X},
    KeyName{Key::Y, SDL_SCANCODE_Y, SDLK_Y},
    KeyName{Key::Z, SDL_SCANCODE_Z, SDLK_Z},
    KeyName{Key::Digit0, SDL_SCANCODE_0, SDLK_0},
    KeyName{Key::Digit1, SDL_SCANCODE_1, SDLK_1},
    KeyName{Key::Digit2, SDL_SCANCODE_2, SDLK_2},
    KeyName{Key::Digit3, SDL_SCANCODE_3, SDLK_3},
    KeyName{Key::Digit4, SDL_SCANCODE_4, SDLK_4},
    KeyName{Key::Digit5, SDL_SCANCODE_5, SDLK_5},
    KeyName{Key::Digit6, SDL_SCANCODE_6, SDLK_6},
    KeyName{Key::Digit7, SDL_SCANCODE_7, SDLK_7},
    KeyName{Key::Digit8, SDL_SCANCODE_8, SDLK_8},
    KeyName{Key::Digit9, SDL_SCANCODE_9, SDLK_9},
    KeyName{Key::Return, SDL_SCANCODE_RETURN, SDLK_RETURN},
    KeyName{Key::KeypadEnter, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER},
    KeyName{Key::Escape, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE},
    KeyName{Key::Backspace, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE},
    KeyName{Key::Tab, SDL_SCANCODE_TAB, SDLK_TAB},
    KeyName{Key::Delete, SDL_SCANCODE_DELETE, SDLK_DELETE},
    KeyName{Key::Minus, SDL_SCANCODE_MINUS, SDLK_MINUS},
    KeyName{Key::Equals, SDL_SCANCODE_EQUALS, SDLK_EQUALS},
    KeyName{Key::LeftBracket, SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET},
    KeyName{Key::RightBracket, SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET},
    KeyName{Key::Up, SDL_SCANCODE_UP, SDLK_UP},
    KeyName{Key::Down, SDL_SCANCODE_DOWN, SDLK_DOWN},
    KeyName{Key::F1, SDL_SCANCODE_F1, SDLK_F1},
};

Key keyAt(SDL_Scancode scancode) {
    const auto found = std::ranges::find(keyNames, scancode, &KeyName::scancode);
    return found == keyNames.end() ? Key::None : found->key;
}

// Can fail where keyAt succeeds: a layout may put a symbol without a row, such as an accented
// letter, on a key whose place is listed.
Key keyFor(SDL_Keycode symbol) {
    const auto found = std::ranges::find(keyNames, symbol, &KeyName::symbol);
    return found == keyNames.end() ? Key::None : found->key;
}

KeyModifiers modifiersOf(SDL_Keymod modifiers) {
    // Each SDL mask joins the left and right key, so either side counts. The values fill the
    // struct by position: control, shift, alt. Lock keys are dropped.
    return {(modifiers & SDL_KMOD_CTRL) != 0, (modifiers & SDL_KMOD_SHIFT) != 0, (modifiers & SDL_KMOD_ALT) != 0};
}

MouseButton buttonOf(std::uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return MouseButton::Left;
        case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
        case SDL_BUTTON_RIGHT: return MouseButton::Right;
        // Extra side buttons end here; their events are still reported as button events, with no
        // button named.
        default: return MouseButton::None;
    }
}

}  // namespace

InputEvent describeEvent(const SDL_Event& event) {
    // Fields that a case below does not set keep their defaults.
    InputEvent input;
    switch (event.type) {
        case SDL_EVENT_QUIT: input.kind = InputKind::Quit; break;
        case SDL_EVENT_WINDOW_CLOSE_REQUESTED: input.kind = InputKind::CloseRequested; break;
        case SDL_EVENT_KEY_DOWN:
            input.kind = InputKind::KeyDown;
            // The two answers differ on some layouts: on a French AZERTY keyboard the key right of
            // Tab gives Q by place and A by symbol.
            input.key = keyAt(event.key.scancode);
            input.symbol = keyFor(event.key.key);
            input.modifiers = modifiersOf(event.key.mod);
            SDL_GetMouseState(&input.x, &input.y);  // keys that act on the cell under the pointer
            break;
        case SDL_EVENT_TEXT_INPUT:
            input.kind = InputKind::TextInput;
            // A null text becomes an empty one.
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
            input.kind =
                event.type == SDL_EVENT_MOUSE_BUTTON_DOWN ? InputKind::MouseButtonDown : InputKind::MouseButtonUp;
            input.button = buttonOf(event.button.button);
            input.x = event.button.x;
            input.y = event.button.y;
            break;
        case SDL_EVENT_MOUSE_WHEEL:
            input.kind = InputKind::MouseWheel;
            // Only the vertical part is kept, so a purely sideways scroll arrives with a wheel
            // value of 0.
            input.wheel = event.wheel.y;
            // The pointer's position is SDL's current one, read while the event is translated.
            SDL_GetMouseState(&input.x, &input.y);
            break;
        case SDL_EVENT_RENDER_TARGETS_RESET:
        // These renderer events lie outside SDL's range of window events, so the test under
        // default would not catch them.
        case SDL_EVENT_RENDER_DEVICE_RESET: input.kind = InputKind::WindowChanged; break;
        default:
            // A close request is a window event too, but it was decided above.
            if (event.type >= SDL_EVENT_WINDOW_FIRST && event.type <= SDL_EVENT_WINDOW_LAST)
                input.kind = InputKind::WindowChanged;
            // Whatever else arrives, key releases among them, leaves with the default kind.
            break;
    }
    return input;
}

}  // namespace zam
