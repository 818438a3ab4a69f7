/*
 * Turns one input event into one EditorAction by reading the editor's state, which stays const
 * throughout. An open text entry has first claim on the event; otherwise decideAction passes it on
 * by its kind, and the helpers test position, mode and gesture flags in an order that sets which
 * meaning wins. A default EditorAction, whose kind is None, means that nothing is to be done.
 * decideKey also relies on None to learn that the region keys left a key unclaimed, so a region
 * key must return None to let its general meaning through.
 */
#include "interface/event-routing.hpp"

#include "interface/sidebar-rows.hpp"
#include "interface/toolbar.hpp"

namespace zam {

namespace {

// The band's top edge belongs to it, and x is not looked at, so the band also cuts off the foot of
// the sidebar.
bool inStatusBand(float y, float outputHeight) { return y >= outputHeight - statusBarHeight; }

// Minus and plus step what the mode edits.
EditorAction stepInMode(const EditorCore& core, int d) {
    // Rules is the one mode whose step goes to the window; the core performs the other three.
    switch (core.session.editorMode) {
        case EditorMode::Terrain: return stepAction(ActionKind::StepOpacity, d);
        case EditorMode::Objects: return stepAction(ActionKind::StepProperty, d);
        case EditorMode::Rules: return windowAction(WindowActionKind::StepRule, d);
        case EditorMode::GG: return stepAction(ActionKind::StepGgSetting, d);
    }
    return {};
}

// While a text entry is open, keys outside this list give None, so typing an S or pressing Tab
// cannot trigger a shortcut. The characters themselves arrive as separate TextInput events. A
// close request must also end the entry, hence its own window action instead of the plain
// RequestClose.
EditorAction decideTextEntry(const InputEvent& event) {
    switch (event.kind) {
        case InputKind::Quit:
        case InputKind::CloseRequested: return windowAction(WindowActionKind::CancelTextEntryThenClose);
        case InputKind::KeyDown:
            if (event.key == Key::Return || event.key == Key::KeypadEnter)
                return windowAction(WindowActionKind::CommitTextEntry);
            if (event.key == Key::Escape) return plainAction(ActionKind::CancelTextEntry);
            if (event.key == Key::Backspace) return plainAction(ActionKind::EraseTextCharacter);
            return {};
        case InputKind::TextInput: return textAction(event.text);
        default: return {};
    }
}

// Escape closes what is open, one thing a press: the key reference, a floating block, the selection,
// a waiting pairing; only then does it ask to close.
EditorAction decideEscape(const EditorSession& session) {
    // Each press returns at the first thing found open, so the order of these tests is the order
    // of closing. With both a floating block and a waiting pairing, the first press drops the
    // block and leaves the pairing alone.
    if (session.showKeyReference) return plainAction(ActionKind::ToggleKeyReference);
    if (session.region.floating) return plainAction(ActionKind::DropFloatingBlock);
    if (session.region.selection) return plainAction(ActionKind::ClearSelection);
    if (session.objects.pairingSource) return plainAction(ActionKind::CancelPairing);
    return windowAction(WindowActionKind::RequestClose);
}

// The region keys of Terrain mode; they come first, as Ctrl+V would otherwise toggle the visual layer.
EditorAction decideRegionKey(const EditorSession& session, const InputEvent& event) {
    const RegionState& region = session.region;
    const bool ctrl = event.modifiers.ctrl;
    // Turning accepts a floating block or a selection, whereas erasing and filling below need a
    // selection and ignore a block that floats without one.
    const bool shaped = region.floating || region.selection;
    switch (event.key) {
        case Key::R: return plainAction(ActionKind::ToggleSelectTool);
        case Key::C: return ctrl ? windowAction(WindowActionKind::CopyRegion) : EditorAction{};
        case Key::V:
            // Plain V is left to decideKey, where it toggles the visual layer.
            if (!ctrl) return {};
            {
                // windowAction takes no coordinates, so they are set here. A key event carries the
                // pointer's position, which makes the block float where the pointer is.
                EditorAction paste = windowAction(WindowActionKind::PasteRegion);
                paste.x = event.x;
                paste.y = event.y;
                return paste;
            }
        case Key::X:
            if (ctrl) return windowAction(WindowActionKind::CutRegion);
            // The index is a RegionTurn: 0, 1 and 2 for X, Y and Z, which the key reference lists
            // as flip left-right, flip top-bottom and turn clockwise.
            return shaped ? indexAction(ActionKind::TurnRegion, 0) : EditorAction{};
        // Ctrl has to rule out the turn here and for Z. Ctrl+Z with a selection gives None, goes
        // on to the Ctrl table in decideKey and becomes Undo.
        case Key::Y: return !ctrl && shaped ? indexAction(ActionKind::TurnRegion, 1) : EditorAction{};
        case Key::Z: return !ctrl && shaped ? indexAction(ActionKind::TurnRegion, 2) : EditorAction{};
        case Key::Delete:
        case Key::Backspace: return region.selection ? plainAction(ActionKind::EraseSelection) : EditorAction{};
        case Key::G:
            // Shift+G without a selection gives None and so ends as FillRegion at the pointer, by
            // the Terrain case of decideKey.
            return event.modifiers.shift && region.selection ? plainAction(ActionKind::FillSelection) : EditorAction{};
        default: return {};
    }
}

// The key tests are independent of each other; no key passes more than one of them.
EditorAction decideKey(const EditorCore& core, const InputEvent& event) {
    const EditorSession& session = core.session;
    const Key key = event.key;
    const bool ctrl = event.modifiers.ctrl;
    if (session.editorMode == EditorMode::Terrain) {
        EditorAction region = decideRegionKey(session, event);
        if (region.kind != ActionKind::None) return region;
    }
    // Modifiers are not tested in this switch, and its keys return before the Ctrl table below. A
    // Ctrl shortcut on one of these letters would have to be decided earlier, as decideRegionKey
    // does for Ctrl+V.
    switch (key) {
        case Key::Escape: return decideEscape(session);
        case Key::F1: return plainAction(ActionKind::ToggleKeyReference);
        case Key::Tab: return plainAction(ActionKind::CycleMode);
        case Key::F: return windowAction(WindowActionKind::FitView);
        case Key::V: return plainAction(ActionKind::ToggleVisual);
        case Key::A: return plainAction(ActionKind::ToggleAttributes);
        case Key::LeftBracket: return stepAction(ActionKind::StepBrush, -1);
        case Key::RightBracket: return stepAction(ActionKind::StepBrush, 1);
        case Key::Minus: return stepInMode(core, -1);
        case Key::Equals: return stepInMode(core, 1);
        default: break;
    }
    // A Ctrl key that is not in this table carries on to the tests below instead of returning.
    // Ctrl+G depends on that to reach ReplaceAttribute.
    if (ctrl) {
        switch (key) {
            case Key::S: return plainAction(ActionKind::Save);
            case Key::E: return windowAction(WindowActionKind::Export);
            case Key::Z: return plainAction(ActionKind::Undo);
            case Key::Y: return plainAction(ActionKind::Redo);
            case Key::N:
                if (isGgLevel(core)) return plainAction(ActionKind::StartThemeName);
                break;
            default: break;
        }
    }
    if (key == Key::P) return isGgLevel(core) ? windowAction(WindowActionKind::Preview) : EditorAction{};
    if (key == Key::Return) {
        // Return is sent as a step of 1 when the selected setting is text or a sign line. For
        // other kinds it does nothing, so it cannot raise a number by accident.
        const auto kind = selectedSettingKind(core);
        const bool text = kind == SettingKind::Text || kind == SettingKind::SignLine;
        return text ? stepInMode(core, 1) : EditorAction{};
    }
    // An arrow counts if either the key's place or the layout's symbol says so, unlike the other
    // keys, which go by place alone.
    const bool up = key == Key::Up || event.symbol == Key::Up;
    const bool down = key == Key::Down || event.symbol == Key::Down;
    switch (session.editorMode) {
        case EditorMode::Objects:
            if (key >= Key::Digit1 && key <= Key::Digit5) {
                // The subtraction needs the digits to stay in sequence in Key: Digit1 gives row 0
                // and Digit5 gives row 4.
                const auto row = static_cast<std::size_t>(key) - static_cast<std::size_t>(Key::Digit1);
                return indexAction(ActionKind::SelectPropertyRow, row);
            }
            if ((key == Key::Delete || key == Key::Backspace) && session.objects.selectedPlacement)
                return plainAction(ActionKind::DeletePlacement);
            // Objects keys not taken above share the arrow handling, where Up becomes StepProperty
            // with 1.
            [[fallthrough]];
        case EditorMode::Rules:
        case EditorMode::GG:
            if (up) return stepInMode(core, 1);
            if (down) return stepInMode(core, -1);
            break;
        case EditorMode::Terrain:
            // Filling starts from the cell under the pointer, so G is ignored while the pointer is
            // over the sidebar or toolbar.
            if (key == Key::G && event.x >= sidebarWidth && event.y >= toolbarHeight)
                return pointAction(ctrl ? ActionKind::ReplaceAttribute : ActionKind::FillRegion, event.x, event.y);
            break;
    }
    return {};
}

EditorAction decideToolbar(const EditorCore& core, float x, float y) {
    const auto button = toolbarButtonAt(x, y);
    if (!button) return {};
    switch (*button) {
        case ToolbarButton::Terrain: return modeAction(EditorMode::Terrain);
        case ToolbarButton::Objects: return modeAction(EditorMode::Objects);
        case ToolbarButton::Rules: return modeAction(EditorMode::Rules);
        case ToolbarButton::GG: return isGgLevel(core) ? modeAction(EditorMode::GG) : EditorAction{};
        case ToolbarButton::Undo: return plainAction(ActionKind::Undo);
        case ToolbarButton::Redo: return plainAction(ActionKind::Redo);
        case ToolbarButton::Save: return plainAction(ActionKind::Save);
        case ToolbarButton::Export: return windowAction(WindowActionKind::Export);
        case ToolbarButton::Fit: return windowAction(WindowActionKind::FitView);
        case ToolbarButton::Visual: return plainAction(ActionKind::ToggleVisual);
        case ToolbarButton::Attributes: return plainAction(ActionKind::ToggleAttributes);
        case ToolbarButton::StepMinus: return stepInMode(core, -1);
        case ToolbarButton::StepPlus: return stepInMode(core, 1);
        case ToolbarButton::BrushMinus: return stepAction(ActionKind::StepBrush, -1);
        case ToolbarButton::BrushPlus: return stepAction(ActionKind::StepBrush, 1);
        case ToolbarButton::Context:
            // This button's meaning depends on the state, so contextAction is asked at the moment
            // of the press.
            switch (contextAction(core)) {
                case ContextAction::Preview: return windowAction(WindowActionKind::Preview);
                case ContextAction::Link: return plainAction(ActionKind::ToggleGateLink);
                case ContextAction::Pair: return plainAction(ActionKind::StartPairing);
                case ContextAction::Check: return windowAction(WindowActionKind::Check);
            }
    }
    return {};
}

EditorAction decideSidebarPress(const EditorCore& core, float x, float y) {
    const auto row = rowAt(sidebarList(core), x, y);
    if (!row) return {};
    // Attribute, tool and property rows settle the action by their kind. Setting rows occur in
    // more than one mode, so they leave the switch and the mode decides which cursor the index
    // moves.
    switch (row->kind) {
        case RowKind::Attribute: return indexAction(ActionKind::SelectAttribute, row->index);
        case RowKind::ObjectTool: return indexAction(ActionKind::SelectObjectTool, row->index);
        case RowKind::Property: return indexAction(ActionKind::PressPropertyRow, row->index);
        case RowKind::Setting: break;
    }
    switch (core.session.editorMode) {
        case EditorMode::Rules: return indexAction(ActionKind::SelectRuleRow, row->index);
        case EditorMode::GG: return indexAction(ActionKind::SelectGgRow, row->index);
        case EditorMode::Terrain:
        case EditorMode::Objects: break;
    }
    return {};
}

EditorAction decideButtonDown(const EditorCore& core, const InputEvent& event, float outputHeight) {
    // The areas are tested in order of precedence: status band, toolbar, sidebar, then canvas. In
    // the top left corner, where x is below sidebarWidth and y below toolbarHeight, a left press
    // therefore goes to the toolbar.
    if (inStatusBand(event.y, outputHeight)) return {};
    const EditorMode mode = core.session.editorMode;
    switch (event.button) {
        case MouseButton::Left:
            if (event.y < toolbarHeight) return decideToolbar(core, event.x, event.y);
            if (event.x < sidebarWidth) return decideSidebarPress(core, event.x, event.y);
            if (mode == EditorMode::Terrain) {
                const RegionState& region = core.session.region;
                // A floating block takes the left press even when the select tool is off;
                // otherwise the press would paint beneath it.
                const bool regional = region.floating || region.selectTool;
                return pointAction(regional ? ActionKind::RegionPress : ActionKind::BeginPaint, event.x, event.y);
            }
            if (mode == EditorMode::Objects) return pointAction(ActionKind::ObjectCanvasPress, event.x, event.y);
            return {};
        case MouseButton::Middle: return plainAction(ActionKind::StartPanning);
        case MouseButton::Right:
            // The canvas mapping holds wherever the pointer is, so cells under the panels can be picked.
            if (mode == EditorMode::Terrain) {
                const auto& floating = core.session.region.floating;
                // A block that is being moved is not dropped by the right button; that press goes
                // on to pick an attribute.
                if (floating && !floating->moving) return plainAction(ActionKind::DropFloatingBlock);
                return pointAction(ActionKind::PickAttribute, event.x, event.y);
            }
            if (mode == EditorMode::Objects) return pointAction(ActionKind::SelectPlacementAt, event.x, event.y);
            return {};
        default: return {};
    }
}

EditorAction decideMotion(const EditorCore& core, const InputEvent& event) {
    const EditorSession& session = core.session;
    const GestureState& gestures = session.gestures;
    // Panning comes first, so moving the pointer during a pan neither paints nor drags. It passes
    // the relative motion, while the later cases pass the position.
    if (gestures.panning) return pointAction(ActionKind::Pan, event.dx, event.dy);
    const RegionState& region = session.region;
    if (session.editorMode == EditorMode::Terrain && (region.selecting || region.floating))
        return pointAction(ActionKind::RegionPointer, event.x, event.y);
    // The mode is tested beside the gesture flag, here and for dragging, so a flag still set after
    // a change of mode has no effect in the new one.
    if (gestures.painting && session.editorMode == EditorMode::Terrain)
        return pointAction(ActionKind::Paint, event.x, event.y);
    if (gestures.dragging && session.editorMode == EditorMode::Objects && session.objects.selectedPlacement)
        return pointAction(ActionKind::DragStep, event.x, event.y);
    return {};
}

EditorAction decideWheel(const InputEvent& event, float outputHeight) {
    if (inStatusBand(event.y, outputHeight)) return {};
    // The sidebar's scroll area starts below the toolbar; the wheel over the toolbar zooms, even
    // at its left end.
    const bool overSidebar = event.x < sidebarWidth && event.y >= toolbarHeight;
    return pointAction(overSidebar ? ActionKind::ScrollSidebar : ActionKind::Zoom, event.x, event.y, event.wheel);
}

}  // namespace

EditorAction decideAction(const EditorCore& core, const InputEvent& event, float outputHeight) {
    // This must precede the switch, or a quit during text entry would become a plain RequestClose
    // and letters would act as shortcuts.
    if (core.session.textEntry.kind != TextEntryKind::None) return decideTextEntry(event);
    switch (event.kind) {
        case InputKind::Quit:
        case InputKind::CloseRequested: return windowAction(WindowActionKind::RequestClose);
        case InputKind::KeyDown: return decideKey(core, event);
        case InputKind::MouseMotion: return decideMotion(core, event);
        case InputKind::MouseButtonDown: return decideButtonDown(core, event, outputHeight);
        case InputKind::MouseButtonUp:
            // Releases are not tested for position or mode, so a gesture can end with the pointer
            // over a panel or the status band.
            if (event.button == MouseButton::Left) return plainAction(ActionKind::EndLeftGesture);
            if (event.button == MouseButton::Middle) return plainAction(ActionKind::EndPanning);
            return {};
        case InputKind::MouseWheel: return decideWheel(event, outputHeight);
        default: return {};
    }
}

}  // namespace zam
