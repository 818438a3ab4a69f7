#include "gg/gg-preview.hpp"

#include <stdexcept>
#include <system_error>

#include "compiled-level-writer.hpp"
#include "file-status.hpp"
#include "interface/editor-title.hpp"
#include "path-text.hpp"
#include "system/exclusive-file.hpp"
#include "system/free-name.hpp"
#include "system/fresh-own-file.hpp"

namespace zam {

namespace fs = std::filesystem;

namespace {

// A temporary file that is already gone counts as removed.
void removeTemporary(const fs::path& path) {
    std::error_code error;
    fs::remove(path, error);
    if (error && error != std::errc::no_such_file_or_directory) throw fs::filesystem_error("remove", path, error);
}

bool isRegularFile(const fs::path& path) { return probeFileType(path) == fs::file_type::regular; }

}  // namespace

PreviewFiles previewFiles(const fs::path& projectPath) {
    const fs::path directory = projectPath.parent_path();
    return {directory / ".zam-gg-preview.lev", directory / ".zam-gg-preview.bmp"};
}

std::vector<fs::path> runtimeCandidates(const fs::path& resourceRoot, const fs::path& baseDirectory) {
    return {resourceRoot / "ZAM.exe", resourceRoot / "Zamvault.exe", baseDirectory / ".." / "ZAM.exe"};
}

fs::path findRuntime(const fs::path& resourceRoot, const fs::path& baseDirectory) {
    for (const fs::path& candidate : runtimeCandidates(resourceRoot, baseDirectory)) {
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

std::vector<std::string> runtimeArguments(const fs::path& runtime, const PreviewFiles& files) {
    return {pathText(runtime), "--render-level-preview", pathText(files.level), "--preview-output",
            pathText(files.picture)};
}

bool runtimeSucceeded(const RuntimeRun& run, bool pictureWritten) {
    return run.started && run.waited && run.exitCode == 0 && pictureWritten;
}

std::optional<DecodedPicture> runGgPreview(EditorCore& core, const fs::path& resourceRoot,
                                           const fs::path& baseDirectory, const SpriteSizes& sprites,
                                           const RuntimeLauncher& launch) {
    const EditorDocument& document = core.document;
    if (document.level.config.mode != LevelMode::Gg) return std::nullopt;

    const Diagnostics findings = editorDiagnostics(document, resourceRoot, sprites);
    if (hasError(findings)) throw std::runtime_error("Cannot preview: " + firstErrorMessage(findings));

    const fs::path runtime = findRuntime(resourceRoot, baseDirectory);
    if (runtime.empty()) throw std::runtime_error(std::string(runtimeNotFoundMessage));

    // The names are fixed and beside the project, where anyone who shares the folder may have put a
    // link: whatever is there goes, and the level is only written into a file of its own.
    const PreviewFiles files = previewFiles(document.project.projectPath);
    const Bytes level = encodeLevel(document.level);
    freeName(files.level);
    freeName(files.picture);
    // The level's own stamp marks the runtime's start in the file system's clock: a picture written
    // after it cannot be older, however coarse the file system's stamps are.
    const FileTime started = createFileExclusively(files.level, level);
    RuntimeRun run;
    try {
        run = launch(runtimeArguments(runtime, files));
    } catch (...) {
        removeTemporary(files.level);
        throw;
    }
    removeTemporary(files.level);
    if (!run.started) throw std::runtime_error(std::string(runtimeStartFailurePrefix) + run.startError);
    if (run.timedOut) {
        removeTemporary(files.picture);
        throw std::runtime_error(std::string(previewTimedOutMessage));
    }

    // The picture counts only as the runtime's own work: a plain file of this user, written since the
    // runtime started, not a link, a FIFO or an older file someone put at the freed name meanwhile.
    // It is read through the file so checked.
    SystemFile written = openFreshOwnFile(files.picture, started);
    if (!runtimeSucceeded(run, written.isOpen())) {
        if (written.isOpen()) written.close();
        removeTemporary(files.picture);
        throw std::runtime_error(std::string(runtimeFailedMessage));
    }

    DecodedPicture picture = decodePictureFile(written);
    written.close();  // Windows removes no file that is still open
    removeTemporary(files.picture);
    if (!picture.pixels) throw std::runtime_error(std::string(previewDecodeFailureMessage));
    return picture;
}

void notePreviewShown(EditorCore& core) {
    core.session.ggPreviewStale = false;
    refreshTitle(core, previewGeneratedStatus);
}

}  // namespace zam
