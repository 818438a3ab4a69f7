/*
 * Builds the window title out of the project file's name, the mode's selection, the brush size and
 * a status text. The text is kept in core.title, and refreshTitle returns a reference to that
 * string, so a later refresh changes what an earlier caller still holds.
 */
#include "interface/editor-title.hpp"

#include "attribute-palette.hpp"
#include "interface/settings-fields.hpp"
#include "objects/object-palette.hpp"
#include "path-text.hpp"

namespace zam {

std::string selectionLabel(const EditorCore& core) {
    const EditorSession& session = core.session;
    switch (session.editorMode) {
        case EditorMode::Terrain:
            // The bound is tested before the palette is indexed. An index at or past paletteSize
            // gives an empty label, and the title then reads " -  - brush " with nothing between
            // the separators.
            if (session.selectedAttribute < paletteSize) {
                return std::string(attributePalette()[session.selectedAttribute].name);
            }
            return {};
        case EditorMode::Objects: return std::string(objectToolName(session.objects.objectTool));
        case EditorMode::Rules: return std::string(ruleRowLabel(session.cursor.ruleRow));
        case EditorMode::GG: return ggRowLabel(session.cursor.ggRow);
    }
    return {};
}

std::string composeTitle(const EditorCore& core, std::string_view status) {
    std::string title(editorWindowTitle);
    title += " - ";
    title += pathText(core.document.project.projectPath.filename());
    title += " - ";
    title += selectionLabel(core);
    title += " - brush ";
    title += std::to_string(core.session.brushSize);
    title += " px - ";
    title += status;
    return title;
}

const std::string& refreshTitle(EditorCore& core, std::string_view status) {
    core.title = composeTitle(core, status);
    return core.title;
}

std::string_view neutralStatus(const EditorCore& core) { return core.document.modified ? "modified" : "ready"; }

}  // namespace zam
