/*
 * Creates a level project in three ways: around an existing JPEG, blank at a given size, or out of
 * a compiled level. Each way fixes the absolute project path, refuses targets that already exist,
 * fills a LevelProject in memory and tries its text, and only then makes directories and writes.
 * The assets are written first and the project file last, so the project file does not appear
 * before the assets made for it.
 */
#include "project-creation.hpp"

#include <new>
#include <stdexcept>
#include <string>

#include "attribute-image.hpp"
#include "compiled-level-file.hpp"
#include "file-bytes.hpp"
#include "file-system-paths.hpp"
#include "path-text.hpp"
#include "project-file.hpp"

namespace zam {

namespace fs = std::filesystem;

namespace {

// The messages of the existence checks, given again where a file appears between its check and its write.
constexpr std::string_view projectExists = "Project already exists: ";
constexpr std::string_view attributeImageExists = "Attribute image already exists: ";
constexpr std::string_view importedAssetExists = "Imported asset already exists: ";

// Creation never overwrites: anything at `path`, even a directory or a link leading nowhere, stops it.
void requireAbsent(const fs::path& path, std::string_view message) {
    if (somethingAt(path)) throw std::runtime_error(std::string(message) + pathText(path));
}

fs::path assetPath(const fs::path& projectPath, std::string_view suffix) {
    // Assets sit beside the project file under its base name: with the base name "cave", the
    // suffix "-attributes.tga" gives "cave-attributes.tga".
    return projectPath.parent_path() / pathFromText(assetBaseName(projectPath) + std::string(suffix));
}

// Reads and measures a JPEG only to prove it is one; the project refers to it where it is.
JpegSize measureJpeg(const fs::path& path) { return probeJpegSize(readFileBytes(path, maxJpegFileBytes)); }

// Everything the project file will hold must be storable before the first file is written, so a
// failure leaves nothing behind that would stop a retry.
void checkProjectText(const LevelProject& project) { projectJson(project, project.projectPath); }

CompiledLevel blankLevel(const LevelConfig& config, std::uint16_t width, std::uint16_t height) {
    CompiledLevel level;
    level.config = config;
    level.width = width;
    level.height = height;
    try {
        // One zero byte a cell. Widening before the multiplication matters: two 16-bit sizes would
        // multiply as int, and 65535 x 65535 does not fit in one.
        level.attributes.assign(std::size_t{width} * height, '\0');
    } catch (const std::bad_alloc&) {
        // Rethrown as a runtime_error, like the other failures here, so that the message can name
        // the size that was asked for.
        throw std::runtime_error("Not enough memory for the cells of a " + std::to_string(width) + "x" +
                                 std::to_string(height) + " level");
    }
    return level;
}

}  // namespace

std::string assetBaseName(const fs::path& projectPath) {
    // Where projectStem has no answer, only the last extension is dropped: "cave.v2.txt" would
    // give "cave.v2".
    return projectStem(projectPath).value_or(pathText(projectPath.stem()));
}

LevelProject createNormalProject(const fs::path& projectPath, const fs::path& visualPath,
                                 const fs::path& parallaxPath) {
    LevelProject project;
    // Made absolute first, because the asset paths and the directory to create are all derived
    // from it.
    project.projectPath = absoluteNormalPath(projectPath);
    requireAbsent(project.projectPath, projectExists);

    const fs::path visual = absoluteNormalPath(visualPath);
    // This size is kept: it becomes the width and height of the blank level behind the attribute
    // image.
    const JpegSize size = measureJpeg(visual);

    const fs::path attributes = assetPath(project.projectPath, "-attributes.tga");
    requireAbsent(attributes, attributeImageExists);

    project.visualPath = visual;
    project.attributesPath = attributes;
    // An empty path means no parallax picture. The path and the rule are set together, so neither
    // is switched on without the other.
    if (!parallaxPath.empty()) {
        project.parallaxPath = absoluteNormalPath(parallaxPath);
        project.config.rules.parallax = true;
    }
    checkProjectText(project);

    fs::create_directories(project.projectPath.parent_path());
    // A parallax file that cannot be measured stops creation before any file is written. Its size
    // is dropped, so it is not compared with the visual's.
    if (!project.parallaxPath.empty()) measureJpeg(project.parallaxPath);
    createAttributeImage(blankLevel(project.config, size.width, size.height), attributes, attributeImageExists);
    saveNewProject(project, project.projectPath, projectExists);
    return project;
}

LevelProject createGgProject(const fs::path& projectPath, std::uint16_t width, std::uint16_t height,
                             const std::string& theme) {
    // No picture supplies the size here, so the caller's numbers are checked before any path is
    // looked at.
    if (width == 0 || height == 0) throw std::runtime_error("GG project dimensions must be non-zero");
    if (theme.empty()) throw std::runtime_error("GG project theme must not be empty");

    LevelProject project;
    project.projectPath = absoluteNormalPath(projectPath);
    requireAbsent(project.projectPath, projectExists);

    const fs::path attributes = assetPath(project.projectPath, "-attributes.tga");
    requireAbsent(attributes, attributeImageExists);

    project.attributesPath = attributes;
    // The visual path stays unset in this mode, and no JPEG is read or written.
    project.config.mode = LevelMode::Gg;
    project.config.gg.theme = theme;
    checkProjectText(project);

    fs::create_directories(project.projectPath.parent_path());
    createAttributeImage(blankLevel(project.config, width, height), attributes, attributeImageExists);
    saveNewProject(project, project.projectPath, projectExists);
    return project;
}

LevelProject importLevel(const fs::path& levelPath, const fs::path& projectPath) {
    LevelProject project;
    project.projectPath = absoluteNormalPath(projectPath);
    requireAbsent(project.projectPath, projectExists);

    // The level is read before the asset checks because its mode and payloads decide which assets
    // will be written.
    const CompiledLevel level = readLevel(levelPath);
    const bool normal = level.config.mode == LevelMode::Normal;

    const fs::path attributes = assetPath(project.projectPath, "-attributes.tga");
    const fs::path visual = assetPath(project.projectPath, "-visual.jpg");
    const fs::path parallax = assetPath(project.projectPath, "-parallax.jpg");
    requireAbsent(attributes, importedAssetExists);
    // The same two conditions guard the check, the project's path and the write further down. Keep
    // them matched, or the project could name a file that was never written.
    if (normal) requireAbsent(visual, importedAssetExists);
    if (!level.parallaxJpeg.empty()) requireAbsent(parallax, importedAssetExists);

    project.attributesPath = attributes;
    project.config = level.config;
    if (normal) project.visualPath = visual;
    if (!level.parallaxJpeg.empty()) project.parallaxPath = parallax;
    checkProjectText(project);

    // The payloads go out byte for byte; they are never decoded.
    fs::create_directories(project.projectPath.parent_path());
    if (normal) createFileBytes(visual, level.visualJpeg, importedAssetExists);
    if (!level.parallaxJpeg.empty()) createFileBytes(parallax, level.parallaxJpeg, importedAssetExists);

    // The level just read goes in whole, where the other two ways pass a blank one.
    createAttributeImage(level, attributes, importedAssetExists);
    saveNewProject(project, project.projectPath, projectExists);
    return project;
}

}  // namespace zam
