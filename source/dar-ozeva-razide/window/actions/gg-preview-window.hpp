#pragma once

#include <SDL3/SDL.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "gg/gg-preview.hpp"
#include "window/state/editor-state.hpp"

namespace zam {

// Starts the runtime as a child process with exactly these arguments, its own path first: no shell
// and no pipes, so its output goes wherever the editor's goes. Waits for its end while the window's
// events are pumped, ends it once `timeLimit` has passed, and releases the process.
RuntimeRun runRuntimeProcess(const std::vector<std::string>& arguments, std::chrono::milliseconds timeLimit);

// The picture in static tiles, scaled nearest so the runtime's pixels stay sharp when stretched over
// the level; raises SDL's error text.
TiledLayer createPreviewLayer(SDL_Renderer* renderer, const DecodedPicture& picture, int tileSize);

// The GG preview with the runtime found under resourceRoot or beside baseDirectory, run as a child
// process given at most `timeLimit`; its picture replaces the previous preview texture. A failure
// keeps the previous picture.
void previewWithRuntime(EditorState& state, const std::filesystem::path& resourceRoot,
                        const std::filesystem::path& baseDirectory,
                        std::chrono::milliseconds timeLimit = runtimeTimeLimit);

}  // namespace zam
