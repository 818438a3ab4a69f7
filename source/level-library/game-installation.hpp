#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace zam {

// The installation's folder of GG themes.
inline constexpr std::string_view themesFolderName = "ggstuff";

// Where the game keeps its GG themes: the installation's "ggstuff".
std::filesystem::path themesDirectory(const std::filesystem::path& resourceRoot);

// Where the game's installation may be, in search order, around a program's directory `base`; the
// source tree last, when one is given (developer builds).
std::vector<std::filesystem::path> resourceRootCandidates(const std::filesystem::path& base,
                                                          const std::filesystem::path& sourceDir);

// Where the search ends when no candidate holds the game: the source tree where one is known, else the
// program's own directory (the current one where the program's directory is unknown).
std::filesystem::path resourceRootFallback(const std::filesystem::path& base, const std::filesystem::path& sourceDir);

// Whether a directory holds both "data" and "ggstuff" directories. A path that does not exist is no
// match; any other failure to read a status raises the file system's error naming "status".
bool holdsGameInstallation(const std::filesystem::path& candidate);

// The first candidate that holds the game's installation, absolute and normalised; the fallback made
// absolute when none does.
std::filesystem::path findResourceRootAmong(const std::vector<std::filesystem::path>& candidates,
                                            const std::filesystem::path& fallback);

}  // namespace zam
