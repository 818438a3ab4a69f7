#pragma once

#include "editor-core.hpp"

namespace zam {

// Deletes the selected placement (Delete or Backspace in Objects mode), clearing the selection and a
// waiting teleport pairing. One undo step; nothing without a valid selection.
void deleteSelectedPlacement(EditorCore& core);

// The drag step: moves the selected placement to the cell under the point. The whole drag is one undo
// step; a press without movement (or a move within the same cell or off the level) costs none.
void dragSelectedPlacement(EditorCore& core, float x, float y, float outputHeight);

}  // namespace zam
