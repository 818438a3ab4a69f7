/*
 * Maps a decided action to the single operation that carries it out, passing on only the fields of
 * the action that the operation uses. Operations on the document or session take the core; those
 * that need the window, a box or the runtime take the whole state. Nothing here uploads the
 * overlay or sets the window title, so the caller has to bring the window up to date afterwards.
 */
#include "editor-commands.hpp"

#include "document-boxes.hpp"
#include "document-operations.hpp"
#include "object-editing.hpp"
#include "resource-root.hpp"
#include "runtime-preview.hpp"
#include "session-commands.hpp"
#include "settings-commands.hpp"
#include "settings-steps.hpp"
#include "terrain-painting.hpp"
#include "text-entry.hpp"

namespace zam {

namespace {

// The text entry is closed, and text input with it, before the close question is asked.
void cancelTextEntryThenClose(EditorState& state) {
    // The order matters: syncTextInput reads the entry's kind, so the entry must be closed first
    // for text input to stop, and both happen before requestClose can put up its question.
    cancelTextEntry(state.core);
    syncTextInput(state);
    requestClose(state);
}

}  // namespace

void performAction(EditorState& state, const EditorAction& action) {
    EditorCore& core = state.core;
    // What x and y mean depends on the kind: a screen point for painting, picking and zooming, but
    // a distance for Pan.
    const float x = action.x;
    const float y = action.y;
    switch (action.kind) {
        case ActionKind::None: break;
        case ActionKind::CancelTextEntry: cancelTextEntry(core); break;
        case ActionKind::CancelTextEntryThenClose: cancelTextEntryThenClose(state); break;
        case ActionKind::RequestClose: requestClose(state); break;
        case ActionKind::Save: saveDocument(core); break;
        case ActionKind::Export: exportAfterValidationBox(state); break;
        case ActionKind::Undo: undo(core); break;
        case ActionKind::Redo: redo(core); break;
        case ActionKind::Check: showValidationBox(state, false); break;
        case ActionKind::SelectMode: selectMode(core, action.mode); break;
        case ActionKind::CycleMode: cycleMode(core); break;
        case ActionKind::FitView: fitViewToWindow(state); break;
        case ActionKind::ToggleVisual: toggleVisual(core); break;
        case ActionKind::ToggleAttributes: toggleAttributes(core); break;
        // The step is a signed count, not a size: stepBrush turns 1 into two cells and stepOpacity
        // turns it into 16.
        case ActionKind::StepBrush: stepBrush(core, action.step); break;
        case ActionKind::StepOpacity: stepOpacity(core, action.step); break;
        case ActionKind::CancelPairing: cancelPairing(core); break;
        case ActionKind::SelectAttribute: selectAttribute(core, action.index); break;
        case ActionKind::SelectRuleRow: selectRuleRow(core, action.index); break;
        case ActionKind::SelectGgRow: selectGgRow(core, action.index); break;
        case ActionKind::SelectPropertyRow: selectPropertyRow(core, action.index); break;
        // The output height is queried at the time of the action, so a resized window is taken
        // into account.
        case ActionKind::ScrollSidebar: scrollSidebar(core, action.amount, outputHeight(state)); break;
        case ActionKind::Zoom: zoomAtPoint(core.session.view, x, y, action.amount); break;
        case ActionKind::StartPanning: startPanning(core); break;
        // Here x and y are the pointer's movement since the last motion event, as decideMotion
        // fills them from dx and dy.
        case ActionKind::Pan: panBy(core.session.view, x, y); break;
        case ActionKind::EndPanning: endPanning(core); break;
        // The results of the painting and picking calls are dropped: a point that maps to no cell
        // simply changes nothing.
        case ActionKind::BeginPaint: beginPaintStroke(core, x, y, outputHeight(state)); break;
        case ActionKind::Paint: paintAt(core, x, y, outputHeight(state)); break;
        case ActionKind::PickAttribute: pickAttribute(core, x, y, outputHeight(state)); break;
        case ActionKind::DragStep: dragSelectedPlacement(core, x, y, outputHeight(state)); break;
        case ActionKind::EndLeftGesture: endLeftGesture(core); break;
        case ActionKind::DeletePlacement: deleteSelectedPlacement(core); break;
        case ActionKind::StepProperty: stepProperty(core, action.step); break;
        case ActionKind::SelectObjectTool: selectObjectTool(core, action.index); break;
        case ActionKind::PressPropertyRow: pressPropertyRow(core, action.index); break;
        case ActionKind::ObjectCanvasPress: pressObjectCanvas(core, x, y, outputHeight(state)); break;
        case ActionKind::SelectPlacementAt: selectPlacementAt(core, x, y); break;
        case ActionKind::ToggleGateLink: toggleSelectedGateLink(core); break;
        case ActionKind::StartPairing: startPairing(core); break;
        // Rules and GG settings, the text entry, themes and the GG preview.
        case ActionKind::StepRule: stepRuleOrChooseParallax(state, action.step); break;
        case ActionKind::StepGgSetting: stepGgSetting(core, action.step); break;
        // Theme names are not stored by commitTextEntry, so this goes through an operation that
        // can also create a theme and needs the state for it.
        case ActionKind::CommitTextEntry: commitTextEntryOrCreateTheme(state); break;
        case ActionKind::EraseTextCharacter: backspaceText(core); break;
        // A text that would pass the entry's limit is refused whole, and the refusal is not
        // reported from here.
        case ActionKind::AppendText: appendText(core, action.text); break;
        // No sign index is passed; a theme name has no sign record and its buffer starts empty.
        case ActionKind::StartThemeName: beginTextEntry(core, TextEntryKind::ThemeName); break;
        case ActionKind::Preview: previewWithRuntime(state, findResourceRoot(), baseDirectory()); break;
    }
}

}  // namespace zam
