#pragma once

#include <cstdint>

#include "window/state/editor-state.hpp"

namespace zam {

// Answers of the unsaved-changes question.
enum class CloseAnswer : std::uint8_t { Cancel = 0, Discard = 1, Save = 2 };

// Collects the findings and shows them in the validation box; for an export with only warnings asks
// "Export anyway". Returns whether export may go ahead.
bool showValidationBox(EditorState& state, bool forExport);

// The export behind the validation box: the level beside the project only when the box allows it.
void exportAfterValidationBox(EditorState& state);

// Ends the loop, asking first when the document is modified.
void requestClose(EditorState& state);

// What an answer to the unsaved-changes question does; Discard removes the recovery copy too. A failing save raises
// before the loop is ended.
void applyCloseAnswer(EditorState& state, int answer);

// Asks for a JPEG with the open dialog, starting in the project's directory, and takes it as the
// parallax picture; a cancel changes nothing.
void chooseParallaxFromDialog(EditorState& state);

}  // namespace zam
