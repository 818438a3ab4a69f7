#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "attribute-overlay.hpp"
#include "document.hpp"
#include "editor-session.hpp"

namespace zam {

// Everything of the editor state that needs no window: the window program embeds one of these next to
// its SDL handles.
struct EditorCore {
    EditorDocument document;
    EditorSession session;
    AttributeOverlay overlay;
    std::vector<std::string> ggThemes;  // the installation's GG themes, for the GG list's theme row
    std::string title;  // the window title last composed by refreshTitle
};

// Loads the document, sets the start-up selections and composes the title "ready". The overlay is
// left empty, for the window to fill once the visual picture is made (its decoded pixels, freed by
// then, give their memory to the overlay), and the view unfitted: fitting needs the window size.
EditorCore loadEditorCore(const std::filesystem::path& projectPath);

// loadEditorCore with the overlay filled, for a core without a window.
EditorCore openEditorCore(const std::filesystem::path& projectPath);

// Whether the open level is a GG level, which has the GG tab, the preview and themes.
bool isGgLevel(const EditorCore& core);

}  // namespace zam
