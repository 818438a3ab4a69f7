#include "resource-root.hpp"

#include <SDL3/SDL.h>

#include "file-status.hpp"
#include "file-system-paths.hpp"
#include "path-text.hpp"

namespace zam {

namespace {

bool isDirectory(const std::filesystem::path& path) {
    return probeFileType(path) == std::filesystem::file_type::directory;
}

}  // namespace

std::filesystem::path baseDirectory() {
    const char* base = SDL_GetBasePath();
    return base ? pathFromText(base) : std::filesystem::path();
}

std::filesystem::path sourceDirectory() {
    return pathFromText(ZAM_SOURCE_DIR);
}

std::vector<std::filesystem::path> resourceRootCandidates(const std::filesystem::path& base,
                                                          const std::filesystem::path& sourceDir) {
    return {
        base,
        base / "..",
        base / "../../../..",
        base / "../DAR.ore/Contents/Resources",
        base / "../Resources",
        sourceDir,
    };
}

bool holdsGameInstallation(const std::filesystem::path& candidate) {
    return isDirectory(candidate / "data") && isDirectory(candidate / "ggstuff");
}

std::filesystem::path findResourceRootAmong(const std::vector<std::filesystem::path>& candidates,
                                            const std::filesystem::path& fallback) {
    for (const std::filesystem::path& candidate : candidates) {
        if (holdsGameInstallation(candidate)) return absolutePath(candidate).lexically_normal();
    }
    return absolutePath(fallback);
}

std::filesystem::path findResourceRoot() {
    const std::filesystem::path source = sourceDirectory();
    return findResourceRootAmong(resourceRootCandidates(baseDirectory(), source), source);
}

}  // namespace zam
