#pragma once

#include <SDL3/SDL.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace zam {

inline constexpr std::array<SDL_DialogFileFilter, 3> openProjectOrLevelFilters{{
    {"ZAM project or compiled level", "videvodo.json;lev"},
    {"ZAM level project", "videvodo.json"},
    {"Compiled ZAM level", "lev"},
}};
inline constexpr std::array<SDL_DialogFileFilter, 2> saveProjectFilters{{
    {"ZAM level project", "videvodo.json"},
    {"JSON", "json"},
}};
inline constexpr std::array<SDL_DialogFileFilter, 1> jpegPictureFilters{{
    {"JPEG image", "jpg;jpeg"},
}};

// Sizes offered for a new GG level, by the identifier of their button.
struct GgDimensionChoice {
    int buttonId;
    const char* text;
    std::uint16_t width;
    std::uint16_t height;
};
inline constexpr std::array<GgDimensionChoice, 3> ggDimensionChoices{{
    {1, "640 x 480", 640, 480},
    {2, "1280 x 720", 1280, 720},
    {3, "1920 x 1080", 1920, 1080},
}};

// The path itself when its text ends with ".videvodo.json" (case-sensitive), else with it appended.
std::filesystem::path withProjectSuffix(const std::filesystem::path& path);

// The file's directory and name without its extension, plus ".videvodo.json".
std::filesystem::path proposedProjectPath(const std::filesystem::path& file);

// The start dialog: open a project, import a level or create a new one. Returns the project to open,
// none when the user cancelled.
std::optional<std::filesystem::path> runLauncher();

}  // namespace zam
