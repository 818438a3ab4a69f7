/*
 * Turns SDL's base path and the compiled-in source directory into paths, and hands the candidates
 * built from both to the search for the game's installation.
 */
#include "resource-root.hpp"

#include <SDL3/SDL.h>

#include "game-installation.hpp"
#include "path-text.hpp"

namespace zam {

std::filesystem::path baseDirectory() {
    const char* base = SDL_GetBasePath();
    return base ? pathFromText(base) : std::filesystem::path();
}

std::filesystem::path sourceDirectory() {
    return pathFromText(ZAM_SOURCE_DIR);
}

std::filesystem::path findResourceRoot() {
    const std::filesystem::path source = sourceDirectory();
    return findResourceRootAmong(resourceRootCandidates(baseDirectory(), source), source);
}

}  // namespace zam
