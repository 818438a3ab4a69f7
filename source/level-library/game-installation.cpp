/*
 * Finds the directory that holds the game by testing a list of guesses in order.
 * resourceRootCandidates builds that list and resourceRootFallback the answer of last resort.
 * findResourceRootAmong takes both and stops at the first guess that holdsGameInstallation
 * accepts.
 */
#include "game-installation.hpp"

#include "file-status.hpp"
#include "file-system-paths.hpp"

namespace zam {

namespace {

bool isDirectory(const std::filesystem::path& path) {
    return probeFileType(path) == std::filesystem::file_type::directory;
}

}  // namespace

std::vector<std::filesystem::path> resourceRootCandidates(const std::filesystem::path& base,
                                                          const std::filesystem::path& sourceDir) {
    std::vector<std::filesystem::path> candidates{
        base, base / "..", base / "../../../..", base / "../DAR.ore/Contents/Resources", base / "../Resources",
    };
    if (!sourceDir.empty()) candidates.push_back(sourceDir);
    return candidates;
}

std::filesystem::path resourceRootFallback(const std::filesystem::path& base, const std::filesystem::path& sourceDir) {
    if (!sourceDir.empty()) return sourceDir;
    return base.empty() ? std::filesystem::path(".") : base;
}

std::filesystem::path themesDirectory(const std::filesystem::path& resourceRoot) {
    return resourceRoot / themesFolderName;
}

bool holdsGameInstallation(const std::filesystem::path& candidate) {
    return isDirectory(candidate / "data") && isDirectory(themesDirectory(candidate));
}

std::filesystem::path findResourceRootAmong(const std::vector<std::filesystem::path>& candidates,
                                            const std::filesystem::path& fallback) {
    for (const std::filesystem::path& candidate : candidates) {
        // From a base of /opt/game/bin, the guess base/.. comes out as /opt/game/, its ".." folded
        // away by text alone.
        if (holdsGameInstallation(candidate)) return absolutePath(candidate).lexically_normal();
    }
    // The fallback is returned unprobed, so a caller can receive a root that lacks the game's
    // directories.
    return absolutePath(fallback);
}

}  // namespace zam
