#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zam {

// The 187-byte info.txt that a new theme starts with.
std::string_view themeTemplate();

// Creates themesDirectory/themeName with its info.txt and returns that directory. When anything
// exists there already, fails with `existsMessage` (followed by the path when `appendPath`).
std::filesystem::path createThemeScaffold(const std::filesystem::path& themesDirectory, const std::string& themeName,
                                          std::string_view existsMessage, bool appendPath);

// The compiler's rule: "Theme name must be one directory name" unless usable unchanged.
void checkCompilerThemeName(const std::string& name);

// The editor's rule: keeps ASCII letters and digits; "Theme name cannot be empty" when none remain.
std::string editorThemeName(std::string_view typed);

}  // namespace zam
