#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zam {

// The 187-byte info.txt that a new theme starts with.
std::string_view themeTemplate();

// What creating a theme scaffold did: `directory` is themesDirectory/themeName either way.
struct ThemeScaffold {
    std::filesystem::path directory;
    // Anything at `directory`, or at its info.txt once made, which was left as it was.
    bool alreadyExisted = false;
};

// Creates themesDirectory/themeName with its info.txt, unless anything exists there already; each
// caller words that case itself.
ThemeScaffold createThemeScaffold(const std::filesystem::path& themesDirectory, const std::string& themeName);

// The compiler's rule: "Theme name must be one directory name" unless usable unchanged.
void checkCompilerThemeName(const std::string& name);

// The editor's rule: keeps ASCII letters and digits; "Theme name cannot be empty" when none remain.
std::string editorThemeName(std::string_view typed);

}  // namespace zam
