#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "game-installation.hpp"

namespace zam {

// The directory of the running program with a final separator (symbolic links resolved); empty when
// the system cannot tell, which leaves names joined to it relative to the current directory.
std::filesystem::path baseDirectory();

// Beside a program of the build tree, the file naming the source tree it was built from. Installs and
// bundles copy the programs alone, so an installed or packaged program never reaches for the machine
// that built it.
inline constexpr std::string_view sourceFolderRecord = "zam-source-folder.txt";

// The source tree named by sourceFolderRecord in `base`; empty where there is none.
std::filesystem::path sourceDirectory(const std::filesystem::path& base);

// The game's installation directory, searched afresh at every call.
std::filesystem::path findResourceRoot();

inline constexpr std::string_view gameInstallationMissingMessage =
    "The game's installation (a folder with \"data\" and \"ggstuff\") was not found beside the editor";

// Before a GG theme is created under `resourceRoot`: a program without a source tree creates themes
// only in the game's installation, never in the folder its search fell back to. Fails with
// gameInstallationMissingMessage.
void requireThemeInstallation(const std::filesystem::path& resourceRoot, const std::filesystem::path& sourceDir);

}  // namespace zam
