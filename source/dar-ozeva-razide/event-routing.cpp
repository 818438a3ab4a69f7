#include "event-routing.hpp"

#include "editor-commands.hpp"
#include "editor-state.hpp"
#include "sidebar-layout.hpp"
#include "toolbar.hpp"

namespace zam {

namespace {

EditorAction act(ActionKind kind) {
    EditorAction action;
    action.kind = kind;
    return action;
}

EditorAction actStep(ActionKind kind, int step) {
    EditorAction action = act(kind);
    action.step = step;
    return action;
}

EditorAction actAt(ActionKind kind, float x, float y) {
    EditorAction action = act(kind);
    action.x = x;
    action.y = y;
    return action;
}

EditorAction actIndex(ActionKind kind, std::size_t index) {
    EditorAction action = act(kind);
    action.index = index;
    return action;
}

EditorAction selectMode(EditorMode mode) {
    EditorAction action = act(ActionKind::SelectMode);
    action.mode = mode;
    return action;
}

bool isGgLevel(const EditorCore& core) {
    return core.document.level.config.mode == LevelMode::Gg;
}

bool inStatusBand(float y, float outputHeight) {
    return y >= outputHeight - statusBarHeight;
}

EditorAction decideTextEntry(const InputEvent& event) {
    switch (event.kind) {
        case InputKind::Quit:
        case InputKind::CloseRequested:
            return act(ActionKind::CancelTextEntryThenClose);
        case InputKind::KeyDown:
            if (event.scancode == SDL_SCANCODE_RETURN || event.scancode == SDL_SCANCODE_KP_ENTER)
                return act(ActionKind::CommitTextEntry);
            if (event.scancode == SDL_SCANCODE_ESCAPE) return act(ActionKind::CancelTextEntry);
            if (event.scancode == SDL_SCANCODE_BACKSPACE) return act(ActionKind::EraseTextCharacter);
            return {};
        case InputKind::TextInput: {
            EditorAction action = act(ActionKind::AppendText);
            action.text = event.text;
            return action;
        }
        default:
            return {};
    }
}

// The key tests are independent of each other; no key passes more than one of them.
EditorAction decideKey(const EditorCore& core, const InputEvent& event) {
    const EditorSession& session = core.session;
    const SDL_Scancode key = event.scancode;
    const bool ctrl = (event.modifiers & SDL_KMOD_CTRL) != 0;
    switch (key) {
        case SDL_SCANCODE_ESCAPE:
            return act(session.pairingSource ? ActionKind::CancelPairing : ActionKind::RequestClose);
        case SDL_SCANCODE_TAB: return act(ActionKind::CycleMode);
        case SDL_SCANCODE_F: return act(ActionKind::FitView);
        case SDL_SCANCODE_V: return act(ActionKind::ToggleVisual);
        case SDL_SCANCODE_A: return act(ActionKind::ToggleAttributes);
        case SDL_SCANCODE_LEFTBRACKET: return actStep(ActionKind::StepBrush, -1);
        case SDL_SCANCODE_RIGHTBRACKET: return actStep(ActionKind::StepBrush, 1);
        case SDL_SCANCODE_MINUS: return actStep(ActionKind::Step, -1);
        case SDL_SCANCODE_EQUALS: return actStep(ActionKind::Step, 1);
        default: break;
    }
    if (ctrl) {
        switch (key) {
            case SDL_SCANCODE_S: return act(ActionKind::Save);
            case SDL_SCANCODE_E: return act(ActionKind::Export);
            case SDL_SCANCODE_Z: return act(ActionKind::Undo);
            case SDL_SCANCODE_Y: return act(ActionKind::Redo);
            case SDL_SCANCODE_N:
                if (isGgLevel(core)) return act(ActionKind::StartThemeName);
                break;
            default: break;
        }
    }
    if (key == SDL_SCANCODE_P) return isGgLevel(core) ? act(ActionKind::Preview) : EditorAction{};
    if (key == SDL_SCANCODE_RETURN) {
        const bool textRule = session.editorMode == EditorMode::Rules && (session.ruleRow == 0 || session.ruleRow == 1);
        const bool signLine = session.editorMode == EditorMode::GG && session.ggRow >= 7;
        return textRule || signLine ? actStep(ActionKind::Step, 1) : EditorAction{};
    }
    const bool up = key == SDL_SCANCODE_UP || event.key == SDLK_UP;
    const bool down = key == SDL_SCANCODE_DOWN || event.key == SDLK_DOWN;
    switch (session.editorMode) {
        case EditorMode::Objects:
            if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_5)
                return actIndex(ActionKind::SelectPropertyRow, static_cast<std::size_t>(key - SDL_SCANCODE_1));
            if ((key == SDL_SCANCODE_DELETE || key == SDL_SCANCODE_BACKSPACE) && session.selectedPlacement)
                return act(ActionKind::DeletePlacement);
            [[fallthrough]];
        case EditorMode::Rules:
        case EditorMode::GG:
            if (up) return actStep(ActionKind::Step, 1);
            if (down) return actStep(ActionKind::Step, -1);
            break;
        case EditorMode::Terrain:
            break;
    }
    return {};
}

EditorAction decideToolbar(const EditorCore& core, float x, float y) {
    const auto button = toolbarButtonAt(x, y);
    if (!button) return {};
    switch (*button) {
        case ToolbarButton::Terrain: return selectMode(EditorMode::Terrain);
        case ToolbarButton::Objects: return selectMode(EditorMode::Objects);
        case ToolbarButton::Rules: return selectMode(EditorMode::Rules);
        case ToolbarButton::GG: return isGgLevel(core) ? selectMode(EditorMode::GG) : EditorAction{};
        case ToolbarButton::Undo: return act(ActionKind::Undo);
        case ToolbarButton::Redo: return act(ActionKind::Redo);
        case ToolbarButton::Save: return act(ActionKind::Save);
        case ToolbarButton::Export: return act(ActionKind::Export);
        case ToolbarButton::Fit: return act(ActionKind::FitView);
        case ToolbarButton::Visual: return act(ActionKind::ToggleVisual);
        case ToolbarButton::Attributes: return act(ActionKind::ToggleAttributes);
        case ToolbarButton::StepMinus: return actStep(ActionKind::Step, -1);
        case ToolbarButton::StepPlus: return actStep(ActionKind::Step, 1);
        case ToolbarButton::BrushMinus: return actStep(ActionKind::StepBrush, -1);
        case ToolbarButton::BrushPlus: return actStep(ActionKind::StepBrush, 1);
        case ToolbarButton::Context:
            switch (contextAction(core)) {
                case ContextAction::Preview: return act(ActionKind::Preview);
                case ContextAction::Link:
                case ContextAction::Pair: return act(ActionKind::LinkOrPair);
                case ContextAction::Check: return act(ActionKind::Check);
            }
    }
    return {};
}

EditorAction decideSidebarPress(const EditorCore& core, float x, float y) {
    const EditorSession& session = core.session;
    switch (session.editorMode) {
        case EditorMode::Terrain:
            if (const auto row = terrainRowAt(x, y, session.sidebarScroll))
                return actIndex(ActionKind::SelectAttribute, *row);
            return {};
        case EditorMode::Objects:
            return actAt(ActionKind::ObjectSidebarPress, x, y);
        case EditorMode::Rules:
            if (const auto row = ruleRowAt(x, y, session.sidebarScroll))
                return actIndex(ActionKind::SelectRuleRow, static_cast<std::size_t>(*row));
            return {};
        case EditorMode::GG:
            if (const auto row = ggRowAt(x, y, session.sidebarScroll, core.document.level.config.gg.signTexts.size()))
                return actIndex(ActionKind::SelectGgRow, *row);
            return {};
    }
    return {};
}

EditorAction decideButtonDown(const EditorCore& core, const InputEvent& event, float outputHeight) {
    if (inStatusBand(event.y, outputHeight)) return {};
    const EditorMode mode = core.session.editorMode;
    switch (event.button) {
        case SDL_BUTTON_LEFT:
            if (event.y < toolbarHeight) return decideToolbar(core, event.x, event.y);
            if (event.x < sidebarWidth) return decideSidebarPress(core, event.x, event.y);
            if (mode == EditorMode::Terrain) return actAt(ActionKind::BeginPaint, event.x, event.y);
            if (mode == EditorMode::Objects) return actAt(ActionKind::ObjectCanvasPress, event.x, event.y);
            return {};
        case SDL_BUTTON_MIDDLE:
            return act(ActionKind::StartPanning);
        case SDL_BUTTON_RIGHT:
            // The canvas mapping holds wherever the pointer is, so cells under the panels can be picked.
            if (mode == EditorMode::Terrain) return actAt(ActionKind::PickAttribute, event.x, event.y);
            if (mode == EditorMode::Objects) return actAt(ActionKind::SelectPlacementAt, event.x, event.y);
            return {};
        default:
            return {};
    }
}

EditorAction decideMotion(const EditorCore& core, const InputEvent& event) {
    const EditorSession& session = core.session;
    if (session.panning) return actAt(ActionKind::Pan, event.dx, event.dy);
    if (session.painting && session.editorMode == EditorMode::Terrain)
        return actAt(ActionKind::Paint, event.x, event.y);
    if (session.dragging && session.editorMode == EditorMode::Objects && session.selectedPlacement)
        return actAt(ActionKind::DragStep, event.x, event.y);
    return {};
}

EditorAction decideWheel(const InputEvent& event, float outputHeight) {
    if (inStatusBand(event.y, outputHeight)) return {};
    EditorAction action = actAt(ActionKind::Zoom, event.x, event.y);
    if (event.x < sidebarWidth && event.y >= toolbarHeight) action.kind = ActionKind::ScrollSidebar;
    action.amount = event.wheel;
    return action;
}

}  // namespace

EditorAction decideAction(const EditorCore& core, const InputEvent& event, float outputHeight) {
    if (core.session.textEntry != TextEntryKind::None) return decideTextEntry(event);
    switch (event.kind) {
        case InputKind::Quit:
        case InputKind::CloseRequested:
            return act(ActionKind::RequestClose);
        case InputKind::KeyDown:
            return decideKey(core, event);
        case InputKind::MouseMotion:
            return decideMotion(core, event);
        case InputKind::MouseButtonDown:
            return decideButtonDown(core, event, outputHeight);
        case InputKind::MouseButtonUp:
            if (event.button == SDL_BUTTON_LEFT) return act(ActionKind::EndLeftGesture);
            if (event.button == SDL_BUTTON_MIDDLE) return act(ActionKind::EndPanning);
            return {};
        case InputKind::MouseWheel:
            return decideWheel(event, outputHeight);
        default:
            return {};
    }
}

void routeEvent(EditorState& state, const InputEvent& event) {
    performAction(state, decideAction(state.core, event, outputHeight(state)));
    uploadOverlay(state);
    showTitle(state);
}

}  // namespace zam
