// The window system's events in the editor's own terms.
#include "window/input/input-event-window.hpp"

#include <gtest/gtest.h>

namespace zam {
namespace {

// Zeroes the whole event first, so the fields a test doesn't set have a known value. The scancode
// names the place on the keyboard and the keycode the symbol the layout puts there, and the tests
// vary the two separately.
SDL_Event keyDown(SDL_Scancode scancode, SDL_Keycode symbol, SDL_Keymod modifiers = SDL_KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_EVENT_KEY_DOWN;
    event.key.scancode = scancode;
    event.key.key = symbol;
    event.key.mod = modifiers;
    return event;
}

// Steps through the enum by number, which works only while A to Z and Digit0 to Digit9 are
// declared without gaps and in order.
Key offset(Key first, int steps) { return static_cast<Key>(static_cast<int>(first) + steps); }

TEST(InputEventTest, EveryLetterAndDigitIsToldApartByPlaceAndBySymbol) {
    for (int i = 0; i < 26; ++i) {
        // Place and symbol move together here, as on a layout that matches the scancode names. A
        // layout where they differ is tried in KeysAndModifiers.
        const InputEvent event = describeEvent(keyDown(static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), SDLK_A + i));
        EXPECT_EQ(event.kind, InputKind::KeyDown);
        EXPECT_EQ(event.key, offset(Key::A, i)) << i;
        EXPECT_EQ(event.symbol, offset(Key::A, i)) << i;
    }
    // The keyboard's places run from 1 to 9 and then 0; the symbols from 0 to 9.
    for (int i = 0; i < 10; ++i) {
        // For i = 0 this picks SDL_SCANCODE_0, which follows 9; for i = 9 it gives SDL_SCANCODE_1
        // + 8, which is SDL_SCANCODE_9.
        const auto place = static_cast<SDL_Scancode>(i == 0 ? SDL_SCANCODE_0 : SDL_SCANCODE_1 + i - 1);
        const InputEvent event = describeEvent(keyDown(place, SDLK_0 + i));
        EXPECT_EQ(event.key, offset(Key::Digit0, i)) << i;
        EXPECT_EQ(event.symbol, offset(Key::Digit0, i)) << i;
    }
}

TEST(InputEventTest, KeysAndModifiers) {
    // Key is expected from the scancode and symbol from the keycode, so a mix-up of the two shows
    // in the rows where they differ.
    struct Case {
        const char* name;
        SDL_Event event;
        Key key;
        Key symbol;
        KeyModifiers modifiers;
    };
    // Left and right variants of a modifier end in the same flag, and the lock keys set none.
    // Place and symbol are translated independently: an unknown place with an Up symbol gives
    // Key::None and Key::Up. Keys without an entry of their own, such as Space or keypad 1, become
    // Key::None but are still KeyDown events.
    const Case cases[] = {
        {"Ctrl+G", keyDown(SDL_SCANCODE_G, SDLK_G, SDL_KMOD_LCTRL), Key::G, Key::G, {.ctrl = true}},
        {"right Ctrl", keyDown(SDL_SCANCODE_S, SDLK_S, SDL_KMOD_RCTRL), Key::S, Key::S, {.ctrl = true}},
        {"Shift+Ctrl",
         keyDown(SDL_SCANCODE_Z, SDLK_Z, SDL_Keymod(SDL_KMOD_LCTRL | SDL_KMOD_RSHIFT)),
         Key::Z,
         Key::Z,
         {.ctrl = true, .shift = true}},
        {"Alt", keyDown(SDL_SCANCODE_S, SDLK_S, SDL_KMOD_RALT), Key::S, Key::S, {.alt = true}},
        {"Num Lock and Caps Lock are no modifiers",
         keyDown(SDL_SCANCODE_S, SDLK_S, SDL_Keymod(SDL_KMOD_NUM | SDL_KMOD_CAPS)),
         Key::S,
         Key::S,
         {}},
        {"a layout that puts A where Q is", keyDown(SDL_SCANCODE_Q, SDLK_A), Key::Q, Key::A, {}},
        {"an Up symbol at an unknown place", keyDown(SDL_SCANCODE_UNKNOWN, SDLK_UP), Key::None, Key::Up, {}},
        {"keypad 1 is none of the digits", keyDown(SDL_SCANCODE_KP_1, SDLK_KP_1), Key::None, Key::None, {}},
        {"Return", keyDown(SDL_SCANCODE_RETURN, SDLK_RETURN), Key::Return, Key::Return, {}},
        {"keypad Enter", keyDown(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), Key::KeypadEnter, Key::KeypadEnter, {}},
        {"Escape", keyDown(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), Key::Escape, Key::Escape, {}},
        {"Backspace", keyDown(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), Key::Backspace, Key::Backspace, {}},
        {"Tab", keyDown(SDL_SCANCODE_TAB, SDLK_TAB), Key::Tab, Key::Tab, {}},
        {"Delete", keyDown(SDL_SCANCODE_DELETE, SDLK_DELETE), Key::Delete, Key::Delete, {}},
        {"minus", keyDown(SDL_SCANCODE_MINUS, SDLK_MINUS), Key::Minus, Key::Minus, {}},
        {"equals", keyDown(SDL_SCANCODE_EQUALS, SDLK_EQUALS), Key::Equals, Key::Equals, {}},
        {"[", keyDown(SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET), Key::LeftBracket, Key::LeftBracket, {}},
        {"]", keyDown(SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET), Key::RightBracket, Key::RightBracket, {}},
        {"Up", keyDown(SDL_SCANCODE_UP, SDLK_UP), Key::Up, Key::Up, {}},
        {"Down", keyDown(SDL_SCANCODE_DOWN, SDLK_DOWN), Key::Down, Key::Down, {}},
        {"Space is not told apart", keyDown(SDL_SCANCODE_SPACE, SDLK_SPACE), Key::None, Key::None, {}},
    };
    for (const Case& c : cases) {
        const InputEvent event = describeEvent(c.event);
        EXPECT_EQ(event.kind, InputKind::KeyDown) << c.name;
        EXPECT_EQ(event.key, c.key) << c.name;
        EXPECT_EQ(event.symbol, c.symbol) << c.name;
        EXPECT_EQ(event.modifiers, c.modifiers) << c.name;
    }
}

TEST(InputEventTest, ButtonsMotionAndText) {
    struct Case {
        std::uint8_t sdlButton;
        MouseButton button;
    };
    // The extra buttons X1 and X2 map to MouseButton::None, yet the loop still expects their press
    // and release to keep kind and position.
    const Case cases[] = {{SDL_BUTTON_LEFT, MouseButton::Left},
                          {SDL_BUTTON_MIDDLE, MouseButton::Middle},
                          {SDL_BUTTON_RIGHT, MouseButton::Right},
                          {SDL_BUTTON_X1, MouseButton::None},
                          {SDL_BUTTON_X2, MouseButton::None}};
    for (const Case& c : cases) {
        for (const SDL_EventType type : {SDL_EVENT_MOUSE_BUTTON_DOWN, SDL_EVENT_MOUSE_BUTTON_UP}) {
            SDL_Event sdl{};
            sdl.type = type;
            sdl.button.button = c.sdlButton;
            // 12.5 can be held exactly in a float, so the comparison below needs no tolerance.
            sdl.button.x = 12.5f;
            sdl.button.y = 40;
            const InputEvent event = describeEvent(sdl);
            EXPECT_EQ(event.kind,
                      type == SDL_EVENT_MOUSE_BUTTON_DOWN ? InputKind::MouseButtonDown : InputKind::MouseButtonUp);
            // Cast to int because a std::uint8_t would be printed as a character.
            EXPECT_EQ(event.button, c.button) << int(c.sdlButton);
            EXPECT_EQ(event.x, 12.5f);
            EXPECT_EQ(event.y, 40);
        }
    }

    SDL_Event motion{};
    motion.type = SDL_EVENT_MOUSE_MOTION;
    motion.motion.x = 300;
    motion.motion.y = 200;
    // The relative movement differs from the position in size and sign, so swapped fields would be
    // noticed. It is expected in dx and dy.
    motion.motion.xrel = -3;
    motion.motion.yrel = 4;
    const InputEvent moved = describeEvent(motion);
    EXPECT_EQ(moved.kind, InputKind::MouseMotion);
    EXPECT_EQ(moved.button, MouseButton::None);
    EXPECT_EQ(moved.x, 300);
    EXPECT_EQ(moved.y, 200);
    EXPECT_EQ(moved.dx, -3);
    EXPECT_EQ(moved.dy, 4);

    SDL_Event text{};
    text.type = SDL_EVENT_TEXT_INPUT;
    // The two UTF-8 bytes of é, written as escapes so that the test doesn't depend on the source
    // file's encoding.
    text.text.text = "\xC3\xA9";
    EXPECT_EQ(describeEvent(text).kind, InputKind::TextInput);
    EXPECT_EQ(describeEvent(text).text, "\xC3\xA9");
    // A null text pointer has to come out as an empty string, not be read as text.
    text.text.text = nullptr;
    EXPECT_EQ(describeEvent(text).text, "");
}

// Chains the two functions: describeEvent translates the SDL event, and asksForFrame decides from
// the result alone. Exposure, size, focus and render resets ask for a new frame; input and closing
// events don't ask for one through this function.
TEST(InputEventTest, WindowSystemEventsThatNeedANewFrame) {
    struct Case {
        SDL_EventType type;
        bool asks;
    };
    const Case cases[] = {
        {SDL_EVENT_WINDOW_EXPOSED, true},
        {SDL_EVENT_WINDOW_SHOWN, true},
        {SDL_EVENT_WINDOW_RESIZED, true},
        {SDL_EVENT_WINDOW_PIXEL_SIZE_CHANGED, true},
        {SDL_EVENT_WINDOW_FOCUS_GAINED, true},
        {SDL_EVENT_WINDOW_FOCUS_LOST, true},
        {SDL_EVENT_WINDOW_RESTORED, true},
        {SDL_EVENT_RENDER_TARGETS_RESET, true},
        {SDL_EVENT_RENDER_DEVICE_RESET, true},
        {SDL_EVENT_WINDOW_CLOSE_REQUESTED, false},
        {SDL_EVENT_QUIT, false},
        {SDL_EVENT_MOUSE_MOTION, false},
        {SDL_EVENT_KEY_UP, false},
        {SDL_EVENT_CLIPBOARD_UPDATE, false},
    };
    for (const Case& c : cases) {
        // Only the type is filled in, so the answer has to follow from the kind of event and not
        // from its details.
        SDL_Event event{};
        event.type = c.type;
        EXPECT_EQ(asksForFrame(describeEvent(event)), c.asks) << c.type;
    }
    // Closing the window asks for no frame in the table above, so its kind is checked separately
    // here.
    SDL_Event close{};
    close.type = SDL_EVENT_WINDOW_CLOSE_REQUESTED;
    EXPECT_EQ(describeEvent(close).kind, InputKind::CloseRequested);
}

}  // namespace
}  // namespace zam
