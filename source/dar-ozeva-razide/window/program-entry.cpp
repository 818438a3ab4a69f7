/*
 * Takes the editor from its command line to an exit code: find a project, open it, offer recovery,
 * run the main loop, shut down. Errors from these steps rise as exceptions to one handler in
 * runProgram. Help and version have their own entry, which runProgram does not call.
 */
#include "window/program-entry.hpp"

#include <SDL3/SDL.h>

#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "help-and-version.hpp"
#include "interface/editor-title.hpp"
#include "path-text.hpp"
#include "window/dialogs/launcher.hpp"
#include "window/dialogs/recovery-offer.hpp"
#include "window/main-loop.hpp"
#include "window/state/editor-state.hpp"

namespace zam {

namespace {

constexpr std::string_view usageText =
    "DAR Ozeva Razide: the ZAM level editor\n"
    "\n"
    "Usage:\n"
    "  dar-ozeva-razide [project.videvodo.json]\n"
    "  dar-ozeva-razide --help | --version\n"
    "\n"
    "Edits the level project named. Without one, a launcher opens a project, imports a compiled\n"
    "level (.lev) into a new project, or creates a new normal or GG level.\n";

int runEditor(const std::filesystem::path& projectPath) {
    EditorState state;
    // Stays outside the try block because openEditor shuts the editor down itself when it fails.
    openEditor(state, projectPath);
    int status = 0;
    try {
        offerRecovery(state);
        status = runMainLoop(state);
        // Skipped when the loop or the recovery offer throws; only the shutdown then runs.
        if (state.recovery) finishRecovery(*state.recovery, state.core.document);
    } catch (...) {
        shutdownEditor(state);
        throw;
    }
    shutdownEditor(state);
    return status;
}

}  // namespace

std::optional<int> answerHelpOrVersion(int argc, char* argv[]) {
    // Leaves out the program's name, so argc must be at least 1.
    return answerHelpOrVersion(std::vector<std::string>(argv + 1, argv + argc), "dar-ozeva-razide", usageText,
                               std::cout);
}

int runProgram(int argc, char* argv[]) {
    try {
        std::optional<std::filesystem::path> projectPath;
        if (argc >= 2) {
            projectPath = pathFromText(argv[1]);
        } else {
            projectPath = runLauncher();
        }
        // A launcher that returns no path is a normal end, not an error.
        if (!projectPath) return 0;
        return runEditor(*projectPath);
    } catch (const std::exception& error) {
        const std::string title(editorWindowTitle);
        // The box has no parent, since the editor's window is already destroyed when an error
        // arrives here.
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), error.what(), nullptr);
        std::cerr << editorWindowTitle << ": " << error.what() << '\n';
        return 1;
    }
}

}  // namespace zam
