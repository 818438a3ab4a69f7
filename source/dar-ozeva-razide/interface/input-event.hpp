#pragma once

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

// The keys the editor tells apart: every letter and digit, so any of them can be given a meaning, and
// the other keys that have one.
enum class Key : std::uint8_t {
    None,  // any other key
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Return,
    KeypadEnter,
    Escape,
    Backspace,
    Tab,
    Delete,
    Minus,
    Equals,
    LeftBracket,
    RightBracket,
    Up,
    Down,
    F1,
};

// The modifier keys held down with a key; the left and right ones count alike.
struct KeyModifiers {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;

    bool operator==(const KeyModifiers&) const = default;
};

enum class MouseButton : std::uint8_t {
    None,  // any other button
    Left,
    Middle,
    Right,
};

// The parts of a window event that routing looks at, in the editor's own terms, so routing can be
// decided without a window.
struct InputEvent {
    InputKind kind = InputKind::Other;
    Key key = Key::None;     // the key by its place on the keyboard, whatever the layout
    Key symbol = Key::None;  // the key by what the keyboard layout makes of it
    KeyModifiers modifiers;
    MouseButton button = MouseButton::None;
    float x = 0.0f;  // pointer position; for a wheel or key event the pointer's position when it arrived
    float y = 0.0f;
    float dx = 0.0f;  // relative motion
    float dy = 0.0f;
    float wheel = 0.0f;  // vertical wheel amount
    std::string text;
};

// Whether the event is one of the window system's own that asks for the window to be drawn again.
bool asksForFrame(const InputEvent& event);

// A quit or a window close request: closing the window delivers both.
bool isCloseRequest(const InputEvent& event);

}  // namespace zam
