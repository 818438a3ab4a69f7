/*
 * Finds the program's icon picture and gives it to the window. applyWindowIcon builds the
 * candidate list from the program's directories, and applyWindowIconFrom walks it in order,
 * passing over paths that are no regular file or fail to decode. applyWindowIcon drops the result,
 * so a missing icon is no error.
 */
#include "window/state/window-icon.hpp"

#include "file-status.hpp"
#include "path-text.hpp"
#include "stb_image.h"
#include "system/resource-root.hpp"

namespace zam {

std::vector<std::filesystem::path> windowIconCandidates(const std::filesystem::path& base,
                                                        const std::filesystem::path& sourceDir) {
    std::vector<std::filesystem::path> candidates{
        base / windowIconFileName,
        base / "../Resources" / windowIconFileName,
        // An installed program's data directory, beside its bin directory.
        base / "../share/dar-ozeva-razide" / windowIconFileName,
    };
    // Without this test an empty source directory would yield a path relative to the working
    // directory.
    if (!sourceDir.empty()) candidates.push_back(sourceDir / "source/dar-ozeva-razide/resources" / windowIconFileName);
    return candidates;
}

std::optional<std::filesystem::path> applyWindowIconFrom(SDL_Window* window,
                                                         const std::vector<std::filesystem::path>& candidates) {
    for (const std::filesystem::path& candidate : candidates) {
        if (probeFileType(candidate) != std::filesystem::file_type::regular) continue;
        int width = 0;
        int height = 0;
        int channels = 0;
        // The final 4 makes stb_image deliver RGBA whatever the file holds, so rows are 4 * width
        // bytes; channels receives the file's own count.
        stbi_uc* pixels = stbi_load(pathText(candidate).c_str(), &width, &height, &channels, 4);
        if (!pixels) continue;
        if (SDL_Surface* surface = SDL_CreateSurfaceFrom(width, height, SDL_PIXELFORMAT_ABGR8888, pixels, 4 * width)) {
            SDL_SetWindowIcon(window, surface);
            // The surface borrows the pixels, so it goes before they are freed.
            SDL_DestroySurface(surface);
        }
        stbi_image_free(pixels);
        return candidate;
    }
    return std::nullopt;
}

void applyWindowIcon(SDL_Window* window) {
    applyWindowIconFrom(window, windowIconCandidates(baseDirectory(), sourceDirectory(baseDirectory())));
}

}  // namespace zam
