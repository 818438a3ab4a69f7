#pragma once

#include <string>
#include <vector>

#include "document/editor-session.hpp"

namespace zam {

// The lines of the key reference (F1) in a mode: every key and mouse action of the editor there,
// then where the recovery copies live.
std::vector<std::string> keyReference(EditorMode mode, bool ggLevel);

// The status bar's hint of the mouse buttons, following the mode and the region tool.
std::string mouseHint(const EditorSession& session);

}  // namespace zam
