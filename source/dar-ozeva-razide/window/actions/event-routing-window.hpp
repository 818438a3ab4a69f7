#pragma once

#include "interface/input-event.hpp"

namespace zam {

struct EditorState;

// Decides and performs one event, then brings the window up to date (overlay, title, text input).
// Errors of the operations propagate to the caller. Returns whether anything was performed, that is
// whether the window's picture may have changed.
bool routeEvent(EditorState& state, const InputEvent& event);

}  // namespace zam
