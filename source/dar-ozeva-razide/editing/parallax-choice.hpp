#pragma once

#include <filesystem>

#include "document/editor-core.hpp"

namespace zam {

// Takes a picture chosen in the open dialog as the parallax picture: reads it, requires a picture
// whose size can be told without decoding it, then a JPEG, records an undo point, and stores path, bytes and the
// parallax rule. Title "parallax selected". Nothing changes before the undo point when a check fails.
void chooseParallax(EditorCore& core, const std::filesystem::path& chosen);

}  // namespace zam
