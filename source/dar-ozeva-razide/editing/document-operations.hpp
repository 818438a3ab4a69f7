#pragma once

#include <filesystem>

#include "document/editor-core.hpp"

namespace zam {

// Refuses a level that needs more memory than the system has available (reckoned from its files'
// headers, before any of them is read), then loads the document, marks the whole overlay for its first
// upload, sets the start-up selections and composes the title "ready". The view is left unfitted: fitting
// needs the window size.
EditorCore openEditorCore(const std::filesystem::path& projectPath);

// Called by every edit before it changes the document: opens a history step holding the document's
// parts (dropping the oldest beyond 64), forgets the redo stack, and marks a GG preview stale. The
// edit then captures every rectangle of cells before changing it.
void recordUndoPoint(EditorCore& core);

// Undo and redo restore the document's state before or after a step, fix the selections that may
// point past the end, recompute the modified flag (unless the state is known to be the saved one),
// refresh the overlay and the title (neutral status). Both do nothing and return false when their
// stack is empty.
bool undo(EditorCore& core);
bool redo(EditorCore& core);

// Writes the attribute TGA and the project file with the current config, then makes the current
// document the saved state; title "saved". A failed write changes neither the flag nor the saved state.
void saveDocument(EditorCore& core);

// Writes the level to exportPath (after the validation box allowed it); title "exported <file name>".
// Returns the path written. Neither saves nor changes the modified flag.
std::filesystem::path exportDocument(EditorCore& core);

}  // namespace zam
