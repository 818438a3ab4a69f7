#include "theme-scaffold.hpp"

#include <stdexcept>
#include <system_error>

#include "file-bytes.hpp"
#include "file-system-paths.hpp"
#include "path-text.hpp"

namespace zam {

namespace fs = std::filesystem;

namespace {

// The game reads these keys; the values are only a starting point for the theme's author.
constexpr std::string_view infoTemplate =
    "/MAKER\n"
    "Anonymous\n"
    "/EMAIL\n"
    "\n"
    "/TEXDARK\n"
    "80\n"
    "/PARDARK\n"
    "96\n"
    "/TEXATTR\n"
    "1\n"
    "/GRASSATTR\n"
    "1\n"
    "/PICATTR\n"
    "1\n"
    "/SIGNATTR\n"
    "2\n"
    "/SIGNCOLOR\n"
    "1\n"
    "/SIGNTEXT\n"
    "10,22\n"
    "/FIXEDSIZE\n"
    "0,0\n"
    "/WATERLEVEL\n"
    "0\n"
    "/WATERC\n"
    "50,50,200\n"
    "/BEACHSTYLE\n"
    "no\n";

static_assert(infoTemplate.size() == 187);

bool isAsciiAlphanumeric(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

std::string_view themeTemplate() { return infoTemplate; }

ThemeScaffold createThemeScaffold(const fs::path& themesDirectory, const std::string& themeName) {
    const fs::path theme = themesDirectory / pathFromText(themeName);

    if (somethingAt(theme)) return {theme, true};

    // The theme directory itself is made only where nothing has its name, so one that appeared since
    // the look above, a directory or anything else, is left as it is and reported as existing.
    if (theme.has_parent_path()) fs::create_directories(theme.parent_path());
    std::error_code error;
    const bool made = fs::create_directory(theme, error);
    if (error == std::errc::file_exists || (!error && !made)) return {theme, true};
    if (error) throw fs::filesystem_error("create_directories", theme, error);

    // Written whole under a temporary name and moved into place only where nothing is, so a failed
    // write leaves the new theme directory empty rather than holding a partial info.txt, and an
    // info.txt that appeared in it meanwhile is kept. The bytes go out as they are: bare line feeds
    // on every platform.
    const std::string failure = "Could not create theme info.txt";
    if (!createFileContents(theme / "info.txt", infoTemplate, failure, failure)) return {theme, true};
    return {theme, false};
}

void checkCompilerThemeName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
        throw std::runtime_error("Theme name must be one directory name");
}

std::string editorThemeName(std::string_view typed) {
    std::string name;
    for (const char c : typed)
        if (isAsciiAlphanumeric(c)) name.push_back(c);
    if (name.empty()) throw std::runtime_error("Theme name cannot be empty");
    return name;
}

}  // namespace zam
