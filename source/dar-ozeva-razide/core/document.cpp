/*
 * Builds the editable document from a project file and compares it with copies of its own state.
 * The parallax picture is held twice: parallaxCopy keeps the bytes whatever the rule says, while
 * the level's parallaxJpeg holds them only while the rule is on. A null parallaxCopy stands for no
 * bytes, so its readers go through bytesOf.
 */
#include "document.hpp"

#include <string_view>

#include "attribute-map-analysis.hpp"
#include "project-file.hpp"

namespace zam {

const Bytes& bytesOf(const SharedBytes& bytes) {
    static const Bytes none;
    // The static empty value gives null something to refer to that outlives the call. Otherwise
    // the reference is good only while some owner still holds the bytes.
    return bytes ? *bytes : none;
}

SharedBytes shareBytes(Bytes bytes) {
    // No bytes becomes null, so two absent pictures already match as pointers.
    if (bytes.empty()) return nullptr;
    return std::make_shared<const Bytes>(std::move(bytes));
}

EditorDocument loadDocument(const std::filesystem::path& projectPath) {
    EditorDocument document;
    document.project = loadProject(projectPath);
    // The order matters: the level comes from the project, the kept picture from the level, and
    // the snapshot reads all of them.
    document.level = buildLevel(document.project);
    document.parallaxCopy = shareBytes(document.level.parallaxJpeg);
    document.undo.saved = takeSnapshot(document);
    return document;
}

std::optional<std::uint64_t> knownSavedGeneration(const EditorDocument& document) {
    if (document.modified) return std::nullopt;
    return document.undo.savedGeneration;
}

DocumentSnapshot takeSnapshot(const EditorDocument& document) {
    return {document.level.attributes, document.level.placements, document.level.config,
            document.project.parallaxPath, document.parallaxCopy, knownSavedGeneration(document)};
}

bool matchesSnapshot(const EditorDocument& document, const DocumentSnapshot& snapshot) {
    // Cheap fields first: most edits differ in a setting or a placement long before the cells.
    if (!(document.level.config == snapshot.config)) return false;
    if (!(document.level.placements == snapshot.placements)) return false;
    if (!(document.project.parallaxPath == snapshot.parallaxPath)) return false;
    // Equal pointers mean equal bytes, so the pictures are read only when the pointers differ, as
    // when the same file was loaded twice.
    if (document.parallaxCopy != snapshot.parallaxPicture &&
        bytesOf(document.parallaxCopy) != bytesOf(snapshot.parallaxPicture)) {
        return false;
    }
    return document.level.attributes == snapshot.attributes;
}

void followParallaxRule(EditorDocument& document) {
    if (!document.level.config.rules.parallax) {
        document.level.parallaxJpeg.clear();
        return;
    }
    const Bytes& picture = bytesOf(document.parallaxCopy);
    if (document.level.parallaxJpeg != picture) document.level.parallaxJpeg = picture;
}

bool differsFromSaved(const EditorDocument& document) {
    return !matchesSnapshot(document, document.undo.saved);
}

std::filesystem::path exportPath(const LevelProject& project) {
    std::string name = project.projectPath.filename().string();
    // The length test keeps the subtraction from wrapping on short names. "a.videvodo.json" gives
    // "a.lev", while "a.json" gives "a.json.lev".
    if (name.size() >= projectExtension.size() &&
        std::string_view(name).substr(name.size() - projectExtension.size()) == projectExtension) {
        name.resize(name.size() - projectExtension.size());
    }
    return project.projectPath.parent_path() / (name + ".lev");
}

}  // namespace zam
