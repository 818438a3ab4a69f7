#pragma once

#include <cstddef>

#include "document/editor-core.hpp"

namespace zam {

// Deletes the selected placement (Delete or Backspace in Objects mode), clearing the selection and a
// waiting teleport pairing. One undo step; nothing without a valid selection.
void deleteSelectedPlacement(EditorCore& core);

// The drag step: moves the selected placement to the cell under the point. The whole drag is one undo
// step; a press without movement (or a move within the same cell or off the level) costs none.
void dragSelectedPlacement(EditorCore& core, float x, float y, float outputHeight);

// A left press on the canvas in Objects mode: completes a waiting pairing, or selects the placement
// under the point and starts its drag, or adds the palette row's placement at the cell and starts
// dragging it within the same undo step. At 1024 placements, or off the level, nothing is added.
void pressObjectCanvas(EditorCore& core, float x, float y, float outputHeight);

// A right press in Objects mode: selects the placement under the point, or clears the selection.
// Starts no drag and leaves a waiting pairing alone.
void selectPlacementAt(EditorCore& core, float x, float y);

// Chooses what a press on empty canvas adds; clears the selection.
void selectObjectTool(EditorCore& core, std::size_t tool);

// A press on a shown property row of the selected placement: that slot becomes the property row.
void pressPropertyRow(EditorCore& core, std::size_t slot);

// Steps the selected placement's property row by d within its maximum. Renumbering a teleport
// retargets the teleports that led to its old number in the same undo step. Nothing changes at a
// limit, on a row that cannot change, or without a selection.
void stepProperty(EditorCore& core, int d);

// Switches the selected gate's linked pair; title "linked gate enabled" or "linked gate disabled".
void toggleSelectedGateLink(EditorCore& core);

// The selected teleport waits for the next press on a placement to pair with it; the document is
// unchanged.
void startPairing(EditorCore& core);

}  // namespace zam
