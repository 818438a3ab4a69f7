#include "theme-scaffold.hpp"

#include <fstream>
#include <stdexcept>
#include <system_error>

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

bool isAsciiAlphanumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string_view themeTemplate() { return infoTemplate; }

fs::path createThemeScaffold(const fs::path& themesDirectory, const std::string& themeName,
                             std::string_view existsMessage, bool appendPath) {
    const fs::path theme = themesDirectory / themeName;

    std::error_code error;
    const bool present = fs::exists(theme, error);
    if (error) throw fs::filesystem_error("exists", theme, error);
    if (present) throw std::runtime_error(std::string(existsMessage) + (appendPath ? theme.string() : std::string()));

    fs::create_directories(theme);

    // Binary, so every line ends in a bare line feed on every platform.
    std::ofstream info(theme / "info.txt", std::ios::binary | std::ios::trunc);
    if (info) info.write(infoTemplate.data(), static_cast<std::streamsize>(infoTemplate.size()));
    if (info) info.close();
    if (!info) throw std::runtime_error("Could not create theme info.txt");
    return theme;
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
