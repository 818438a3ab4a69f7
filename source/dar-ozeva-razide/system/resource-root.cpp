/*
 * Finds the directories the editor works from: the program's own, the source tree named by a
 * record beside it, and the resource root searched for from those two.
 */
#include "system/resource-root.hpp"

#include <fstream>
#include <stdexcept>
#include <string>

#include "game-installation.hpp"
#include "path-text.hpp"
#include "program-directory.hpp"

namespace zam {

std::filesystem::path baseDirectory() {
    const std::filesystem::path directory = programDirectory();
    // Joining an empty name adds only the separator: "/opt/zam" becomes "/opt/zam/".
    return directory.empty() ? directory : directory / "";
}

std::filesystem::path sourceDirectory(const std::filesystem::path& base) {
    // A missing record is no error: getline then leaves the text empty.
    std::ifstream record(base / sourceFolderRecord, std::ios::binary);
    std::string text;
    std::getline(record, text);
    return pathFromText(text);
}

std::filesystem::path findResourceRoot() {
    const std::filesystem::path base = baseDirectory();
    const std::filesystem::path source = sourceDirectory(base);
    return findResourceRootAmong(resourceRootCandidates(base, source), resourceRootFallback(base, source));
}

// A known source tree passes without a look at the resource root.
void requireThemeInstallation(const std::filesystem::path& resourceRoot, const std::filesystem::path& sourceDir) {
    if (sourceDir.empty() && !holdsGameInstallation(resourceRoot)) {
        throw std::runtime_error(std::string(gameInstallationMissingMessage));
    }
}

}  // namespace zam
