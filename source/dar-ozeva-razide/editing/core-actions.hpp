#pragma once

#include "document/editor-core.hpp"
#include "interface/editor-action.hpp"

namespace zam {

// Performs a decided action that needs no window: one operation per action. Returns false, changing
// nothing, for the window's own actions (ActionKind::Window). outputHeight places the status band.
bool performCoreAction(EditorCore& core, const EditorAction& action, float outputHeight);

}  // namespace zam
