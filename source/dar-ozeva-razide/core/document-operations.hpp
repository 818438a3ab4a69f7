#pragma once

#include <filesystem>

#include "editor-core.hpp"

namespace zam {

// Called by every edit before it changes the document: pushes a snapshot (dropping the oldest beyond
// 64), forgets the redo stack, and marks a GG preview stale.
void recordUndoPoint(EditorCore& core);

// Replaces the document's editable part with a snapshot, fixes the selections that may point past
// the end, recomputes the modified flag, refreshes the overlay and the title (neutral status).
void restoreSnapshot(EditorCore& core, DocumentSnapshot snapshot);

// Both do nothing and return false when their stack is empty.
bool undo(EditorCore& core);
bool redo(EditorCore& core);

// Writes the attribute TGA and the project file with the current config, then makes the current
// document the saved state; title "saved". A failed write changes neither the flag nor the saved state.
void saveDocument(EditorCore& core);

// Writes the level to exportPath (after the validation box allowed it); title "exported <file name>".
// Returns the path written. Neither saves nor changes the modified flag.
std::filesystem::path exportDocument(EditorCore& core);

}  // namespace zam
