#pragma once

#include <string>
#include <string_view>

#include "document/editor-core.hpp"

namespace zam {

inline constexpr std::string_view editorWindowTitle = "DAR Ozeva Razide";

// The selection label of the current mode: palette name, object tool, rule row or GG row label.
std::string selectionLabel(const EditorCore& core);

// "DAR Ozeva Razide - <project file name> - <selection> - brush <n> px - <status>".
std::string composeTitle(const EditorCore& core, std::string_view status);

// Composes the title into core.title and returns it; the window program then sets it on the window.
const std::string& refreshTitle(EditorCore& core, std::string_view status);

// "modified" when the document is modified, else "ready".
std::string_view neutralStatus(const EditorCore& core);

}  // namespace zam
