/*
 * Runs the runtime as a child process and keeps the picture it renders as a texture in the editor
 * state. previewWithRuntime passes runRuntimeProcess to runGgPreview as the launcher, so process
 * handling stays here while the checks and temporary files stay there.
 */
#include "gg-preview-window.hpp"

namespace zam {

RuntimeRun runRuntimeProcess(const std::vector<std::string>& arguments) {
    // The pointers borrow from arguments, which must outlive the SDL_CreateProcess call; the
    // closing null marks the end of the list.
    std::vector<const char*> argv;
    argv.reserve(arguments.size() + 1);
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
    run.waited = SDL_WaitProcess(process, true, &exitCode);
    run.exitCode = exitCode;
    SDL_DestroyProcess(process);
    return run;
}

SDL_Texture* createPreviewTexture(SDL_Renderer* renderer, const DecodedPicture& picture) {
    SDL_Texture* texture = createPictureTexture(renderer, picture);
    SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_NEAREST);
    return texture;
}

void previewWithRuntime(EditorState& state, const std::filesystem::path& resourceRoot,
                        const std::filesystem::path& baseDirectory) {
    const auto picture = runGgPreview(state.core, resourceRoot, baseDirectory, loadedSpriteSizes(state.sprites),
                                      runRuntimeProcess);
    if (!picture) return;
    // Made before the old texture is destroyed, so an exception up to here leaves the last preview
    // in place.
    SDL_Texture* texture = createPreviewTexture(state.renderer, *picture);
    if (state.textures.ggPreview) SDL_DestroyTexture(state.textures.ggPreview);
    state.textures.ggPreview = texture;
    notePreviewShown(state.core);
}

}  // namespace zam
