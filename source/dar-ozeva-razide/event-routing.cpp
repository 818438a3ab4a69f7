/*
 * Turns each input event into at most one action and carries it out. routeEvent asks decideAction,
 * which only reads the core and so has no side effects, then offers the action to
 * performCoreAction and, if that declines, to performWindowAction, and finally updates the window.
 * An open text entry takes precedence over everything else; otherwise the event kind picks a
 * decide function, and the editor mode and pointer position narrow the choice. An empty
 * EditorAction means that the event does nothing.
 */
#include "event-routing.hpp"

#include "core-actions.hpp"
#include "document-boxes.hpp"
#include "editor-state.hpp"
#include "resource-root.hpp"
#include "runtime-preview.hpp"
#include "settings-commands.hpp"
#include "sidebar-rows.hpp"
#include "text-entry.hpp"
#include "toolbar.hpp"

namespace zam {

namespace {

// The band is measured up from the bottom edge, so it moves with the window's height; its first
// row counts as inside.
bool inStatusBand(float y, float outputHeight) {
    return y >= outputHeight - statusBarHeight;
}

// Minus and plus step what the mode edits.
EditorAction stepInMode(const EditorCore& core, int d) {
    switch (core.session.editorMode) {
        case EditorMode::Terrain: return stepAction(ActionKind::StepOpacity, d);
        case EditorMode::Objects: return stepAction(ActionKind::StepProperty, d);
        case EditorMode::Rules: return stepAction(ActionKind::StepRule, d);
        case EditorMode::GG: return stepAction(ActionKind::StepGgSetting, d);
    }
    return {};
}

// While an entry is open this is the only decision made, so shortcuts such as Tab or Ctrl+S, and
// mouse events, give no action. Letters reach the buffer through TextInput, not KeyDown, which
// also keeps V or F from toggling things while typing.
EditorAction decideTextEntry(const InputEvent& event) {
    switch (event.kind) {
        case InputKind::Quit:
        case InputKind::CloseRequested:
            // A close request drops the typed text first instead of going straight to the close
            // question.
            return plainAction(ActionKind::CancelTextEntryThenClose);
        case InputKind::KeyDown:
            if (event.scancode == SDL_SCANCODE_RETURN || event.scancode == SDL_SCANCODE_KP_ENTER)
                return plainAction(ActionKind::CommitTextEntry);
            if (event.scancode == SDL_SCANCODE_ESCAPE) return plainAction(ActionKind::CancelTextEntry);
            if (event.scancode == SDL_SCANCODE_BACKSPACE) return plainAction(ActionKind::EraseTextCharacter);
            return {};
        case InputKind::TextInput:
            return textAction(event.text);
        default:
            return {};
    }
}

// The key tests are independent of each other; no key passes more than one of them.
EditorAction decideKey(const EditorCore& core, const InputEvent& event) {
    const EditorSession& session = core.session;
    const SDL_Scancode key = event.scancode;
    // Either Ctrl key sets a bit in this mask, so testing for nonzero accepts left, right or both.
    const bool ctrl = (event.modifiers & SDL_KMOD_CTRL) != 0;
    // These keys are matched before the modifiers are looked at, so they act the same with Ctrl
    // held.
    switch (key) {
        case SDL_SCANCODE_ESCAPE:
            // Escape backs out one level at a time: a pending pairing is cancelled first, and only
            // the next press asks to close.
            return plainAction(session.objects.pairingSource ? ActionKind::CancelPairing : ActionKind::RequestClose);
        case SDL_SCANCODE_TAB: return plainAction(ActionKind::CycleMode);
        case SDL_SCANCODE_F: return plainAction(ActionKind::FitView);
        case SDL_SCANCODE_V: return plainAction(ActionKind::ToggleVisual);
        case SDL_SCANCODE_A: return plainAction(ActionKind::ToggleAttributes);
        case SDL_SCANCODE_LEFTBRACKET: return stepAction(ActionKind::StepBrush, -1);
        case SDL_SCANCODE_RIGHTBRACKET: return stepAction(ActionKind::StepBrush, 1);
        case SDL_SCANCODE_MINUS: return stepInMode(core, -1);
        case SDL_SCANCODE_EQUALS: return stepInMode(core, 1);
        default: break;
    }
    if (ctrl) {
        switch (key) {
            case SDL_SCANCODE_S: return plainAction(ActionKind::Save);
            case SDL_SCANCODE_E: return plainAction(ActionKind::Export);
            case SDL_SCANCODE_Z: return plainAction(ActionKind::Undo);
            case SDL_SCANCODE_Y: return plainAction(ActionKind::Redo);
            case SDL_SCANCODE_N:
                // On other levels this breaks out and the later tests, none of which match N, end
                // in no action.
                if (isGgLevel(core)) return plainAction(ActionKind::StartThemeName);
                break;
            default: break;
        }
    }
    // P and Ctrl+N follow the same rule as the GG toolbar button: they work on GG levels only.
    if (key == SDL_SCANCODE_P) return isGgLevel(core) ? plainAction(ActionKind::Preview) : EditorAction{};
    // On a text or sign line setting, Return gives the same action as the plus step; on other rows
    // it does nothing instead of changing a value.
    if (key == SDL_SCANCODE_RETURN) {
        const auto kind = selectedSettingKind(core);
        const bool text = kind == SettingKind::Text || kind == SettingKind::SignLine;
        return text ? stepInMode(core, 1) : EditorAction{};
    }
    // Either the physical position or the mapped key is enough, so a key that the layout turns
    // into an arrow works too.
    const bool up = key == SDL_SCANCODE_UP || event.key == SDLK_UP;
    const bool down = key == SDL_SCANCODE_DOWN || event.key == SDLK_DOWN;
    switch (session.editorMode) {
        case EditorMode::Objects:
            // The digit scancodes 1 to 5 are consecutive, so the difference is the row index: key
            // 3 gives index 2.
            if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_5)
                return indexAction(ActionKind::SelectPropertyRow, static_cast<std::size_t>(key - SDL_SCANCODE_1));
            // Without a selected placement the key falls through to the arrow tests, matches
            // neither and gives no action.
            if ((key == SDL_SCANCODE_DELETE || key == SDL_SCANCODE_BACKSPACE) && session.objects.selectedPlacement)
                return plainAction(ActionKind::DeletePlacement);
            // Objects shares the arrow keys with the settings modes: up steps by 1 and down by -1,
            // whatever the mode edits.
            [[fallthrough]];
        case EditorMode::Rules:
        case EditorMode::GG:
            if (up) return stepInMode(core, 1);
            if (down) return stepInMode(core, -1);
            break;
        case EditorMode::Terrain:
            // The point comes with the key event. Points over the sidebar or toolbar are refused
            // here, because the canvas mapping itself also holds under the panels. Ctrl turns the
            // fill of one region into a replacement across the map.
            if (key == SDL_SCANCODE_G && event.x >= sidebarWidth && event.y >= toolbarHeight)
                return pointAction(ctrl ? ActionKind::ReplaceAttribute : ActionKind::FillRegion, event.x, event.y);
            break;
    }
    return {};
}

EditorAction decideToolbar(const EditorCore& core, float x, float y) {
    const auto button = toolbarButtonAt(x, y);
    // A press between the buttons gives no action and is not passed on to the canvas below.
    if (!button) return {};
    switch (*button) {
        case ToolbarButton::Terrain: return modeAction(EditorMode::Terrain);
        case ToolbarButton::Objects: return modeAction(EditorMode::Objects);
        case ToolbarButton::Rules: return modeAction(EditorMode::Rules);
        // A GG mode that does not apply to the level cannot be entered from here.
        case ToolbarButton::GG: return isGgLevel(core) ? modeAction(EditorMode::GG) : EditorAction{};
        case ToolbarButton::Undo: return plainAction(ActionKind::Undo);
        case ToolbarButton::Redo: return plainAction(ActionKind::Redo);
        case ToolbarButton::Save: return plainAction(ActionKind::Save);
        case ToolbarButton::Export: return plainAction(ActionKind::Export);
        case ToolbarButton::Fit: return plainAction(ActionKind::FitView);
        case ToolbarButton::Visual: return plainAction(ActionKind::ToggleVisual);
        case ToolbarButton::Attributes: return plainAction(ActionKind::ToggleAttributes);
        // The minus and plus buttons share stepInMode with the keys, so both follow the current
        // mode.
        case ToolbarButton::StepMinus: return stepInMode(core, -1);
        case ToolbarButton::StepPlus: return stepInMode(core, 1);
        case ToolbarButton::BrushMinus: return stepAction(ActionKind::StepBrush, -1);
        case ToolbarButton::BrushPlus: return stepAction(ActionKind::StepBrush, 1);
        case ToolbarButton::Context:
            // One button with a changing meaning: contextAction picks it from the core at the time
            // of the press.
            switch (contextAction(core)) {
                case ContextAction::Preview: return plainAction(ActionKind::Preview);
                case ContextAction::Link: return plainAction(ActionKind::ToggleGateLink);
                case ContextAction::Pair: return plainAction(ActionKind::StartPairing);
                case ContextAction::Check: return plainAction(ActionKind::Check);
            }
    }
    return {};
}

EditorAction decideSidebarPress(const EditorCore& core, float x, float y) {
    // The rows are built from the current core, so a press is matched against the list as it
    // stands now, including its mode.
    const auto row = rowAt(sidebarList(core), x, y);
    if (!row) return {};
    switch (row->kind) {
        case RowKind::Attribute: return indexAction(ActionKind::SelectAttribute, row->index);
        case RowKind::ObjectTool: return indexAction(ActionKind::SelectObjectTool, row->index);
        case RowKind::Property: return indexAction(ActionKind::PressPropertyRow, row->index);
        // A setting row does not say which list it belongs to, so the mode below decides between
        // the rules and GG selections.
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
    // Tested before the button, so the band ignores left, middle and right presses alike.
    if (inStatusBand(event.y, outputHeight)) return {};
    const EditorMode mode = core.session.editorMode;
    switch (event.button) {
        case SDL_BUTTON_LEFT:
            // The toolbar comes before the sidebar because the top left corner satisfies both
            // tests, and there the toolbar must win.
            if (event.y < toolbarHeight) return decideToolbar(core, event.x, event.y);
            if (event.x < sidebarWidth) return decideSidebarPress(core, event.x, event.y);
            if (mode == EditorMode::Terrain) return pointAction(ActionKind::BeginPaint, event.x, event.y);
            if (mode == EditorMode::Objects) return pointAction(ActionKind::ObjectCanvasPress, event.x, event.y);
            // Rules and GG have nothing to edit on the canvas, so a left press there does nothing.
            return {};
        case SDL_BUTTON_MIDDLE:
            // Panning starts in any mode and over the panels too; only the status band is
            // excluded.
            return plainAction(ActionKind::StartPanning);
        case SDL_BUTTON_RIGHT:
            // The canvas mapping holds wherever the pointer is, so cells under the panels can be picked.
            if (mode == EditorMode::Terrain) return pointAction(ActionKind::PickAttribute, event.x, event.y);
            if (mode == EditorMode::Objects) return pointAction(ActionKind::SelectPlacementAt, event.x, event.y);
            return {};
        default:
            return {};
    }
}

EditorAction decideMotion(const EditorCore& core, const InputEvent& event) {
    const EditorSession& session = core.session;
    const GestureState& gestures = session.gestures;
    // Panning comes first, so moving with the middle button held during a stroke shifts the view
    // and paints nothing. It carries the movement, while the other gestures carry the position.
    if (gestures.panning) return pointAction(ActionKind::Pan, event.dx, event.dy);
    // The mode is tested along with the flag, so a flag still set in another mode cannot paint;
    // dragging below follows the same rule and also needs a selected placement.
    if (gestures.painting && session.editorMode == EditorMode::Terrain)
        return pointAction(ActionKind::Paint, event.x, event.y);
    if (gestures.dragging && session.editorMode == EditorMode::Objects && session.objects.selectedPlacement)
        return pointAction(ActionKind::DragStep, event.x, event.y);
    return {};
}

EditorAction decideWheel(const InputEvent& event, float outputHeight) {
    if (inStatusBand(event.y, outputHeight)) return {};
    // The sidebar test leaves out the toolbar's height, so the wheel over the toolbar zooms, even
    // in the top left corner.
    const bool overSidebar = event.x < sidebarWidth && event.y >= toolbarHeight;
    return pointAction(overSidebar ? ActionKind::ScrollSidebar : ActionKind::Zoom, event.x, event.y, event.wheel);
}

// The actions that ask the author through a box or dialog, start the runtime or need the window's size.
void performWindowAction(EditorState& state, const EditorAction& action) {
    switch (action.kind) {
        case ActionKind::CancelTextEntryThenClose:
            // The text entry is closed, and text input with it, before the close question is asked.
            cancelTextEntry(state.core);
            // Runs after cancelTextEntry because it reads the entry's kind to decide whether text
            // input should stop.
            syncTextInput(state);
            requestClose(state);
            break;
        case ActionKind::RequestClose: requestClose(state); break;
        case ActionKind::Export: exportAfterValidationBox(state); break;
        case ActionKind::Check: showValidationBox(state, false); break;
        case ActionKind::FitView: fitViewToWindow(state); break;
        case ActionKind::StepRule: stepRuleOrChooseParallax(state, action.step); break;
        case ActionKind::CommitTextEntry: commitTextEntryOrCreateTheme(state); break;
        case ActionKind::Preview: previewWithRuntime(state, findResourceRoot(), baseDirectory()); break;
        // None ends up here when the core has not taken it, and needs no work.
        default: break;
    }
}

}  // namespace

EditorAction decideAction(const EditorCore& core, const InputEvent& event, float outputHeight) {
    // Must come first: if the event kinds were examined earlier, typed letters would also run as
    // shortcuts.
    if (core.session.textEntry.kind != TextEntryKind::None) return decideTextEntry(event);
    switch (event.kind) {
        case InputKind::Quit:
        case InputKind::CloseRequested:
            return plainAction(ActionKind::RequestClose);
        case InputKind::KeyDown:
            return decideKey(core, event);
        case InputKind::MouseMotion:
            return decideMotion(core, event);
        case InputKind::MouseButtonDown:
            return decideButtonDown(core, event, outputHeight);
        case InputKind::MouseButtonUp:
            // A release counts wherever the pointer is and whatever the mode, so a gesture begun
            // on the canvas also ends over a panel or the status band.
            if (event.button == SDL_BUTTON_LEFT) return plainAction(ActionKind::EndLeftGesture);
            if (event.button == SDL_BUTTON_MIDDLE) return plainAction(ActionKind::EndPanning);
            return {};
        case InputKind::MouseWheel:
            return decideWheel(event, outputHeight);
        default:
            return {};
    }
}

bool routeEvent(EditorState& state, const InputEvent& event) {
    const EditorAction action = decideAction(state.core, event, outputHeight(state));
    // The core gets the first try; a false result means that the action needs the window and is
    // passed on.
    if (!performCoreAction(state.core, action, outputHeight(state))) performWindowAction(state, action);
    // Runs even when nothing was decided, so changes still waiting from an earlier event, such as
    // an overlay area whose upload failed, are tried again.
    bringWindowUpToDate(state);
    // Reports that an action was decided, not that it changed something: a paint step off the map
    // still returns true.
    return action.kind != ActionKind::None;
}

}  // namespace zam
