#include "editor-core.hpp"

#include "editor-title.hpp"

namespace zam {

EditorCore loadEditorCore(const std::filesystem::path& projectPath) {
    EditorCore core;
    core.document = loadDocument(projectPath);
    refreshTitle(core, "ready");
    return core;
}

EditorCore openEditorCore(const std::filesystem::path& projectPath) {
    EditorCore core = loadEditorCore(projectPath);
    fillOverlay(core.overlay, core.document.level, core.session.overlayOpacity);
    return core;
}

bool hasVisualPicture(const EditorDocument& document) {
    return document.project.config.mode == LevelMode::Normal && !document.project.visualPath.empty();
}

bool isGgLevel(const EditorCore& core) {
    return core.document.level.config.mode == LevelMode::Gg;
}

}  // namespace zam
