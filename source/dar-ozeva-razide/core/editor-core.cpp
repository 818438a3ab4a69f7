/*
 * Opens a project as a complete editor state and answers questions about the level's mode. The
 * memory check comes first, then the document, since the overlay and the title are derived from
 * it.
 */
#include "editor-core.hpp"

#include "available-memory.hpp"
#include "editor-title.hpp"
#include "opening-memory.hpp"
#include "project-file.hpp"

namespace zam {

EditorCore openEditorCore(const std::filesystem::path& projectPath) {
    // This project is loaded for the estimate alone and dropped; loadDocument reads it again.
    if (const auto needs = reckonOpening(loadProject(projectPath))) refuseBeyondMemory(*needs, availableMemory());
    EditorCore core;
    core.document = loadDocument(projectPath);
    markWholeOverlay(core.overlay, core.document.level);
    refreshTitle(core, "ready");
    return core;
}

bool hasVisualPicture(const EditorDocument& document) {
    return document.project.config.mode == LevelMode::Normal && !document.project.visualPath.empty();
}

bool isGgLevel(const EditorCore& core) {
    return core.document.level.config.mode == LevelMode::Gg;
}

}  // namespace zam
