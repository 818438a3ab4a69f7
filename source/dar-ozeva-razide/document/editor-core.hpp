#pragma once

#include <string>
#include <vector>

#include "canvas/attribute-overlay.hpp"
#include "document/document.hpp"
#include "document/editor-session.hpp"

namespace zam {

// Everything of the editor state that needs no window: the window program embeds one of these next to
// its SDL handles.
struct EditorCore {
    EditorDocument document;
    EditorSession session;
    AttributeOverlay overlay;
    std::vector<std::string> ggThemes;  // the installation's GG themes, for the GG list's theme row
    std::string title;                  // the window title last composed by refreshTitle
};

// Whether the level shows a visual picture under its overlay: a normal level with a visual file.
bool hasVisualPicture(const EditorDocument& document);

// Whether the open level is a GG level, which has the GG tab, the preview and themes.
bool isGgLevel(const EditorCore& core);

}  // namespace zam
