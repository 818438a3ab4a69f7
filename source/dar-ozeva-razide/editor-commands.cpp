#include "editor-commands.hpp"

#include <cmath>
#include <cstdint>

#include "document-boxes.hpp"
#include "document-operations.hpp"
#include "editor-title.hpp"
#include "sidebar-layout.hpp"
#include "terrain-painting.hpp"

namespace zam {

namespace {

bool isGgLevel(const EditorCore& core) {
    return core.document.level.config.mode == LevelMode::Gg;
}

void refreshNeutral(EditorState& state) {
    refreshTitle(state, neutralStatus(state.core));
}

void selectMode(EditorState& state, EditorMode mode) {
    if (mode == EditorMode::GG && !isGgLevel(state.core)) return;
    state.core.session.editorMode = mode;
    state.core.session.sidebarScroll = 0.0f;
    refreshNeutral(state);
}

void step(EditorState& state, int d) {
    // Stepping objects, rules and GG settings is wired with their editing.
    if (state.core.session.editorMode == EditorMode::Terrain) stepOpacity(state.core, d);
}

void cancelTextEntry(EditorState& state) {
    EditorSession& session = state.core.session;
    session.textEntry = TextEntryKind::None;
    session.textBuffer.clear();
    if (state.window) SDL_StopTextInput(state.window);
}

void deleteSelectedPlacement(EditorState& state) {
    EditorCore& core = state.core;
    auto& placements = core.document.level.placements;
    const auto selected = core.session.selectedPlacement;
    if (!selected || *selected >= placements.size()) return;
    recordUndoPoint(core);
    placements.erase(placements.begin() + static_cast<std::ptrdiff_t>(*selected));
    core.session.selectedPlacement.reset();
    core.session.pairingSource.reset();
    core.document.modified = true;
    refreshTitle(state, "modified");
}

// One drag costs one undo step however far it goes; a press without movement costs none.
void dragStep(EditorState& state, float x, float y) {
    EditorCore& core = state.core;
    CompiledLevel& level = core.document.level;
    const auto cell = screenToMap(core.session.view, x, y, outputHeight(state), level.width, level.height);
    const auto selected = core.session.selectedPlacement;
    if (!cell || !selected || *selected >= level.placements.size()) return;
    const Placement& placement = level.placements[*selected];
    if (placement.x == cell->column && placement.y == cell->row) return;
    if (!core.session.dragUndoTaken) {
        recordUndoPoint(core);
        core.session.dragUndoTaken = true;
    }
    level.placements[*selected].x = cell->column;
    level.placements[*selected].y = cell->row;
    core.document.modified = true;
    refreshTitle(state, "modified");
}

}  // namespace

EditorMode nextMode(EditorMode mode, bool ggLevel) {
    switch (mode) {
        case EditorMode::Terrain: return EditorMode::Objects;
        case EditorMode::Objects: return EditorMode::Rules;
        case EditorMode::Rules: return ggLevel ? EditorMode::GG : EditorMode::Terrain;
        case EditorMode::GG: return EditorMode::Terrain;
    }
    return EditorMode::Terrain;
}

void performAction(EditorState& state, const EditorAction& action) {
    EditorCore& core = state.core;
    EditorSession& session = core.session;
    switch (action.kind) {
        case ActionKind::None:
            break;
        case ActionKind::CancelTextEntry:
            cancelTextEntry(state);
            break;
        case ActionKind::CancelTextEntryThenClose:
            cancelTextEntry(state);
            requestClose(state);
            break;
        case ActionKind::RequestClose:
            requestClose(state);
            break;
        case ActionKind::Save:
            saveDocument(state);
            break;
        case ActionKind::Export:
            exportLevel(state);
            break;
        case ActionKind::Undo:
            undo(core);
            break;
        case ActionKind::Redo:
            redo(core);
            break;
        case ActionKind::Check:
            showValidation(state, false);
            break;
        case ActionKind::SelectMode:
            selectMode(state, action.mode);
            break;
        case ActionKind::CycleMode:
            selectMode(state, nextMode(session.editorMode, isGgLevel(core)));
            break;
        case ActionKind::FitView:
            fitViewToWindow(state);
            break;
        case ActionKind::ToggleVisual:
            session.showVisual = !session.showVisual;
            break;
        case ActionKind::ToggleAttributes:
            session.showAttributes = !session.showAttributes;
            break;
        case ActionKind::StepBrush:
            stepBrush(core, action.step);
            break;
        case ActionKind::Step:
            step(state, action.step);
            break;
        case ActionKind::CancelPairing:
            session.pairingSource.reset();
            refreshTitle(state, "teleport pairing cancelled");
            break;
        case ActionKind::SelectAttribute:
            session.selectedAttribute = static_cast<std::uint8_t>(action.index);
            refreshNeutral(state);
            break;
        case ActionKind::SelectRuleRow:
            session.ruleRow = static_cast<int>(action.index);
            refreshNeutral(state);
            break;
        case ActionKind::SelectGgRow:
            session.ggRow = action.index;
            refreshNeutral(state);
            break;
        case ActionKind::SelectPropertyRow:
            session.propertyRow = static_cast<int>(action.index);
            break;
        case ActionKind::ScrollSidebar:
            session.sidebarScroll = scrolledSidebar(session.sidebarScroll, action.amount, sidebarContentHeight(core),
                                                    outputHeight(state));
            break;
        case ActionKind::Zoom:
            zoomAtPoint(session.view, action.x, action.y, action.amount);
            break;
        case ActionKind::StartPanning:
            session.panning = true;
            break;
        case ActionKind::Pan:
            panBy(session.view, action.x, action.y);
            break;
        case ActionKind::EndPanning:
            session.panning = false;
            break;
        case ActionKind::BeginPaint:
            beginPaintStroke(core, action.x, action.y, outputHeight(state));
            break;
        case ActionKind::Paint:
            paintAt(core, action.x, action.y, outputHeight(state));
            break;
        case ActionKind::PickAttribute:
            pickAttribute(core, action.x, action.y, outputHeight(state));
            break;
        case ActionKind::DragStep:
            dragStep(state, action.x, action.y);
            break;
        case ActionKind::EndLeftGesture:
            endPaintStroke(core);
            session.dragging = false;
            session.dragUndoTaken = false;
            break;
        case ActionKind::DeletePlacement:
            deleteSelectedPlacement(state);
            break;
        // Text entry, object editing, links and pairs, the GG preview and theme creation are wired with
        // their operations.
        case ActionKind::CommitTextEntry:
        case ActionKind::EraseTextCharacter:
        case ActionKind::AppendText:
        case ActionKind::Preview:
        case ActionKind::LinkOrPair:
        case ActionKind::StartThemeName:
        case ActionKind::ObjectSidebarPress:
        case ActionKind::ObjectCanvasPress:
        case ActionKind::SelectPlacementAt:
            break;
    }
}

}  // namespace zam
