#include "editor-core.hpp"

#include "editor-title.hpp"

namespace zam {

EditorCore openEditorCore(const std::filesystem::path& projectPath) {
    EditorCore core;
    core.document = loadDocument(projectPath);
    fillOverlay(core.overlay, core.document.level, core.session.overlayOpacity);
    refreshTitle(core, "ready");
    return core;
}

bool isGgLevel(const EditorCore& core) {
    return core.document.level.config.mode == LevelMode::Gg;
}

}  // namespace zam
