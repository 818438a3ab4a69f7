#pragma once

#include "editor-state.hpp"
#include "event-routing.hpp"

namespace zam {

// Performs one routed action on the editor. Operations report through the title or raise.
void performAction(EditorState& state, const EditorAction& action);

// The mode after Tab: Terrain, Objects, Rules, then GG only in a GG level.
EditorMode nextMode(EditorMode mode, bool ggLevel);

}  // namespace zam
