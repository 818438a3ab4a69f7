#pragma once

#include <filesystem>
#include <vector>

#include "game-installation.hpp"

namespace zam {

// The directory of the running executable as SDL reports it (symbolic links resolved); empty when SDL
// cannot tell, which leaves names joined to it relative to the current directory.
std::filesystem::path baseDirectory();

// The source tree this program was built from.
std::filesystem::path sourceDirectory();

// The game's installation directory, searched afresh at every call.
std::filesystem::path findResourceRoot();

}  // namespace zam
