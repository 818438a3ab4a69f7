#pragma once

#include "editor-action.hpp"
#include "editor-state.hpp"

namespace zam {

// Performs one decided action on the editor: one operation per action, changing the core (and asking
// through boxes and dialogs where the action needs the author). Showing the result in the window is
// left to the step that follows every event. Operations report through the title or raise.
void performAction(EditorState& state, const EditorAction& action);

}  // namespace zam
