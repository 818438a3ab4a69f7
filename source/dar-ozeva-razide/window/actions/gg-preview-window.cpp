/*
 * Runs the GG runtime as a child process and makes its picture the editor's preview texture.
 * previewWithRuntime gives runGgPreview a launcher that carries the time limit; the picture that
 * comes back is tiled into a layer, stored in state.textures and then reported to the core.
 */
#include "window/actions/gg-preview-window.hpp"

#include "system/process-wait.hpp"

#include <utility>

namespace zam {

RuntimeRun runRuntimeProcess(const std::vector<std::string>& arguments, std::chrono::milliseconds timeLimit) {
    std::vector<const char*> argv;
    argv.reserve(arguments.size() + 1);
    // The pointers borrow from `arguments`, which must stay unchanged until the process has been
    // created; the closing null marks the end of the list for SDL.
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);

    RuntimeRun run;
    SDL_Process* process = SDL_CreateProcess(argv.data(), false);
    if (!process) {
        run.startError = SDL_GetError();
        return run;
    }
    run.started = true;
    int exitCode = -1;
    // Events are pumped meanwhile so the window system sees a window that answers; they wait in the
    // queue for the main loop.
    run.waited = waitForProcessEnd([&] { return SDL_WaitProcess(process, false, &exitCode); }, [] { SDL_PumpEvents(); },
                                   timeLimit);
    if (!run.waited) {
        run.timedOut = true;
        // The blocking wait after the kill makes sure the child has ended before its handle is
        // destroyed. Its exit status is not read.
        SDL_KillProcess(process, true);
        SDL_WaitProcess(process, true, nullptr);
    }
    run.exitCode = exitCode;
    SDL_DestroyProcess(process);
    return run;
}

TiledLayer createPreviewLayer(SDL_Renderer* renderer, const DecodedPicture& picture, int tileSize) {
    return createPictureLayer(renderer, picture, tileSize, SDL_SCALEMODE_NEAREST);
}

void previewWithRuntime(EditorState& state, const std::filesystem::path& resourceRoot,
                        const std::filesystem::path& baseDirectory, std::chrono::milliseconds timeLimit) {
    const auto picture = runGgPreview(
        state.core, resourceRoot, baseDirectory, loadedSpriteSizes(state.sprites),
        [&](const std::vector<std::string>& arguments) { return runRuntimeProcess(arguments, timeLimit); });
    if (!picture) return;
    // The new layer is built before the old one is destroyed, so a throw here leaves the old
    // preview usable.
    TiledLayer layer = createPreviewLayer(state.renderer, *picture, state.tileSize);
    destroyTiledLayer(state.textures.ggPreview);
    state.textures.ggPreview = std::move(layer);
    notePreviewShown(state.core);
}

}  // namespace zam
