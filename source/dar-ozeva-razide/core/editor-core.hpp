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

// Refuses a level that needs more memory than the system has available (reckoned from its files'
// headers, before any of them is read), then loads the document, marks the whole overlay for its first upload, sets the start-up selections and
// composes the title "ready". The view is left unfitted: fitting needs the window size.
EditorCore openEditorCore(const std::filesystem::path& projectPath);

// Whether the level shows a visual picture under its overlay: a normal level with a visual file.
bool hasVisualPicture(const EditorDocument& document);

// Whether the open level is a GG level, which has the GG tab, the preview and themes.
bool isGgLevel(const EditorCore& core);

}  // namespace zam
