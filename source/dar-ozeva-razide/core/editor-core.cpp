#include "editor-core.hpp"

#include "editor-title.hpp"

namespace zam {

EditorCore openEditorCore(const std::filesystem::path& projectPath) {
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
