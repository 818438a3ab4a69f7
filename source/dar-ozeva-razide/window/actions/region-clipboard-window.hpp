#pragma once

#include "window/state/editor-state.hpp"

namespace zam {

// Ctrl+C and Ctrl+X: the selection's region goes on the system clipboard under its own type, for any
// editor window to paste; a cut then clears the selection. Nothing without a selection.
void copyRegionToClipboard(EditorState& state, bool cut);

// Ctrl+V: floats the region the system clipboard holds, its top-left cell at the point.
void pasteRegionFromClipboard(EditorState& state, float x, float y);

}  // namespace zam
