/*
 * Supplies the two ends of an edit: a step that lets a gesture record a single undo point, and the
 * settling of revision, modified flag and title afterwards.
 */
#include "editing/document-edit.hpp"

#include "interface/editor-title.hpp"

namespace zam {

EditStep gestureStep(bool& undoPointTaken, std::string_view status) {
    EditStep step;
    step.recordsUndoPoint = !undoPointTaken;
    step.status = status;
    undoPointTaken = true;
    return step;
}

void finishEdit(EditorCore& core, const EditStep& step) {
    EditorDocument& document = core.document;
    ++document.revision;
    const bool set = step.modified == ModifiedRule::Set;
    // Set short-circuits the comparison with the saved state.
    document.modified = set || differsFromSaved(document);
    if (step.retitles) refreshTitle(core, set ? step.status : neutralStatus(core));
}

}  // namespace zam
