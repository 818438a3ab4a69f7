#pragma once

#include "window/state/editor-state.hpp"

namespace zam {

// At start-up, once the window shows the project: retires what the recovery folder holds that can no
// longer be recovered (each on a line of standard error), takes the project's recovery keeper and, when a copy
// of the project's unsaved changes is left, asks "Recover unsaved changes". Recover makes the document
// the copy's; Discard removes the copy; a box closed without an answer keeps it and the project opens
// as saved. A copy that cannot be read or applied is reported on standard error and set aside.
void offerRecovery(EditorState& state);

}  // namespace zam
