#pragma once

#include <cstddef>

#include "document/editor-core.hpp"

namespace zam {

// The mode after Tab: Terrain, Objects, Rules, then GG only in a GG level.
EditorMode nextMode(EditorMode mode, bool ggLevel);

// Switches the sidebar tab (GG only in a GG level), resetting the list's scroll; neutral title.
void selectMode(EditorCore& core, EditorMode mode);
void cycleMode(EditorCore& core);

void toggleVisual(EditorCore& core);
// F1: shows or hides the key reference over the canvas.
void toggleKeyReference(EditorCore& core);
void toggleAttributes(EditorCore& core);

// Row selections from the sidebar; all but the property row retitle with the neutral status.
void selectAttribute(EditorCore& core, std::size_t index);
void selectRuleRow(EditorCore& core, std::size_t index);
void selectGgRow(EditorCore& core, std::size_t index);
void selectPropertyRow(EditorCore& core, std::size_t index);

// Forgets a teleport waiting for its partner; title "teleport pairing cancelled".
void cancelPairing(EditorCore& core);

// A wheel step over the sidebar, within the current list's content.
void scrollSidebar(EditorCore& core, float amount, float outputHeight);

void startPanning(EditorCore& core);
void endPanning(EditorCore& core);

// The left button's release: ends a stroke or a drag.
void endLeftGesture(EditorCore& core);

}  // namespace zam
