#pragma once

#include <SDL3/SDL.h>

#include <filesystem>
#include <optional>
#include <vector>

namespace zam {

inline constexpr const char* windowIconFileName = "dar-ozeva-razide-icon.png";

// Where the icon picture may be: beside the executable, in "../Resources", in an installation's
// "../share/dar-ozeva-razide", in the source tree where one is known.
std::vector<std::filesystem::path> windowIconCandidates(const std::filesystem::path& base,
                                                        const std::filesystem::path& sourceDir);

// Sets the icon from the first candidate that is a regular file and decodes as a picture; returns that
// candidate. Later candidates are not tried once one decodes, even if SDL refuses the picture.
std::optional<std::filesystem::path> applyWindowIconFrom(SDL_Window* window,
                                                         const std::vector<std::filesystem::path>& candidates);

// The window keeps the platform's icon when no candidate yields a picture.
void applyWindowIcon(SDL_Window* window);

}  // namespace zam
