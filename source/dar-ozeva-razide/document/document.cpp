/*
 * Loads a document, starts its history and tells whether it still equals the saved state. The kept
 * parallax picture is the source from which the level's own copy is refilled or cleared when the
 * rule changes. The comparison with the saved state goes from cheap parts to costly ones, and
 * cells are reached only when everything else matches.
 */
#include "document/document.hpp"

#include <string>

#include "attribute-map-analysis.hpp"
#include "compiled-level-file.hpp"
#include "path-text.hpp"
#include "project-file.hpp"

namespace zam {

// The static empty value lets null return a reference too; for other pictures the reference lives
// only as long as the shared bytes do.
const Bytes& bytesOf(const SharedBytes& bytes) {
    static const Bytes none;
    return bytes ? *bytes : none;
}

SharedBytes shareBytes(Bytes bytes) {
    // Empty bytes become null, so a document without a picture holds no allocation.
    if (bytes.empty()) return nullptr;
    return std::make_shared<const Bytes>(std::move(bytes));
}

EditorDocument loadDocument(const std::filesystem::path& projectPath) {
    EditorDocument document;
    document.project = loadProject(projectPath);
    document.level = buildLevel(document.project);
    document.parallaxCopy = shareBytes(document.level.parallaxJpeg);
    // Comes last because the history takes its saved parts from the level, the parallax path and
    // the kept copy set above.
    startHistory(document);
    return document;
}

void startHistory(EditorDocument& document) {
    const CompiledLevel& level = document.level;
    document.undo = makeUndoStorage(level.width, level.height, maxUndoSteps, partsOf(document));
}

std::optional<std::uint64_t> knownSavedGeneration(const EditorDocument& document) {
    if (document.modified) return std::nullopt;
    return document.undo.savedGeneration;
}

DocumentParts partsOf(const EditorDocument& document) {
    return {document.level.placements, document.level.config, document.project.parallaxPath, document.parallaxCopy,
            knownSavedGeneration(document)};
}

namespace {

// Cheap fields first: most edits differ in a setting or a placement long before the cells.
bool partsMatch(const EditorDocument& document, const std::vector<Placement>& placements, const LevelConfig& config,
                const std::filesystem::path& parallaxPath, const SharedBytes& parallaxPicture) {
    if (!(document.level.config == config)) return false;
    if (!(document.level.placements == placements)) return false;
    if (!(document.project.parallaxPath == parallaxPath)) return false;
    // Steps that share one picture match by pointer without reading its bytes; bytesOf makes null
    // equal to an empty picture.
    return document.parallaxCopy == parallaxPicture || bytesOf(document.parallaxCopy) == bytesOf(parallaxPicture);
}

}  // namespace

void followParallaxRule(EditorDocument& document) {
    if (!document.level.config.rules.parallax) {
        document.level.parallaxJpeg.clear();
        return;
    }
    const Bytes& picture = bytesOf(document.parallaxCopy);
    // The level holds a full copy of its own, so it is rewritten only when the bytes differ.
    if (document.level.parallaxJpeg != picture) document.level.parallaxJpeg = picture;
}

bool differsFromSaved(EditorDocument& document) {
    const DocumentParts& saved = document.undo.saved.parts;
    // A difference here settles the answer, and no cells are read.
    if (!partsMatch(document, saved.placements, saved.config, saved.parallaxPath, saved.parallaxPicture)) return true;
    // A history made for other dimensions (a document assembled by hand) knows no saved cells.
    const CompiledLevel& level = document.level;
    if (document.undo.width != level.width || document.undo.height != level.height) return true;
    return !cellsMatchSaved(document.undo, level.attributes);
}

std::filesystem::path exportPath(const LevelProject& project) {
    // Without a stem the whole file name is kept, so such a name gains the level extension after
    // its existing one.
    const std::string name = projectStem(project.projectPath).value_or(pathText(project.projectPath.filename()));
    return project.projectPath.parent_path() / pathFromText(name + std::string(compiledLevelExtension));
}

}  // namespace zam
