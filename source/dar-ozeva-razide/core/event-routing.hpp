#pragma once

#include "editor-action.hpp"
#include "editor-core.hpp"
#include "input-event.hpp"

namespace zam {

// Decides what an event does in the current state; changes nothing. outputHeight is the renderer's
// output height, which places the status band.
EditorAction decideAction(const EditorCore& core, const InputEvent& event, float outputHeight);

}  // namespace zam
