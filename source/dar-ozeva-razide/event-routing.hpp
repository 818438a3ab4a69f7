#pragma once

#include "editor-action.hpp"
#include "editor-core.hpp"
#include "input-event.hpp"

namespace zam {

struct EditorState;

// Decides what an event does in the current state; changes nothing. outputHeight is the renderer's
// output height, which places the status band.
EditorAction decideAction(const EditorCore& core, const InputEvent& event, float outputHeight);

// Decides and performs one event, then brings the window up to date (overlay, title, text input).
// Errors of the operations propagate to the caller. Returns whether anything was performed, that is
// whether the window's picture may have changed.
bool routeEvent(EditorState& state, const InputEvent& event);

}  // namespace zam
