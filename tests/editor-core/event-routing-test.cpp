/*
 * Checks how one input event, together with the current editor state, is turned into one action.
 * Each test builds a few cores, lists cases that pair a core and an event with the expected
 * action, and runs them all through decideAction. Nothing carries the actions out, so no case
 * depends on the one before it. The state that steers the choice is the level mode, the editor
 * mode, the selections, the running gestures and an open text entry, and many cases differ from a
 * neighbour in just one of these to show which one decides.
 */
#include "interface/event-routing.hpp"

#include <gtest/gtest.h>

#include "editing/session-commands.hpp"
#include "input-events.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

using namespace test;

// The status band takes the bottom 28 pixels of the output, so at this height it starts at y =
// 772. The press and wheel cases in the band, and the property rows that end above it, are placed
// for this value and have to move if it changes.
constexpr float outputHeight = 800;

// Both kinds of level come from the same GG level, with only the mode field changed. A normal core
// therefore still carries three signs, and the cases where it refuses a GG action show that the
// mode decides and not the presence of GG data.
EditorCore makeCore(LevelMode mode, EditorMode editorMode = EditorMode::Terrain) {
    EditorCore core;
    core.document.level = test::ggLevel(100, 80);
    core.document.level.config.mode = mode;
    // Three signs of two lines each follow the seven settings, rows 0 to 6, so the GG list has 7 +
    // 6 = 13 rows and the last one is 12. The press on the last GG row relies on this count.
    core.document.level.config.gg.signTexts.resize(3);
    // The single placement has index 0, which is what selectedPlacement = 0 means throughout the
    // tests. It starts as a turret and is not selected; cases that need a gate or a teleport
    // change its kind in their own copy.
    core.document.level.placements = {{5, 5, static_cast<std::uint8_t>(PlacementKind::Turret), {}}};
    core.session.editorMode = editorMode;
    return core;
}

// The core is held by value, so a case can alter its state without touching the others. An
// expected action written as {} is the default EditorAction, which stands for an event that leads
// to nothing.
struct RoutingCase {
    const char* name;
    EditorCore core;
    InputEvent event;
    EditorAction expected;
};

// Takes the core by value and returns the changed copy, so a shared starting core stays as it was.
// That lets a table write the one difference a case is about right beside its event.
template <typename Setup>
EditorCore with(EditorCore core, Setup setup) {
    setup(core);
    return core;
}

// A key at a place the editor does not tell apart, which the layout gives the symbol of one it does.
InputEvent withSymbol(Key symbol) {
    // The key itself stays None, so the symbol is the only thing left that can select an action. A
    // plain None key is also tested and must do nothing.
    InputEvent event = key(Key::None);
    event.symbol = symbol;
    return event;
}

// Covers keys while no text entry is open. The same key can mean different things by mode: minus
// steps the opacity in Terrain but the property in Objects. Further modifiers do not block a Ctrl
// shortcut, so Ctrl+Alt+S still saves and Shift+Ctrl+Z still undoes.
TEST(EventRoutingTest, KeysInNormalEditing) {
    const EditorCore normal = makeCore(LevelMode::Normal);
    // Starting in Rules lets the arrow cases use this core unchanged. It also shows that
    // previewing and naming a theme need a GG level, not the GG mode.
    const EditorCore gg = makeCore(LevelMode::Gg, EditorMode::Rules);
    // Digit keys turn into zero-based rows, so 3 gives index 2 and 5 gives index 4, without asking
    // whether that row is shown. G acts only over the canvas, which begins at x = 310 and y = 52:
    // (400, 300) fills, while (300, 300) is in the sidebar and (400, 51) is still in the toolbar.
    const RoutingCase cases[] = {
        {"Ctrl+S saves", normal, key(Key::S, ctrl), plainAction(ActionKind::Save)},
        {"Ctrl+Alt+S saves too", normal, key(Key::S, KeyModifiers{.ctrl = true, .alt = true}),
         plainAction(ActionKind::Save)},
        {"S alone does nothing", normal, key(Key::S), {}},
        {"Ctrl+A toggles the attribute layer", normal, key(Key::A, ctrl), plainAction(ActionKind::ToggleAttributes)},
        {"Ctrl+F fits", normal, key(Key::F, ctrl), windowAction(WindowActionKind::FitView)},
        {"Ctrl+E exports", normal, key(Key::E, ctrl), windowAction(WindowActionKind::Export)},
        {"Ctrl+Z undoes", normal, key(Key::Z, ctrl), plainAction(ActionKind::Undo)},
        {"Ctrl+Y redoes", normal, key(Key::Y, ctrl), plainAction(ActionKind::Redo)},
        {"Shift+Ctrl+Z still undoes", normal, key(Key::Z, KeyModifiers{.ctrl = true, .shift = true}),
         plainAction(ActionKind::Undo)},
        {"Ctrl+N in a normal level does nothing", normal, key(Key::N, ctrl), {}},
        {"Ctrl+N in a GG level names a theme", gg, key(Key::N, ctrl), plainAction(ActionKind::StartThemeName)},
        {"P in a normal level does nothing", normal, key(Key::P), {}},
        {"P previews a GG level in any mode", gg, key(Key::P), windowAction(WindowActionKind::Preview)},
        {"Escape asks to close", normal, key(Key::Escape), windowAction(WindowActionKind::RequestClose)},
        {"Escape cancels a waiting pairing", with(normal, [](EditorCore& c) { c.session.objects.pairingSource = 0; }),
         key(Key::Escape), plainAction(ActionKind::CancelPairing)},
        {"Tab cycles", normal, key(Key::Tab), plainAction(ActionKind::CycleMode)},
        {"[ shrinks the brush", normal, key(Key::LeftBracket), stepAction(ActionKind::StepBrush, -1)},
        {"] grows the brush", normal, key(Key::RightBracket), stepAction(ActionKind::StepBrush, 1)},
        {"minus steps the opacity down", normal, key(Key::Minus), stepAction(ActionKind::StepOpacity, -1)},
        {"equals steps the opacity up", normal, key(Key::Equals), stepAction(ActionKind::StepOpacity, 1)},
        {"Up does nothing in Terrain", normal, key(Key::Up), {}},
        {"Return on the maker row edits", with(normal, [](EditorCore& c) { c.session.editorMode = EditorMode::Rules; }),
         key(Key::Return), windowAction(WindowActionKind::StepRule, 1)},
        {"Return on another rule row does nothing",
         with(normal,
              [](EditorCore& c) {
                  c.session.editorMode = EditorMode::Rules;
                  // The case before this one differs only in leaving the cursor where makeCore put
                  // it, on the maker row, and there Return starts an edit through StepRule with 1.
                  // Moving to row 3 is enough to make Return do nothing.
                  c.session.cursor.ruleRow = 3;
              }),
         key(Key::Return),
         {}},
        {"Return on a sign line edits",
         with(gg,
              [](EditorCore& c) {
                  c.session.editorMode = EditorMode::GG;
                  // Row 7 is the first sign line and row 6 the last setting, so this case and the
                  // next sit on both sides of the border. Return opens a sign line with the same
                  // action that steps a setting, StepGgSetting with 1.
                  c.session.cursor.ggRow = 7;
              }),
         key(Key::Return), stepAction(ActionKind::StepGgSetting, 1)},
        {"Return on a GG setting does nothing",
         with(gg,
              [](EditorCore& c) {
                  c.session.editorMode = EditorMode::GG;
                  c.session.cursor.ggRow = 6;
              }),
         key(Key::Return),
         {}},
        {"Down steps a rule down", gg, key(Key::Down), windowAction(WindowActionKind::StepRule, -1)},
        {"the Up symbol counts as Up", gg, withSymbol(Key::Up), windowAction(WindowActionKind::StepRule, 1)},
        {"the Down symbol counts as Down", gg, withSymbol(Key::Down), windowAction(WindowActionKind::StepRule, -1)},
        {"3 selects the third property row",
         with(normal, [](EditorCore& c) { c.session.editorMode = EditorMode::Objects; }), key(Key::Digit3),
         indexAction(ActionKind::SelectPropertyRow, 2)},
        {"Delete without a selection does nothing",
         with(normal, [](EditorCore& c) { c.session.editorMode = EditorMode::Objects; }),
         key(Key::Delete),
         {}},
        {"minus steps the property in Objects",
         with(normal, [](EditorCore& c) { c.session.editorMode = EditorMode::Objects; }), key(Key::Minus),
         stepAction(ActionKind::StepProperty, -1)},
        {"Up steps the property up", with(normal, [](EditorCore& c) { c.session.editorMode = EditorMode::Objects; }),
         key(Key::Up), stepAction(ActionKind::StepProperty, 1)},
        {"Down steps the property down",
         with(normal, [](EditorCore& c) { c.session.editorMode = EditorMode::Objects; }), key(Key::Down),
         stepAction(ActionKind::StepProperty, -1)},
        {"5 selects the fifth row, hidden or not",
         with(normal, [](EditorCore& c) { c.session.editorMode = EditorMode::Objects; }), key(Key::Digit5),
         indexAction(ActionKind::SelectPropertyRow, 4)},
        {"a key the editor does not tell apart does nothing in Objects",
         with(normal, [](EditorCore& c) { c.session.editorMode = EditorMode::Objects; }),
         key(Key::None),
         {}},
        {"G over the canvas fills in Terrain", normal, keyAt(Key::G, 400, 300),
         pointAction(ActionKind::FillRegion, 400, 300)},
        {"Ctrl+G over the canvas replaces in Terrain", normal, keyAt(Key::G, 400, 300, ctrl),
         pointAction(ActionKind::ReplaceAttribute, 400, 300)},
        {"G over the sidebar does nothing", normal, keyAt(Key::G, 300, 300), {}},
        {"G over the toolbar does nothing", normal, keyAt(Key::G, 400, 51), {}},
        {"G in Objects does nothing",
         with(normal, [](EditorCore& c) { c.session.editorMode = EditorMode::Objects; }),
         keyAt(Key::G, 400, 300),
         {}},
        {"Ctrl+G in Rules does nothing", gg, keyAt(Key::G, 400, 300, ctrl), {}},
        {"Backspace deletes the selection",
         with(normal,
              [](EditorCore& c) {
                  c.session.editorMode = EditorMode::Objects;
                  // Both the mode and a selected placement are needed. In the same mode without a
                  // selection, Delete gives no action, so a delete never goes out without a
                  // target.
                  c.session.objects.selectedPlacement = 0;
              }),
         key(Key::Backspace), plainAction(ActionKind::DeletePlacement)},
    };
    // The case name is added to a failure because every case fails on this same line. EXPECT_EQ
    // lets the loop go on, so one run reports all the cases that broke.
    for (const RoutingCase& c : cases) EXPECT_EQ(decideAction(c.core, c.event, outputHeight), c.expected) << c.name;
}

// Covers keys whose meaning depends on a region selection, the select tool or a floating block.
// Ctrl decides between two uses of one letter: X flips but Ctrl+X cuts, Z turns but Ctrl+Z still
// undoes even while a selection exists.
TEST(EventRoutingTest, RegionKeysAndButtons) {
    const EditorCore normal = makeCore(LevelMode::Normal);
    // Column 1, row 1, two cells wide and two high. The routing cases depend on a selection being
    // there, not on where it lies: Shift+G at (400, 300) fills the selection and its action
    // carries no point.
    const EditorCore selected = with(normal, [](EditorCore& c) {
        c.session.region.selection = OverlayRect{1, 1, 2, 2};
    });
    const EditorCore tool = with(normal, [](EditorCore& c) { c.session.region.selectTool = true; });
    // An empty block is enough, because the routing reacts to the block being present and not to
    // its cells. There is no selection here, so the Y case also shows that a floating block alone
    // can be turned.
    const EditorCore floating = with(normal, [](EditorCore& c) { c.session.region.floating = FloatingBlock{}; });
    // Built from the core with a selection, so the region selection is still set after the change
    // to Objects. Ctrl+V then goes back to toggling the picture, while Escape still clears the
    // selection before it would ask to close.
    const EditorCore objects = with(selected, [](EditorCore& c) { c.session.editorMode = EditorMode::Objects; });
    // The paste is carried out by the window but has to land at the pointer, so the action needs
    // both a window action kind and a point. The point is filled in by hand to match the key event
    // at (400, 300).
    EditorAction paste = windowAction(WindowActionKind::PasteRegion);
    paste.x = 400;
    paste.y = 300;
    // TurnRegion tells its three turns apart by index: 0 for left to right, 1 for top to bottom, 2
    // for a turn. A floating block comes before the usual meaning of the mouse: a left press
    // stamps it, a right press drops it and motion carries it. With just the select tool, a right
    // press still picks an attribute and motion alone does nothing.
    const RoutingCase cases[] = {
        {"R toggles the select tool", normal, key(Key::R), plainAction(ActionKind::ToggleSelectTool)},
        {"Ctrl+C copies", selected, key(Key::C, ctrl), windowAction(WindowActionKind::CopyRegion)},
        {"C alone does nothing", selected, key(Key::C), {}},
        {"Ctrl+X cuts", selected, key(Key::X, ctrl), windowAction(WindowActionKind::CutRegion)},
        {"Ctrl+V pastes at the pointer", normal, keyAt(Key::V, 400, 300, ctrl), paste},
        {"V alone still toggles the picture", selected, key(Key::V), plainAction(ActionKind::ToggleVisual)},
        {"Ctrl+V in Objects toggles the picture as before", objects, key(Key::V, ctrl),
         plainAction(ActionKind::ToggleVisual)},
        {"X flips left to right", selected, key(Key::X), indexAction(ActionKind::TurnRegion, 0)},
        {"Y flips top to bottom", floating, key(Key::Y), indexAction(ActionKind::TurnRegion, 1)},
        {"Z turns", selected, key(Key::Z), indexAction(ActionKind::TurnRegion, 2)},
        {"Z without a selection does nothing", normal, key(Key::Z), {}},
        {"Ctrl+Z still undoes", selected, key(Key::Z, ctrl), plainAction(ActionKind::Undo)},
        {"Ctrl+Y still redoes", floating, key(Key::Y, ctrl), plainAction(ActionKind::Redo)},
        {"Delete clears the selection's cells", selected, key(Key::Delete), plainAction(ActionKind::EraseSelection)},
        {"Delete without a selection does nothing", normal, key(Key::Delete), {}},
        {"Shift+G fills the selection", selected, keyAt(Key::G, 400, 300, {.shift = true}),
         plainAction(ActionKind::FillSelection)},
        {"Shift+G without a selection fills the region", normal, keyAt(Key::G, 400, 300, {.shift = true}),
         pointAction(ActionKind::FillRegion, 400, 300)},
        {"F1 shows the keys in any mode", objects, key(Key::F1), plainAction(ActionKind::ToggleKeyReference)},
        {"Escape in Objects still clears the selection first", objects, key(Key::Escape),
         plainAction(ActionKind::ClearSelection)},
        {"a left press selects with the tool", tool, press(MouseButton::Left, 400, 300),
         pointAction(ActionKind::RegionPress, 400, 300)},
        {"a left press stamps a floating block", floating, press(MouseButton::Left, 400, 300),
         pointAction(ActionKind::RegionPress, 400, 300)},
        {"a left press paints without either", selected, press(MouseButton::Left, 400, 300),
         pointAction(ActionKind::BeginPaint, 400, 300)},
        {"a right press drops a floating block", floating, press(MouseButton::Right, 400, 300),
         plainAction(ActionKind::DropFloatingBlock)},
        {"a right press picks with the tool", tool, press(MouseButton::Right, 400, 300),
         pointAction(ActionKind::PickAttribute, 400, 300)},
        {"motion carries a floating block", floating, motion(420, 310, 1, 1),
         pointAction(ActionKind::RegionPointer, 420, 310)},
        {"motion without a gesture does nothing", tool, motion(420, 310, 1, 1), {}},
    };
    for (const RoutingCase& c : cases) EXPECT_EQ(decideAction(c.core, c.event, outputHeight), c.expected) << c.name;
}

// Covers mouse presses by screen area. The status band is tested before the button, so even a
// middle press there does nothing, while elsewhere it starts panning, toolbar included. A right
// press picks an attribute over the sidebar too, but has no use in Rules.
TEST(EventRoutingTest, Presses) {
    const EditorCore normal = makeCore(LevelMode::Normal);
    const EditorCore gg = makeCore(LevelMode::Gg);
    const EditorCore objects = makeCore(LevelMode::Normal, EditorMode::Objects);
    const EditorCore rules = makeCore(LevelMode::Normal, EditorMode::Rules);
    // List rows come from the distance below the top of the list divided by the row height. In the
    // attribute palette, y = 66 + 48 = 114 gives (114 - 66) / 24 = row 2. In the object palette, y
    // = 550 gives (550 - 66) / 58 = 8 after rounding down. In the property list, y = 744 gives
    // (744 - 668) / 24 = 3. Releases need no position, and a left or middle one asks to end its
    // gesture even when none is running.
    const RoutingCase cases[] = {
        {"status band", normal, press(MouseButton::Left, 600, 772), {}},
        {"middle in the status band", normal, press(MouseButton::Middle, 600, 799), {}},
        {"between two toolbar buttons", normal, press(MouseButton::Left, 93, 20), {}},
        {"toolbar below the buttons", normal, press(MouseButton::Left, 400, 47), {}},
        {"GG tab of a normal level", normal, press(MouseButton::Left, 300, 20), {}},
        {"GG tab of a GG level", gg, press(MouseButton::Left, 300, 20), modeAction(EditorMode::GG)},
        {"Rules tab", normal, press(MouseButton::Left, 200, 20), modeAction(EditorMode::Rules)},
        {"Save button", normal, press(MouseButton::Left, 500, 20), plainAction(ActionKind::Save)},
        {"Opacity -", normal, press(MouseButton::Left, 900, 20), stepAction(ActionKind::StepOpacity, -1)},
        {"Brush +", normal, press(MouseButton::Left, 1130, 20), stepAction(ActionKind::StepBrush, 1)},
        {"Check", normal, press(MouseButton::Left, 1200, 20), windowAction(WindowActionKind::Check)},
        {"Preview", with(gg, [](EditorCore& c) { c.session.editorMode = EditorMode::GG; }),
         press(MouseButton::Left, 1200, 20), windowAction(WindowActionKind::Preview)},
        {"palette row", normal, press(MouseButton::Left, 100, 66 + 24 * 2),
         indexAction(ActionKind::SelectAttribute, 2)},
        {"left of the palette rows", normal, press(MouseButton::Left, 5, 100), {}},
        {"right of the palette rows", normal, press(MouseButton::Left, 305, 100), {}},
        {"rule row", rules, press(MouseButton::Left, 100, 66 + 40 * 4), indexAction(ActionKind::SelectRuleRow, 4)},
        {"GG header",
         with(gg, [](EditorCore& c) { c.session.editorMode = EditorMode::GG; }),
         press(MouseButton::Left, 100, 100),
         {}},
        {"last GG row with three signs", with(gg, [](EditorCore& c) { c.session.editorMode = EditorMode::GG; }),
         press(MouseButton::Left, 100, 112 + 48 * 12), indexAction(ActionKind::SelectGgRow, 12)},
        {"object palette", objects, press(MouseButton::Left, 100, 100), indexAction(ActionKind::SelectObjectTool, 0)},
        {"last object palette row", objects, press(MouseButton::Left, 100, 66 + 58 * 8 + 20),
         indexAction(ActionKind::SelectObjectTool, 8)},
        {"below the palette without a selection", objects, press(MouseButton::Left, 100, 680), {}},
        {"a property row of the selected turret",
         with(objects, [](EditorCore& c) { c.session.objects.selectedPlacement = 0; }),
         press(MouseButton::Left, 100, 668 + 24 * 3 + 4), indexAction(ActionKind::PressPropertyRow, 3)},
        {"Value - steps the property", objects, press(MouseButton::Left, 900, 20),
         stepAction(ActionKind::StepProperty, -1)},
        {"Check without a selection in Objects", objects, press(MouseButton::Left, 1200, 20),
         windowAction(WindowActionKind::Check)},
        {"Linked with a selected gate",
         with(objects,
              [](EditorCore& c) {
                  // The button at x = 1200 changes with the state. It checks by default, previews
                  // in GG mode, toggles the link for a selected gate and starts pairing for a
                  // selected teleport. The placement is a turret until this line makes it a gate.
                  c.document.level.placements[0].kind = static_cast<std::uint8_t>(PlacementKind::Gate);
                  c.session.objects.selectedPlacement = 0;
              }),
         press(MouseButton::Left, 1200, 20), plainAction(ActionKind::ToggleGateLink)},
        {"Pair with a selected teleport",
         with(objects,
              [](EditorCore& c) {
                  c.document.level.placements[0].kind = static_cast<std::uint8_t>(PlacementKind::Teleport);
                  // Both the kind and the selection count: an Objects core with nothing selected
                  // gets Check from the same press.
                  c.session.objects.selectedPlacement = 0;
              }),
         press(MouseButton::Left, 1200, 20), plainAction(ActionKind::StartPairing)},
        {"a selected gate outside Objects mode checks",
         with(normal,
              [](EditorCore& c) {
                  c.document.level.placements[0].kind = static_cast<std::uint8_t>(PlacementKind::Gate);
                  // The same gate is selected as in the link case, but the mode is Terrain. A
                  // selection left over from Objects must not change what the button does in
                  // another mode.
                  c.session.objects.selectedPlacement = 0;
              }),
         press(MouseButton::Left, 1200, 20), windowAction(WindowActionKind::Check)},
        {"canvas in Terrain", normal, press(MouseButton::Left, 400, 300),
         pointAction(ActionKind::BeginPaint, 400, 300)},
        {"canvas in Objects", objects, press(MouseButton::Left, 400, 300),
         pointAction(ActionKind::ObjectCanvasPress, 400, 300)},
        {"canvas in Rules", rules, press(MouseButton::Left, 400, 300), {}},
        {"middle anywhere", normal, press(MouseButton::Middle, 20, 20), plainAction(ActionKind::StartPanning)},
        {"right picks even over the sidebar", normal, press(MouseButton::Right, 100, 300),
         pointAction(ActionKind::PickAttribute, 100, 300)},
        {"right selects in Objects", objects, press(MouseButton::Right, 400, 300),
         pointAction(ActionKind::SelectPlacementAt, 400, 300)},
        {"right in Rules", rules, press(MouseButton::Right, 400, 300), {}},
        {"left release", normal, release(MouseButton::Left), plainAction(ActionKind::EndLeftGesture)},
        {"middle release", normal, release(MouseButton::Middle), plainAction(ActionKind::EndPanning)},
        {"right release", normal, release(MouseButton::Right), {}},
    };
    for (const RoutingCase& c : cases) EXPECT_EQ(decideAction(c.core, c.event, outputHeight), c.expected) << c.name;
}

// Covers motion, the wheel and window events. Wheel input goes by area: none in the status band,
// scrolling over the sidebar and zooming elsewhere. The point (100, 20) is above the sidebar, in
// the toolbar, so it zooms.
TEST(EventRoutingTest, MotionAndWheel) {
    const EditorCore normal = makeCore(LevelMode::Normal);
    const auto painting = [](EditorCore& c) { c.session.gestures.painting = true; };
    // A pan carries the distance moved, here (3, 4), while painting and dragging carry the pointer
    // position (400, 300). Both come from the same motion event, so mixing them up would make the
    // view jump. A wheel event with no vertical movement still becomes a Zoom with step 0.
    const RoutingCase cases[] = {
        {"idle motion", normal, motion(400, 300, 3, 4), {}},
        {"panning wins over painting",
         with(normal, [](EditorCore& c) { c.session.gestures.panning = c.session.gestures.painting = true; }),
         motion(400, 300, 3, 4), pointAction(ActionKind::Pan, 3, 4)},
        {"painting in Terrain", with(normal, painting), motion(400, 300, 3, 4),
         pointAction(ActionKind::Paint, 400, 300)},
        {"painting flag in Objects paints nothing",
         with(normal,
              [](EditorCore& c) {
                  c.session.gestures.painting = true;
                  // The gesture flag alone is not enough. If the mode is no longer Terrain while
                  // painting is still set, motion must not change cells.
                  c.session.editorMode = EditorMode::Objects;
              }),
         motion(400, 300, 3, 4),
         {}},
        {"drag needs a selection",
         with(normal,
              [](EditorCore& c) {
                  c.session.gestures.dragging = true;
                  // Dragging is set but no placement is selected, so there is nothing to move and
                  // no DragStep goes out. The next case adds only the selection and gets one.
                  c.session.editorMode = EditorMode::Objects;
              }),
         motion(400, 300, 3, 4),
         {}},
        {"drag",
         with(normal,
              [](EditorCore& c) {
                  c.session.gestures.dragging = true;
                  c.session.editorMode = EditorMode::Objects;
                  c.session.objects.selectedPlacement = 0;
              }),
         motion(400, 300, 3, 4), pointAction(ActionKind::DragStep, 400, 300)},
        {"wheel in the status band", normal, wheel(600, 780, 1), {}},
        {"wheel over the sidebar", normal, wheel(100, 300, -1), pointAction(ActionKind::ScrollSidebar, 100, 300, -1)},
        {"wheel over the toolbar zooms", normal, wheel(100, 20, 1), pointAction(ActionKind::Zoom, 100, 20, 1)},
        {"horizontal-only wheel zooms (out)", normal, wheel(600, 300, 0), pointAction(ActionKind::Zoom, 600, 300, 0)},
        {"quit", normal, ofKind(InputKind::Quit), windowAction(WindowActionKind::RequestClose)},
        {"close request", normal, ofKind(InputKind::CloseRequested), windowAction(WindowActionKind::RequestClose)},
        {"text input outside an entry", normal, ofKind(InputKind::TextInput), {}},
    };
    for (const RoutingCase& c : cases) EXPECT_EQ(decideAction(c.core, c.event, outputHeight), c.expected) << c.name;
}

// An open entry comes before all other routing. Keys that would save, change mode or fill a region
// are swallowed, so typing cannot trigger a command, and mouse presses and the wheel have no
// effect.
TEST(EventRoutingTest, TextEntryTakesKeysAndIgnoresTheMouse) {
    EditorCore core = makeCore(LevelMode::Normal, EditorMode::Rules);
    // Setting the kind is what opens the entry as far as routing is concerned; no text has to be
    // present. The cores in the other tests leave it unset, and there a text input event gives no
    // action.
    core.session.textEntry.kind = TextEntryKind::Maker;
    InputEvent text = ofKind(InputKind::TextInput);
    // A character outside ASCII takes more than one byte in UTF-8, so this checks that the text is
    // passed on whole.
    text.text = "é";
    const EditorAction append = textAction("é");
    // Return and keypad Enter both commit, and Backspace erases a character instead of deleting a
    // placement. Close and quit give one joint action that cancels the entry first. The G case
    // switches to Terrain because there the key would otherwise fill a region at that point.
    const RoutingCase cases[] = {
        {"toolbar click", core, press(MouseButton::Left, 500, 20), {}},
        {"canvas click", core, press(MouseButton::Left, 500, 300), {}},
        {"wheel", core, wheel(500, 300, 1), {}},
        {"Ctrl+S", core, key(Key::S, ctrl), {}},
        {"Tab", core, key(Key::Tab), {}},
        {"G over the canvas in Terrain",
         with(core, [](EditorCore& c) { c.session.editorMode = EditorMode::Terrain; }),
         keyAt(Key::G, 500, 300),
         {}},
        {"Return commits", core, key(Key::Return), windowAction(WindowActionKind::CommitTextEntry)},
        {"keypad Enter commits", core, key(Key::KeypadEnter), windowAction(WindowActionKind::CommitTextEntry)},
        {"Escape cancels", core, key(Key::Escape), plainAction(ActionKind::CancelTextEntry)},
        {"Backspace erases", core, key(Key::Backspace), plainAction(ActionKind::EraseTextCharacter)},
        {"text appends", core, text, append},
        {"close cancels first", core, ofKind(InputKind::CloseRequested),
         windowAction(WindowActionKind::CancelTextEntryThenClose)},
        {"quit cancels first", core, ofKind(InputKind::Quit), windowAction(WindowActionKind::CancelTextEntryThenClose)},
    };
    for (const RoutingCase& c : cases) EXPECT_EQ(decideAction(c.core, c.event, outputHeight), c.expected) << c.name;
}

// The second argument says whether the level has the GG mode. Rules is asked with both values
// because that is where the two cycles part: without GG it wraps to Terrain, with GG it goes on to
// GG, which then wraps to Terrain.
TEST(EventRoutingTest, TabSkipsGgInNormalLevels) {
    EXPECT_EQ(nextMode(EditorMode::Terrain, false), EditorMode::Objects);
    EXPECT_EQ(nextMode(EditorMode::Objects, false), EditorMode::Rules);
    EXPECT_EQ(nextMode(EditorMode::Rules, false), EditorMode::Terrain);
    EXPECT_EQ(nextMode(EditorMode::Rules, true), EditorMode::GG);
    EXPECT_EQ(nextMode(EditorMode::GG, true), EditorMode::Terrain);
}

}  // namespace
}  // namespace zam
