/*
 * Answers two questions from the mode: the picture test reads the project's config, the GG test
 * the edited level's.
 */
#include "document/editor-core.hpp"

namespace zam {

bool hasVisualPicture(const EditorDocument& document) {
    return document.project.config.mode == LevelMode::Normal && !document.project.visualPath.empty();
}

bool isGgLevel(const EditorCore& core) { return core.document.level.config.mode == LevelMode::Gg; }

}  // namespace zam
