/*
 * Makes the edit step for each part of a gesture, and settles the modified flag and title after an
 * edit.
 */
#include "document-edit.hpp"

#include "editor-title.hpp"

namespace zam {

EditStep gestureStep(bool& undoPointTaken, std::string_view status) {
    EditStep step;
    // Read before the flag is set below, so only a gesture's first step records.
    step.recordsUndoPoint = !undoPointTaken;
    step.status = status;
    undoPointTaken = true;
    return step;
}

void finishEdit(EditorCore& core, const EditStep& step) {
    EditorDocument& document = core.document;
    if (step.modified == ModifiedRule::Set) {
        document.modified = true;
        refreshTitle(core, step.status);
        return;
    }
    document.modified = differsFromSaved(document);
    refreshTitle(core, neutralStatus(core));
}

}  // namespace zam
