#pragma once

#include <filesystem>

#include "window/state/editor-state.hpp"

namespace zam {

// Minus or plus on the selected Rules row; plus on "Parallax image" asks for the picture with the open
// dialog.
void stepRuleOrChooseParallax(EditorState& state, int d);

// Return or keypad Enter in the text entry: a theme name becomes a theme of the game's installation,
// announced by the information box; the other kinds store their text.
void commitTextEntryOrCreateTheme(EditorState& state);

// createTheme, then text input off and the "GG theme created" box.
void createThemeWithInfoBox(EditorState& state, const std::filesystem::path& resourceRoot);

}  // namespace zam
