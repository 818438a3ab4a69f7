/*
 * Gets a project path from the user before the editor itself starts. runLauncher brings up SDL
 * with a small window that serves as parent for the boxes and dialogs, and askLauncher branches to
 * opening, importing or creating. Each branch asks its questions first and writes the project
 * last, so a cancel on the way returns no path. SDL is shut down again on every way out.
 */
#include "window/dialogs/launcher.hpp"

#include <cctype>
#include <stdexcept>
#include <string>

#include "compiled-level-file.hpp"
#include "interface/editor-title.hpp"
#include "path-text.hpp"
#include "project-creation.hpp"
#include "project-file.hpp"
#include "window/dialogs/file-dialog.hpp"
#include "window/dialogs/message-box.hpp"
#include "window/state/sdl-failure.hpp"
#include "window/state/window-icon.hpp"

namespace zam {

namespace {

// N comes from the filter array, so the count passed to SDL always matches it.
template <std::size_t N>
std::optional<std::filesystem::path> openDialog(SDL_Window* window, const std::array<SDL_DialogFileFilter, N>& filters,
                                                const std::string& location) {
    return runFileDialog(window, false, filters.data(), static_cast<int>(N), location);
}

std::optional<std::filesystem::path> saveProjectDialog(SDL_Window* window, const std::string& location) {
    return runFileDialog(window, true, saveProjectFilters.data(), static_cast<int>(saveProjectFilters.size()),
                         location);
}

std::optional<std::filesystem::path> openExisting(SDL_Window* window) {
    const auto chosen = openDialog(window, openProjectOrLevelFilters, "");
    if (!chosen) return std::nullopt;
    // A project is returned as chosen; a compiled level first has to be imported into a new
    // project file.
    if (!isCompiledLevelPath(*chosen)) return chosen;
    const auto target = saveProjectDialog(window, pathText(proposedProjectPath(*chosen)));
    if (!target) return std::nullopt;
    // The dialog may return a name typed without the suffix. The path that is written and the one
    // returned must be the same, so it is completed once here.
    const std::filesystem::path projectPath = withProjectSuffix(*target);
    importLevel(*chosen, projectPath);
    return projectPath;
}

std::optional<std::filesystem::path> newNormalLevel(SDL_Window* window) {
    const auto visual = openDialog(window, jpegPictureFilters, "");
    if (!visual) return std::nullopt;
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No parallax"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Choose parallax"},
    };
    std::filesystem::path parallax;
    // Only button 1 asks for a picture. Closing the box gives -1 and continues without parallax,
    // as "No parallax" does, and the path stays empty.
    if (askButtons(window, SDL_MESSAGEBOX_INFORMATION, "Optional parallax",
                   "Does this normal level use a parallax JPEG?", buttons) == 1) {
        const auto chosen = openDialog(window, jpegPictureFilters, pathText(visual->parent_path()));
        // Unlike the other dialogs, a cancel here raises an error: the user has just asked for a
        // parallax, so the level is not created without one.
        if (!chosen) throw std::runtime_error("Parallax selection canceled");
        parallax = *chosen;
    }
    const auto target = saveProjectDialog(window, pathText(proposedProjectPath(*visual)));
    if (!target) return std::nullopt;
    const std::filesystem::path projectPath = withProjectSuffix(*target);
    createNormalProject(projectPath, *visual, parallax);
    return projectPath;
}

std::optional<std::filesystem::path> newGgLevel(SDL_Window* window) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"},
        {0, ggDimensionChoices[0].buttonId, ggDimensionChoices[0].text},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, ggDimensionChoices[1].buttonId, ggDimensionChoices[1].text},
        {0, ggDimensionChoices[2].buttonId, ggDimensionChoices[2].text},
    };
    const int chosen = askButtons(window, SDL_MESSAGEBOX_INFORMATION, "New GG level",
                                  "Choose the constraint-map dimensions.", buttons);
    // Cancel gives 0 and a closed box -1. Neither is among the identifiers 1 to 3, so the loop
    // ends without a match and nothing is created. Button 2, for example, creates a 1280 by 720
    // project.
    for (const GgDimensionChoice& choice : ggDimensionChoices) {
        if (choice.buttonId != chosen) continue;
        // Only a file name is proposed, as there is no source picture whose directory could be
        // used.
        const auto target = saveProjectDialog(window, "new-gg" + std::string(projectExtension));
        if (!target) return std::nullopt;
        const std::filesystem::path projectPath = withProjectSuffix(*target);
        createGgProject(projectPath, choice.width, choice.height, "the earth");
        return projectPath;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> askLauncher(SDL_Window* window) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"},
        {0, 1, "Open"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 2, "New normal"},
        {0, 3, "New GG level"},
    };
    const std::string title(editorWindowTitle);
    switch (askButtons(window, SDL_MESSAGEBOX_INFORMATION, title.c_str(),
                       "Open a .videvodo.json project or import an existing .lev level.\n"
                       "You can also create a new normal or GG level from scratch.",
                       buttons)) {
        case 1: return openExisting(window);
        case 2: return newNormalLevel(window);
        case 3: return newGgLevel(window);
        // Covers Cancel (0) and a box closed without an answer (-1).
        default: return std::nullopt;
    }
}

}  // namespace

std::filesystem::path withProjectSuffix(const std::filesystem::path& path) {
    // projectStem yields a value only for a path that already has the suffix, so the suffix is
    // never doubled.
    return projectStem(path) ? path : withProjectExtension(path);
}

std::filesystem::path proposedProjectPath(const std::filesystem::path& file) {
    // For example, "levels/castle.lev" has the stem "castle" and becomes
    // "levels/castle.videvodo.json".
    return withProjectExtension(file.parent_path() / file.stem());
}

std::optional<std::filesystem::path> runLauncher() {
    if (!SDL_Init(SDL_INIT_VIDEO)) throw sdlFailure();
    const std::string title(editorWindowTitle);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), 560, 260, 0);
    if (!window) {
        // The failure is taken before SDL_Quit, whose clean-up could replace SDL's error text.
        const std::runtime_error failure = sdlFailure();
        SDL_Quit();
        throw failure;
    }
    std::optional<std::filesystem::path> result;
    try {
        applyWindowIcon(window);
        result = askLauncher(window);
    } catch (...) {
        SDL_DestroyWindow(window);
        SDL_Quit();
        throw;
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return result;
}

}  // namespace zam
