#pragma once

#include "document/editor-core.hpp"
#include "interface/editor-action.hpp"

namespace zam {

// Performs a decided action that needs no window: one operation per action. Returns false, changing
// nothing, for the actions that ask the author through a box or dialog, start the runtime or need the
// window's size; those are the window's to perform. outputHeight places the status band.
bool performCoreAction(EditorCore& core, const EditorAction& action, float outputHeight);

}  // namespace zam
