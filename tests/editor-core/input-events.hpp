#pragma once

// Input events as the routing sees them, for tests.
#include <string>
#include <utility>

#include "interface/input-event.hpp"

namespace zam::test {

inline constexpr KeyModifiers ctrl{.ctrl = true};

// A key by its place alone; its symbol is left unknown, so only the place can decide.
inline InputEvent key(Key key, KeyModifiers modifiers = {}) {
    InputEvent event;
    event.kind = InputKind::KeyDown;
    event.key = key;
    event.modifiers = modifiers;
    return event;
}

// A key pressed with the pointer at a window point.
inline InputEvent keyAt(Key place, float x, float y, KeyModifiers modifiers = {}) {
    InputEvent event = key(place, modifiers);
    event.x = x;
    event.y = y;
    return event;
}

inline InputEvent press(MouseButton button, float x, float y) {
    InputEvent event;
    event.kind = InputKind::MouseButtonDown;
    event.button = button;
    event.x = x;
    event.y = y;
    return event;
}

inline InputEvent release(MouseButton button) {
    InputEvent event;
    event.kind = InputKind::MouseButtonUp;
    event.button = button;
    return event;
}

inline InputEvent motion(float x, float y, float dx, float dy) {
    InputEvent event;
    event.kind = InputKind::MouseMotion;
    event.x = x;
    event.y = y;
    event.dx = dx;
    event.dy = dy;
    return event;
}

inline InputEvent wheel(float x, float y, float amount) {
    InputEvent event;
    event.kind = InputKind::MouseWheel;
    event.x = x;
    event.y = y;
    event.wheel = amount;
    return event;
}

inline InputEvent typed(std::string text) {
    InputEvent event;
    event.kind = InputKind::TextInput;
    event.text = std::move(text);
    return event;
}

inline InputEvent ofKind(InputKind kind) {
    InputEvent event;
    event.kind = kind;
    return event;
}

inline InputEvent mouse(InputKind kind, MouseButton button, float x, float y) {
    InputEvent event;
    event.kind = kind;
    event.button = button;
    event.x = x;
    event.y = y;
    return event;
}

}  // namespace zam::test
