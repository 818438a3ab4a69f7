#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "document/editor-core.hpp"

namespace zam {

inline constexpr std::string_view themeExistsMessage = "That GG theme already exists";
inline constexpr std::string_view themeCreatedStatus = "theme scaffold created";
inline constexpr std::string_view themeCreatedBoxTitle = "GG theme created";
inline constexpr std::string_view themeCreatedBoxMessage =
    "The theme folder and info.txt were created. Add s1.tga and t1.jpg, then run Check before previewing/exporting.";

// The names of the directories in `directory`, sorted by bytes. A directory that is missing or cannot
// be opened lists nothing; then the list is just `currentTheme` (when not empty), so the theme row
// always has the level's theme to show. A failed entry status other than "not found" raises the file
// system's error naming "directory_entry::status", a failed step to the next entry one naming
// "directory_iterator::operator++".
std::vector<std::string> scanThemes(const std::filesystem::path& directory, const std::string& currentTheme);

// Fills the editor's theme list from resourceRoot/ggstuff, keeping the level's theme when there is none.
void scanThemes(EditorCore& core, const std::filesystem::path& resourceRoot);

// Return in the theme name entry: reduces the typed name to its ASCII letters and digits ("Theme name
// cannot be empty" when none remain), creates the theme under resourceRoot/ggstuff ("That GG theme
// already exists" when anything has that name), rescans the theme list, and only then, as one edit,
// selects the theme for the level and closes the entry; title "theme scaffold created". The window
// shows the information box. A failure leaves the entry open with its text and the document unchanged.
void createTheme(EditorCore& core, const std::filesystem::path& resourceRoot);

}  // namespace zam
