#pragma once

#include <filesystem>
#include <vector>

namespace zam {

// The directory of the running executable as SDL reports it (symbolic links resolved); empty when SDL
// cannot tell, which leaves names joined to it relative to the current directory.
std::filesystem::path baseDirectory();

// The source tree this program was built from.
std::filesystem::path sourceDirectory();

// Where the game's installation may be, in search order, around the executable's directory.
std::vector<std::filesystem::path> resourceRootCandidates(const std::filesystem::path& base,
                                                          const std::filesystem::path& sourceDir);

// Whether a directory holds both "data" and "ggstuff" directories. A path that does not exist is no
// match; any other failure to read a status raises the file system's error naming "status".
bool holdsGameInstallation(const std::filesystem::path& candidate);

// The first candidate that holds the game's installation, absolute and normalised; the fallback made
// absolute when none does.
std::filesystem::path findResourceRootAmong(const std::vector<std::filesystem::path>& candidates,
                                            const std::filesystem::path& fallback);

// The game's installation directory, searched afresh at every call.
std::filesystem::path findResourceRoot();

}  // namespace zam
