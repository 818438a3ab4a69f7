#include "resource-root.hpp"

#include <SDL3/SDL.h>

#include <fstream>
#include <stdexcept>
#include <string>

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

std::filesystem::path sourceDirectory(const std::filesystem::path& base) {
    std::ifstream record(base / sourceFolderRecord, std::ios::binary);
    std::string text;
    std::getline(record, text);
    return pathFromText(text);
}

std::vector<std::filesystem::path> resourceRootCandidates(const std::filesystem::path& base,
                                                          const std::filesystem::path& sourceDir) {
    std::vector<std::filesystem::path> candidates{
        base,
        base / "..",
        base / "../../../..",
        base / "../DAR.ore/Contents/Resources",
        base / "../Resources",
    };
    if (!sourceDir.empty()) candidates.push_back(sourceDir);
    return candidates;
}

std::filesystem::path resourceRootFallback(const std::filesystem::path& base, const std::filesystem::path& sourceDir) {
    if (!sourceDir.empty()) return sourceDir;
    return base.empty() ? std::filesystem::path(".") : base;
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
    const std::filesystem::path base = baseDirectory();
    const std::filesystem::path source = sourceDirectory(base);
    return findResourceRootAmong(resourceRootCandidates(base, source), resourceRootFallback(base, source));
}

void requireThemeInstallation(const std::filesystem::path& resourceRoot, const std::filesystem::path& sourceDir) {
    if (sourceDir.empty() && !holdsGameInstallation(resourceRoot)) {
        throw std::runtime_error(std::string(gameInstallationMissingMessage));
    }
}

}  // namespace zam
