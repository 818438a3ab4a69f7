#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "document/editor-core.hpp"
#include "editing/document-operations.hpp"

namespace zam {

// How an edit leaves the modified flag: set, whatever the change did (painting an index over itself
// still counts), or recomputed against the saved state (a value stepped back clears it).
enum class ModifiedRule : std::uint8_t { Set, Recompute };

// What one edit of the document records and reports.
struct EditStep {
    // False for the later changes of a gesture whose first change recorded the undo point.
    bool recordsUndoPoint = true;
    ModifiedRule modified = ModifiedRule::Set;
    // The title's status after a Set edit; a Recompute edit shows the neutral status.
    std::string_view status = "modified";
    bool retitles = true;  // false leaves the title as it was
};

// The step of one change within a gesture (a drag): the gesture's first change records the undo point
// and notes it in `undoPointTaken`, so however far the gesture goes it costs one undo step.
EditStep gestureStep(bool& undoPointTaken, std::string_view status = "modified");

// Settles the modified flag and composes the title (unless the step says not to) after an edit's change.
void finishEdit(EditorCore& core, const EditStep& step);

// The one way the document is edited: records the undo point (unless the step says its gesture already
// did), runs `change`, then settles the modified flag and the title. Checks that may refuse the edit
// belong before it, so that a refused edit leaves no undo point behind.
template <typename Change>
void editDocument(EditorCore& core, const EditStep& step, Change&& change) {
    if (step.recordsUndoPoint) recordUndoPoint(core);
    std::forward<Change>(change)();
    finishEdit(core, step);
}

}  // namespace zam
