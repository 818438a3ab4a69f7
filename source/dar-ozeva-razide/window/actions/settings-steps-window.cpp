/*
 * Joins the core's settings and text entry operations to the dialogs they call for. The core's
 * step reports through its result when a picture has to be chosen, and accepting a theme name
 * checks the installation, creates the theme and then shows a box.
 */
#include "window/actions/settings-steps-window.hpp"

#include <string>

#include "editing/settings-steps.hpp"
#include "editing/text-entry.hpp"
#include "gg/gg-themes.hpp"
#include "system/resource-root.hpp"
#include "window/actions/document-operations-window.hpp"
#include "window/dialogs/message-box.hpp"

namespace zam {

void stepRuleOrChooseParallax(EditorState& state, int d) {
    if (stepRule(state.core, d) == SettingEffect::ChooseParallax) chooseParallaxFromDialog(state);
}

void commitTextEntryOrCreateTheme(EditorState& state) {
    if (state.core.session.textEntry.kind == TextEntryKind::ThemeName) {
        const std::filesystem::path resourceRoot = findResourceRoot();
        // Checked before createTheme runs, so a throw here leaves nothing created.
        requireThemeInstallation(resourceRoot, sourceDirectory(baseDirectory()));
        createThemeWithInfoBox(state, resourceRoot);
    } else {
        commitTextEntry(state.core);
    }
}

void createThemeWithInfoBox(EditorState& state, const std::filesystem::path& resourceRoot) {
    createTheme(state.core, resourceRoot);
    // The entry has closed: no typing may reach the box.
    syncTextInput(state);
    // Local strings provide the C strings for the box and outlive it.
    const std::string title(themeCreatedBoxTitle);
    const std::string message(themeCreatedBoxMessage);
    showMessage(state.window, SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str());
}

}  // namespace zam
