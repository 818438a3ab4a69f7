#pragma once

#include "document/editor-core.hpp"
#include "interface/editor-action.hpp"
#include "interface/input-event.hpp"

namespace zam {

// Decides what an event does in the current state; changes nothing. outputHeight is the renderer's
// output height, which places the status band.
EditorAction decideAction(const EditorCore& core, const InputEvent& event, float outputHeight);

}  // namespace zam
