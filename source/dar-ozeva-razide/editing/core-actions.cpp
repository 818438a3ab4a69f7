/*
 * Turns one decided action into a call on the editor core, passing on the point, step, index, text
 * or amount it carries. The switch adds logic of its own only for floating blocks, dropped before
 * undo, redo or a change of mode, and for the end of a left gesture. Checks on the selection stay
 * with the called operation: a drag step with nothing selected ends there without effect.
 */
#include "editing/core-actions.hpp"

#include "editing/document-operations.hpp"
#include "editing/object-editing.hpp"
#include "editing/region-editing.hpp"
#include "editing/session-commands.hpp"
#include "editing/settings-steps.hpp"
#include "editing/terrain-fill.hpp"
#include "editing/terrain-painting.hpp"
#include "editing/text-entry.hpp"

namespace zam {

bool performCoreAction(EditorCore& core, const EditorAction& action, float outputHeight) {
    const float x = action.x;
    const float y = action.y;
    // There is no default case, so a compiler that checks switches over enums can point out a kind
    // left without one. At run time such a kind would reach the final return and count as
    // performed.
    switch (action.kind) {
        case ActionKind::None: break;
        case ActionKind::CancelTextEntry: cancelTextEntry(core); break;
        case ActionKind::Save: saveDocument(core); break;
        // A move under way is put back by these, which then do no more; a floating paste is dropped.
        case ActionKind::Undo:
            // A true result uses up the request, so one press never both puts a move back and
            // takes a history step.
            if (!dropFloatingBlock(core)) undo(core);
            break;
        case ActionKind::Redo:
            if (!dropFloatingBlock(core)) redo(core);
            break;
        case ActionKind::SelectMode:
            // Choosing the current mode again leaves a floating block in place. For another mode
            // the drop comes first, while the session is still in the mode the block belongs to.
            if (action.mode != core.session.editorMode) dropFloatingBlock(core);
            selectMode(core, action.mode);
            break;
        case ActionKind::CycleMode:
            // No target mode is given to compare with, so the drop is unconditional, and its
            // result does not hold back the change of mode.
            dropFloatingBlock(core);
            cycleMode(core);
            break;
        case ActionKind::ToggleVisual: toggleVisual(core); break;
        case ActionKind::ToggleAttributes: toggleAttributes(core); break;
        case ActionKind::StepBrush: stepBrush(core, action.step); break;
        case ActionKind::StepOpacity: stepOpacity(core, action.step); break;
        case ActionKind::CancelPairing: cancelPairing(core); break;
        case ActionKind::SelectAttribute: selectAttribute(core, action.index); break;
        case ActionKind::SelectRuleRow: selectRuleRow(core, action.index); break;
        case ActionKind::SelectGgRow: selectGgRow(core, action.index); break;
        case ActionKind::SelectPropertyRow: selectPropertyRow(core, action.index); break;
        case ActionKind::ScrollSidebar: scrollSidebar(core, action.amount, outputHeight); break;
        case ActionKind::Zoom: zoomAtPoint(core.session.view, x, y, action.amount); break;
        case ActionKind::StartPanning: startPanning(core); break;
        case ActionKind::Pan: panBy(core.session.view, x, y); break;
        case ActionKind::EndPanning: endPanning(core); break;
        case ActionKind::BeginPaint: beginPaintStroke(core, x, y, outputHeight); break;
        case ActionKind::Paint: paintAt(core, x, y, outputHeight); break;
        case ActionKind::PickAttribute: pickAttribute(core, x, y, outputHeight); break;
        case ActionKind::FillRegion: fillRegionAt(core, x, y, outputHeight); break;
        case ActionKind::ReplaceAttribute: replaceAttributeAt(core, x, y, outputHeight); break;
        case ActionKind::DragStep: dragSelectedPlacement(core, x, y, outputHeight); break;
        case ActionKind::EndLeftGesture:
            // Both calls run on every release, because the switch does not ask which tool began
            // the gesture.
            releaseRegion(core);
            endLeftGesture(core);
            break;
        case ActionKind::DeletePlacement: deleteSelectedPlacement(core); break;
        case ActionKind::StepProperty: stepProperty(core, action.step); break;
        case ActionKind::SelectObjectTool: selectObjectTool(core, action.index); break;
        case ActionKind::PressPropertyRow: pressPropertyRow(core, action.index); break;
        case ActionKind::ObjectCanvasPress: pressObjectCanvas(core, x, y, outputHeight); break;
        // The hit test needs only the view and the point. ObjectCanvasPress also takes
        // outputHeight, since it may have to turn the point into a cell for a new placement.
        case ActionKind::SelectPlacementAt: selectPlacementAt(core, x, y); break;
        case ActionKind::ToggleGateLink: toggleSelectedGateLink(core); break;
        case ActionKind::StartPairing: startPairing(core); break;
        case ActionKind::StepGgSetting: stepGgSetting(core, action.step); break;
        case ActionKind::EraseTextCharacter: backspaceText(core); break;
        case ActionKind::AppendText: appendText(core, action.text); break;
        case ActionKind::StartThemeName: beginTextEntry(core, TextEntryKind::ThemeName); break;
        case ActionKind::ToggleSelectTool: toggleSelectTool(core); break;
        case ActionKind::RegionPress: pressRegion(core, x, y, outputHeight); break;
        case ActionKind::RegionPointer: moveRegionPointer(core, x, y); break;
        case ActionKind::DropFloatingBlock: dropFloatingBlock(core); break;
        case ActionKind::ClearSelection: clearSelection(core); break;
        case ActionKind::EraseSelection: eraseSelection(core); break;
        // The index carries the numeric value of a RegionTurn and is cast unchecked, so whoever
        // builds the action must store a valid one.
        case ActionKind::TurnRegion: turnRegion(core, static_cast<RegionTurn>(action.index)); break;
        case ActionKind::FillSelection: fillSelection(core); break;
        case ActionKind::ToggleKeyReference: toggleKeyReference(core); break;
        case ActionKind::Window: return false;
    }
    // True means the action was dealt with here, not that anything changed: None and an undo with
    // an empty stack also end up here.
    return true;
}

}  // namespace zam
