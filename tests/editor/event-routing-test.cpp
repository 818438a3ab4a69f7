/*
 * Checks how one input event and the current editor state become one editor action. The table
 * tests build a core with makeCore, change copies of it through with, and list rows of state,
 * event and expected action. A loop then hands each row to decideAction with the fixed window
 * height and compares the returned action. The actions are compared but never carried out, so a
 * gesture, selection or open text entry has to be written into the core by hand before the event
 * is judged. The last test leaves decideAction aside and walks nextMode through the order of the
 * modes.
 */
#include "event-routing.hpp"

#include <gtest/gtest.h>

#include "session-commands.hpp"
#include "input-events.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

using namespace test;

// Fixes where the status band lies. With 800, presses at y 772 and 799 and a wheel turn at 780
// fall into the band and do nothing, while a press at 744 still reaches a property row. Changing
// the height can break those rows, because their positions are plain numbers and don't follow it.
constexpr float outputHeight = 800;

// Builds the common starting state, with one placement on the level and nothing selected. The
// level comes from ggLevel even for LevelMode::Normal and only its mode is overwritten, so a
// normal-level row also shows that GG data left in the config doesn't make the GG commands
// available.
EditorCore makeCore(LevelMode mode, EditorMode editorMode = EditorMode::Terrain) {
    EditorCore core;
    core.document.level = test::ggLevel(100, 80);
    core.document.level.config.mode = mode;
    // The press that expects row 12 as the last GG row depends on there being three sign texts.
    // Another count here would change which rows exist.
    core.document.level.config.gg.signTexts.resize(3);
    // The only placement, so a row that sets selectedPlacement to 0 means this one. It starts as a
    // turret, and the gate and teleport rows overwrite its kind in their own copy. The kind is
    // stored as a byte, hence the cast from the enum.
    core.document.level.placements = {{5, 5, static_cast<std::uint8_t>(PlacementKind::Turret), {}}};
    core.session.editorMode = editorMode;
    return core;
}

// One table row. The core is held by value, so the state set up for one row can't leak into
// another.
struct RoutingCase {
    const char* name;
    EditorCore core;
    InputEvent event;
    // An empty {} gives a default action, which the rows use for input that must have no effect.
    EditorAction expected;
};

// Takes the core by value and returns the changed copy, so the const cores shared by a table stay
// as they were and the change can be written inside the row itself. Setup may be anything callable
// with an EditorCore&.
template <typename Setup>
EditorCore with(EditorCore core, Setup setup) {
    setup(core);
    return core;
}

TEST(EventRoutingTest, KeysInNormalEditing) {
    // Terrain by default argument. In this mode minus steps the opacity and Up does nothing, while
    // in Objects the same keys step a property, so rows about other modes set editorMode
    // themselves.
    const EditorCore normal = makeCore(LevelMode::Normal);
    // Starts in Rules, not Terrain. The rows for Down and for the Up key code expect StepRule, and
    // the Ctrl+G row expects nothing, because of this mode.
    const EditorCore gg = makeCore(LevelMode::Gg, EditorMode::Rules);
    // Many rows differ from a neighbour in one condition only. Escape asks to close, but cancels
    // the pairing when a source is set, and index 0 counts as set. Digit keys count from 1 and
    // property rows from 0, so key 3 gives row 2 and key 5 gives row 4. G goes by the pointer:
    // (400, 300) is canvas, (300, 300) is sidebar and (400, 51) still belongs to the toolbar. The
    // Up key code row uses a lambda called on the spot, since its event needs a change after key
    // has built it.
    const RoutingCase cases[] = {
        {"Ctrl+S saves", normal, key(SDL_SCANCODE_S, SDL_KMOD_LCTRL), plainAction(ActionKind::Save)},
        {"right Ctrl works too", normal, key(SDL_SCANCODE_S, SDL_KMOD_RCTRL), plainAction(ActionKind::Save)},
        {"S alone does nothing", normal, key(SDL_SCANCODE_S), {}},
        {"Ctrl+A toggles the attribute layer", normal, key(SDL_SCANCODE_A, SDL_KMOD_LCTRL),
         plainAction(ActionKind::ToggleAttributes)},
        {"Ctrl+F fits", normal, key(SDL_SCANCODE_F, SDL_KMOD_LCTRL), plainAction(ActionKind::FitView)},
        {"Ctrl+E exports", normal, key(SDL_SCANCODE_E, SDL_KMOD_LCTRL), plainAction(ActionKind::Export)},
        {"Ctrl+Z undoes", normal, key(SDL_SCANCODE_Z, SDL_KMOD_LCTRL), plainAction(ActionKind::Undo)},
        {"Ctrl+Y redoes", normal, key(SDL_SCANCODE_Y, SDL_KMOD_LCTRL), plainAction(ActionKind::Redo)},
        {"Shift+Ctrl+Z still undoes", normal, key(SDL_SCANCODE_Z, SDL_Keymod(SDL_KMOD_LCTRL | SDL_KMOD_LSHIFT)),
         plainAction(ActionKind::Undo)},
        {"Ctrl+N in a normal level does nothing", normal, key(SDL_SCANCODE_N, SDL_KMOD_LCTRL), {}},
        {"Ctrl+N in a GG level names a theme", gg, key(SDL_SCANCODE_N, SDL_KMOD_LCTRL),
         plainAction(ActionKind::StartThemeName)},
        {"P in a normal level does nothing", normal, key(SDL_SCANCODE_P), {}},
        {"P previews a GG level in any mode", gg, key(SDL_SCANCODE_P), plainAction(ActionKind::Preview)},
        {"Escape asks to close", normal, key(SDL_SCANCODE_ESCAPE), plainAction(ActionKind::RequestClose)},
        {"Escape cancels a waiting pairing", with(normal, [](EditorCore& c) { c.session.objects.pairingSource = 0; }),
         key(SDL_SCANCODE_ESCAPE), plainAction(ActionKind::CancelPairing)},
        {"Tab cycles", normal, key(SDL_SCANCODE_TAB), plainAction(ActionKind::CycleMode)},
        {"[ shrinks the brush", normal, key(SDL_SCANCODE_LEFTBRACKET), stepAction(ActionKind::StepBrush, -1)},
        {"] grows the brush", normal, key(SDL_SCANCODE_RIGHTBRACKET), stepAction(ActionKind::StepBrush, 1)},
        {"minus steps the opacity down", normal, key(SDL_SCANCODE_MINUS), stepAction(ActionKind::StepOpacity, -1)},
        {"equals steps the opacity up", normal, key(SDL_SCANCODE_EQUALS), stepAction(ActionKind::StepOpacity, 1)},
        {"Up does nothing in Terrain", normal, key(SDL_SCANCODE_UP), {}},
        {"Return on the maker row edits", with(normal, [](EditorCore& c) { c.session.editorMode = EditorMode::Rules; }),
         key(SDL_SCANCODE_RETURN), stepAction(ActionKind::StepRule, 1)},
        {"Return on another rule row does nothing",
         with(normal, [](EditorCore& c) { c.session.editorMode = EditorMode::Rules; c.session.cursor.ruleRow = 3; }),
         key(SDL_SCANCODE_RETURN), {}},
        {"Return on a sign line edits",
         with(gg, [](EditorCore& c) { c.session.editorMode = EditorMode::GG; c.session.cursor.ggRow = 7; }),
         key(SDL_SCANCODE_RETURN), stepAction(ActionKind::StepGgSetting, 1)},
        {"Return on a GG setting does nothing",
         with(gg, [](EditorCore& c) { c.session.editorMode = EditorMode::GG; c.session.cursor.ggRow = 6; }),
         key(SDL_SCANCODE_RETURN), {}},
        {"Down steps a rule down", gg, key(SDL_SCANCODE_DOWN), stepAction(ActionKind::StepRule, -1)},
        {"the Up key code counts as Up", gg, [] { InputEvent e = key(SDL_SCANCODE_UNKNOWN); e.key = SDLK_UP; return e; }(),
         stepAction(ActionKind::StepRule, 1)},
        {"3 selects the third property row", with(normal, [](EditorCore& c) { c.session.editorMode = EditorMode::Objects; }),
         key(SDL_SCANCODE_3), indexAction(ActionKind::SelectPropertyRow, 2)},
        {"Delete without a selection does nothing",
         with(normal, [](EditorCore& c) { c.session.editorMode = EditorMode::Objects; }), key(SDL_SCANCODE_DELETE), {}},
        {"minus steps the property in Objects", with(normal, [](EditorCore& c) { c.session.editorMode = EditorMode::Objects; }),
         key(SDL_SCANCODE_MINUS), stepAction(ActionKind::StepProperty, -1)},
        {"Up steps the property up", with(normal, [](EditorCore& c) { c.session.editorMode = EditorMode::Objects; }),
         key(SDL_SCANCODE_UP), stepAction(ActionKind::StepProperty, 1)},
        {"Down steps the property down", with(normal, [](EditorCore& c) { c.session.editorMode = EditorMode::Objects; }),
         key(SDL_SCANCODE_DOWN), stepAction(ActionKind::StepProperty, -1)},
        {"5 selects the fifth row, hidden or not", with(normal, [](EditorCore& c) { c.session.editorMode = EditorMode::Objects; }),
         key(SDL_SCANCODE_5), indexAction(ActionKind::SelectPropertyRow, 4)},
        {"keypad 1 is no row key", with(normal, [](EditorCore& c) { c.session.editorMode = EditorMode::Objects; }),
         key(SDL_SCANCODE_KP_1), {}},
        {"G over the canvas fills in Terrain", normal, keyAt(SDL_SCANCODE_G, 400, 300),
         pointAction(ActionKind::FillRegion, 400, 300)},
        {"Ctrl+G over the canvas replaces in Terrain", normal, keyAt(SDL_SCANCODE_G, 400, 300, SDL_KMOD_RCTRL),
         pointAction(ActionKind::ReplaceAttribute, 400, 300)},
        {"G over the sidebar does nothing", normal, keyAt(SDL_SCANCODE_G, 300, 300), {}},
        {"G over the toolbar does nothing", normal, keyAt(SDL_SCANCODE_G, 400, 51), {}},
        {"G in Objects does nothing", with(normal, [](EditorCore& c) { c.session.editorMode = EditorMode::Objects; }),
         keyAt(SDL_SCANCODE_G, 400, 300), {}},
        {"Ctrl+G in Rules does nothing", gg, keyAt(SDL_SCANCODE_G, 400, 300, SDL_KMOD_LCTRL), {}},
        {"Backspace deletes the selection",
         with(normal, [](EditorCore& c) { c.session.editorMode = EditorMode::Objects; c.session.objects.selectedPlacement = 0; }),
         key(SDL_SCANCODE_BACKSPACE), plainAction(ActionKind::DeletePlacement)},
    };
    // A failed comparison reports this same line whichever row caused it, so the row's name is
    // added to the message.
    for (const RoutingCase& c : cases) EXPECT_EQ(decideAction(c.core, c.event, outputHeight), c.expected) << c.name;
}

// Position and button are weighed together. The status band comes before the button, so a middle
// press at y 799 does nothing, although a middle press at (20, 20) starts panning even over the
// toolbar. A right press in Terrain picks at (100, 300), over the sidebar, where a left press
// would go to the palette.
TEST(EventRoutingTest, Presses) {
    const EditorCore normal = makeCore(LevelMode::Normal);
    // In Terrain here, so the GG tab row asks for a real change of mode. Rows about the GG panel
    // switch to that mode in their own copy.
    const EditorCore gg = makeCore(LevelMode::Gg);
    // Nothing is selected, which the press at y 680 relies on: it expects no action because there
    // are no property rows to hit.
    const EditorCore objects = makeCore(LevelMode::Normal, EditorMode::Objects);
    const EditorCore rules = makeCore(LevelMode::Normal, EditorMode::Rules);
    // Sidebar positions are written as top edge plus row height times index. 66 + 24 * 2 = 114 is
    // the upper edge of palette row 2, 66 + 40 * 4 = 226 that of rule row 4 and 112 + 48 * 12 =
    // 688 that of GG row 12, so an edge has to count for the row below it. Object rows are 58
    // high: y 100 is 34 into row 0, and 66 + 58 * 8 + 20 = 550 is 20 into row 8. Property rows
    // start at 668, which puts 744 4 into row 3.
    const RoutingCase cases[] = {
        {"status band", normal, press(SDL_BUTTON_LEFT, 600, 772), {}},
        {"middle in the status band", normal, press(SDL_BUTTON_MIDDLE, 600, 799), {}},
        {"between two toolbar buttons", normal, press(SDL_BUTTON_LEFT, 93, 20), {}},
        {"toolbar below the buttons", normal, press(SDL_BUTTON_LEFT, 400, 47), {}},
        {"GG tab of a normal level", normal, press(SDL_BUTTON_LEFT, 300, 20), {}},
        {"GG tab of a GG level", gg, press(SDL_BUTTON_LEFT, 300, 20), modeAction(EditorMode::GG)},
        {"Rules tab", normal, press(SDL_BUTTON_LEFT, 200, 20), modeAction(EditorMode::Rules)},
        {"Save button", normal, press(SDL_BUTTON_LEFT, 500, 20), plainAction(ActionKind::Save)},
        {"Opacity -", normal, press(SDL_BUTTON_LEFT, 900, 20), stepAction(ActionKind::StepOpacity, -1)},
        {"Brush +", normal, press(SDL_BUTTON_LEFT, 1130, 20), stepAction(ActionKind::StepBrush, 1)},
        {"Check", normal, press(SDL_BUTTON_LEFT, 1200, 20), plainAction(ActionKind::Check)},
        {"Preview", with(gg, [](EditorCore& c) { c.session.editorMode = EditorMode::GG; }),
         press(SDL_BUTTON_LEFT, 1200, 20), plainAction(ActionKind::Preview)},
        {"palette row", normal, press(SDL_BUTTON_LEFT, 100, 66 + 24 * 2), indexAction(ActionKind::SelectAttribute, 2)},
        {"left of the palette rows", normal, press(SDL_BUTTON_LEFT, 5, 100), {}},
        {"right of the palette rows", normal, press(SDL_BUTTON_LEFT, 305, 100), {}},
        {"rule row", rules, press(SDL_BUTTON_LEFT, 100, 66 + 40 * 4), indexAction(ActionKind::SelectRuleRow, 4)},
        {"GG header", with(gg, [](EditorCore& c) { c.session.editorMode = EditorMode::GG; }),
         press(SDL_BUTTON_LEFT, 100, 100), {}},
        {"last GG row with three signs", with(gg, [](EditorCore& c) { c.session.editorMode = EditorMode::GG; }),
         press(SDL_BUTTON_LEFT, 100, 112 + 48 * 12), indexAction(ActionKind::SelectGgRow, 12)},
        {"object palette", objects, press(SDL_BUTTON_LEFT, 100, 100), indexAction(ActionKind::SelectObjectTool, 0)},
        {"last object palette row", objects, press(SDL_BUTTON_LEFT, 100, 66 + 58 * 8 + 20),
         indexAction(ActionKind::SelectObjectTool, 8)},
        {"below the palette without a selection", objects, press(SDL_BUTTON_LEFT, 100, 680), {}},
        {"a property row of the selected turret", with(objects, [](EditorCore& c) { c.session.objects.selectedPlacement = 0; }),
         press(SDL_BUTTON_LEFT, 100, 668 + 24 * 3 + 4), indexAction(ActionKind::PressPropertyRow, 3)},
        {"Value - steps the property", objects, press(SDL_BUTTON_LEFT, 900, 20), stepAction(ActionKind::StepProperty, -1)},
        {"Check without a selection in Objects", objects, press(SDL_BUTTON_LEFT, 1200, 20), plainAction(ActionKind::Check)},
        {"Linked with a selected gate", with(objects, [](EditorCore& c) {
             // The button at (1200, 20) changes its meaning with mode and selection. In Objects it
             // checks the level when nothing is selected, but toggles the link of a selected gate,
             // so the turret has to become a gate first.
             c.document.level.placements[0].kind = static_cast<std::uint8_t>(PlacementKind::Gate);
             c.session.objects.selectedPlacement = 0;
         }),
         press(SDL_BUTTON_LEFT, 1200, 20), plainAction(ActionKind::ToggleGateLink)},
        {"Pair with a selected teleport", with(objects, [](EditorCore& c) {
             // With a teleport in the same slot, the same press at the same place has to start a
             // pairing instead.
             c.document.level.placements[0].kind = static_cast<std::uint8_t>(PlacementKind::Teleport);
             c.session.objects.selectedPlacement = 0;
         }),
         press(SDL_BUTTON_LEFT, 1200, 20), plainAction(ActionKind::StartPairing)},
        {"a selected gate outside Objects mode checks", with(normal, [](EditorCore& c) {
             // Same gate and same selection as in the Linked row, but the core is in Terrain. If
             // routing looked at the selection alone, this press would toggle the gate instead of
             // checking the level.
             c.document.level.placements[0].kind = static_cast<std::uint8_t>(PlacementKind::Gate);
             c.session.objects.selectedPlacement = 0;
         }),
         press(SDL_BUTTON_LEFT, 1200, 20), plainAction(ActionKind::Check)},
        {"canvas in Terrain", normal, press(SDL_BUTTON_LEFT, 400, 300), pointAction(ActionKind::BeginPaint, 400, 300)},
        {"canvas in Objects", objects, press(SDL_BUTTON_LEFT, 400, 300),
         pointAction(ActionKind::ObjectCanvasPress, 400, 300)},
        {"canvas in Rules", rules, press(SDL_BUTTON_LEFT, 400, 300), {}},
        {"middle anywhere", normal, press(SDL_BUTTON_MIDDLE, 20, 20), plainAction(ActionKind::StartPanning)},
        {"right picks even over the sidebar", normal, press(SDL_BUTTON_RIGHT, 100, 300),
         pointAction(ActionKind::PickAttribute, 100, 300)},
        {"right selects in Objects", objects, press(SDL_BUTTON_RIGHT, 400, 300),
         pointAction(ActionKind::SelectPlacementAt, 400, 300)},
        {"right in Rules", rules, press(SDL_BUTTON_RIGHT, 400, 300), {}},
        {"left release", normal, release(SDL_BUTTON_LEFT), plainAction(ActionKind::EndLeftGesture)},
        {"middle release", normal, release(SDL_BUTTON_MIDDLE), plainAction(ActionKind::EndPanning)},
        {"right release", normal, release(SDL_BUTTON_RIGHT), {}},
    };
    for (const RoutingCase& c : cases) EXPECT_EQ(decideAction(c.core, c.event, outputHeight), c.expected) << c.name;
}

// Motion is judged by the gesture flags in the session, not by the buttons in the event, so the
// same movement gives a different action in each state.
TEST(EventRoutingTest, MotionAndWheel) {
    const EditorCore normal = makeCore(LevelMode::Normal);
    // Leaves the mode at Terrain, where the flag leads to Paint. The Objects row sets the same
    // flag and expects nothing.
    const auto painting = [](EditorCore& c) { c.session.gestures.painting = true; };
    // The motion rows use position (400, 300) and movement (3, 4) to tell the two apart: Pan
    // carries the movement, Paint and DragStep the position. The wheel goes by position too. At
    // (100, 300) it scrolls the sidebar, while (100, 20) lies above it in the toolbar and zooms. A
    // vertical amount of 0 still gives a Zoom action with 0 rather than none.
    const RoutingCase cases[] = {
        {"idle motion", normal, motion(400, 300, 3, 4), {}},
        {"panning wins over painting",
         with(normal, [](EditorCore& c) { c.session.gestures.panning = c.session.gestures.painting = true; }),
         motion(400, 300, 3, 4), pointAction(ActionKind::Pan, 3, 4)},
        {"painting in Terrain", with(normal, painting), motion(400, 300, 3, 4), pointAction(ActionKind::Paint, 400, 300)},
        {"painting flag in Objects paints nothing",
         with(normal, [](EditorCore& c) { c.session.gestures.painting = true; c.session.editorMode = EditorMode::Objects; }),
         motion(400, 300, 3, 4), {}},
        {"drag needs a selection",
         with(normal, [](EditorCore& c) { c.session.gestures.dragging = true; c.session.editorMode = EditorMode::Objects; }),
         motion(400, 300, 3, 4), {}},
        {"drag", with(normal, [](EditorCore& c) {
             c.session.gestures.dragging = true;
             c.session.editorMode = EditorMode::Objects;
             // The row before this one sets the same flag and mode without a selection and expects
             // nothing, so this line alone makes the motion a drag step.
             c.session.objects.selectedPlacement = 0;
         }),
         motion(400, 300, 3, 4), pointAction(ActionKind::DragStep, 400, 300)},
        {"wheel in the status band", normal, wheel(600, 780, 1), {}},
        {"wheel over the sidebar", normal, wheel(100, 300, -1), pointAction(ActionKind::ScrollSidebar, 100, 300, -1)},
        {"wheel over the toolbar zooms", normal, wheel(100, 20, 1), pointAction(ActionKind::Zoom, 100, 20, 1)},
        {"horizontal-only wheel zooms (out)", normal, wheel(600, 300, 0), pointAction(ActionKind::Zoom, 600, 300, 0)},
        {"quit", normal, ofKind(InputKind::Quit), plainAction(ActionKind::RequestClose)},
        {"close request", normal, ofKind(InputKind::CloseRequested), plainAction(ActionKind::RequestClose)},
        {"text input outside an entry", normal, ofKind(InputKind::TextInput), {}},
    };
    for (const RoutingCase& c : cases) EXPECT_EQ(decideAction(c.core, c.event, outputHeight), c.expected) << c.name;
}

// An open text entry has to block shortcuts and clicks that work elsewhere. Without it (500, 20)
// is the Save button, Ctrl+S saves and Tab cycles the mode; here all three must do nothing.
TEST(EventRoutingTest, TextEntryTakesKeysAndIgnoresTheMouse) {
    EditorCore core = makeCore(LevelMode::Normal, EditorMode::Rules);
    // Setting the kind is enough for routing to treat the entry as open; no entered text has to be
    // filled in.
    core.session.textEntry.kind = TextEntryKind::Maker;
    InputEvent text = ofKind(InputKind::TextInput);
    // This letter takes more than one byte in UTF-8, so the row also shows that the text is passed
    // on whole.
    text.text = "é";
    const EditorAction append = textAction("é");
    // The G row switches to Terrain because the key would fill a region there if no entry were
    // open. Close and quit share one action that ends the entry before closing, whereas Escape
    // ends only the entry.
    const RoutingCase cases[] = {
        {"toolbar click", core, press(SDL_BUTTON_LEFT, 500, 20), {}},
        {"canvas click", core, press(SDL_BUTTON_LEFT, 500, 300), {}},
        {"wheel", core, wheel(500, 300, 1), {}},
        {"Ctrl+S", core, key(SDL_SCANCODE_S, SDL_KMOD_LCTRL), {}},
        {"Tab", core, key(SDL_SCANCODE_TAB), {}},
        {"G over the canvas in Terrain", with(core, [](EditorCore& c) { c.session.editorMode = EditorMode::Terrain; }),
         keyAt(SDL_SCANCODE_G, 500, 300), {}},
        {"Return commits", core, key(SDL_SCANCODE_RETURN), plainAction(ActionKind::CommitTextEntry)},
        {"keypad Enter commits", core, key(SDL_SCANCODE_KP_ENTER), plainAction(ActionKind::CommitTextEntry)},
        {"Escape cancels", core, key(SDL_SCANCODE_ESCAPE), plainAction(ActionKind::CancelTextEntry)},
        {"Backspace erases", core, key(SDL_SCANCODE_BACKSPACE), plainAction(ActionKind::EraseTextCharacter)},
        {"text appends", core, text, append},
        {"close cancels first", core, ofKind(InputKind::CloseRequested), plainAction(ActionKind::CancelTextEntryThenClose)},
        {"quit cancels first", core, ofKind(InputKind::Quit), plainAction(ActionKind::CancelTextEntryThenClose)},
    };
    for (const RoutingCase& c : cases) EXPECT_EQ(decideAction(c.core, c.event, outputHeight), c.expected) << c.name;
}

// The second argument tells whether GG takes part in the cycle. decideAction answers Tab with a
// bare CycleMode, so the order itself is checked here.
TEST(EventRoutingTest, TabSkipsGgInNormalLevels) {
    EXPECT_EQ(nextMode(EditorMode::Terrain, false), EditorMode::Objects);
    EXPECT_EQ(nextMode(EditorMode::Objects, false), EditorMode::Rules);
    // Without GG, Rules is the last stop and wraps round to Terrain. With GG, Rules leads on to
    // GG, and the wrap happens from there.
    EXPECT_EQ(nextMode(EditorMode::Rules, false), EditorMode::Terrain);
    EXPECT_EQ(nextMode(EditorMode::Rules, true), EditorMode::GG);
    EXPECT_EQ(nextMode(EditorMode::GG, true), EditorMode::Terrain);
}

}  // namespace
}  // namespace zam
