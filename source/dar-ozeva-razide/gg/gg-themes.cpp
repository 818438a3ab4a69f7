/*
 * Lists the theme folders on disk and adds new ones. createTheme turns the typed name into a
 * folder, rescans so that the list holds it, and selects it in the document through editDocument
 * as the last step, after the name and disk work that can throw.
 */
#include "gg/gg-themes.hpp"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "editing/document-edit.hpp"
#include "game-installation.hpp"
#include "path-text.hpp"
#include "theme-scaffold.hpp"

namespace zam {

namespace fs = std::filesystem;

std::vector<std::string> scanThemes(const fs::path& directory, const std::string& currentTheme) {
    std::vector<std::string> themes;
    std::error_code openError;
    fs::directory_iterator entry(directory, openError);
    // A missing or unreadable themes directory simply offers no themes.
    if (openError) entry = fs::directory_iterator();
    while (entry != fs::directory_iterator()) {
        std::error_code statusError;
        const fs::file_status status = entry->status(statusError);
        // The status follows links, so a dangling link or an entry removed during the scan comes
        // back as not_found and is passed over; other errors end the scan.
        if (statusError && status.type() != fs::file_type::not_found) {
            throw fs::filesystem_error("directory_entry::status", entry->path(), statusError);
        }
        if (status.type() == fs::file_type::directory) themes.push_back(pathText(entry->path().filename()));
        std::error_code stepError;
        entry.increment(stepError);
        if (stepError) throw fs::filesystem_error("directory_iterator::operator++", directory, stepError);
    }
    std::sort(themes.begin(), themes.end());
    // The current theme is only a fallback: with folders a and b on disk and c as current theme,
    // the list is a, b without c.
    if (themes.empty() && !currentTheme.empty()) themes.push_back(currentTheme);
    return themes;
}

void scanThemes(EditorCore& core, const fs::path& resourceRoot) {
    core.ggThemes = scanThemes(themesDirectory(resourceRoot), core.document.level.config.gg.theme);
}

void createTheme(EditorCore& core, const fs::path& resourceRoot) {
    const std::string name = editorThemeName(core.session.textEntry.buffer);
    if (createThemeScaffold(themesDirectory(resourceRoot), name).alreadyExisted) {
        throw std::runtime_error(std::string(themeExistsMessage));
    }
    scanThemes(core, resourceRoot);
    EditStep step;
    step.status = themeCreatedStatus;
    editDocument(core, step, [&] {
        core.document.level.config.gg.theme = name;
        core.session.textEntry.kind = TextEntryKind::None;
    });
}

}  // namespace zam
