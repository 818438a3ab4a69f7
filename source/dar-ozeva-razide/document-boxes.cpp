/*
 * Puts the editor's questions to the user in modal SDL boxes and a file dialog, and carries the
 * answers out on the editor state. An export first passes through the validation box and stops
 * there when that returns false. Closing a modified document asks one question, whose answer
 * applyCloseAnswer turns into a save, a stop or nothing. Exporting, saving and picking a parallax
 * picture refresh the window title afterwards. A box that SDL cannot show raises SDL's error text,
 * so nothing proceeds on a question that was not put.
 */
#include "document-boxes.hpp"

#include <stdexcept>
#include <string>

#include "document-operations.hpp"
#include "editor-diagnostics.hpp"
#include "editor-title.hpp"
#include "file-dialog.hpp"
#include "launcher.hpp"
#include "parallax-choice.hpp"
#include "resource-root.hpp"
#include "validation-report.hpp"

namespace zam {

namespace {

// The result starts as `unanswered`, which stands when SDL reports no button.
int askButtons(EditorState& state, SDL_MessageBoxFlags flags, const char* title, const char* message,
               const SDL_MessageBoxButtonData* buttons, int buttonCount, int unanswered) {
    const SDL_MessageBoxData box{flags, state.window, title, message, buttonCount, buttons, nullptr};
    int chosen = unanswered;
    if (!SDL_ShowMessageBox(&box, &chosen)) throw std::runtime_error(SDL_GetError());
    return chosen;
}

}  // namespace

bool showValidation(EditorState& state, bool forExport) {
    const Diagnostics findings = editorDiagnostics(state.core.document, findResourceRoot());
    const ValidationReport report = validationReport(findings, forExport);
    const std::string title(validationBoxTitle);
    if (report.asksToExportAnyway) {
        const SDL_MessageBoxButtonData buttons[] = {
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"},
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Export anyway"},
        };
        // Only the id of "Export anyway" gives true; 0 and the unanswered -1 both hold the export
        // back.
        return askButtons(state, SDL_MESSAGEBOX_INFORMATION, title.c_str(), report.text.c_str(), buttons, 2, -1) == 1;
    }
    // An export must not go ahead on findings the author never saw.
    if (!SDL_ShowSimpleMessageBox(report.hasError ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION, title.c_str(),
                                  report.text.c_str(), state.window))
        throw std::runtime_error(SDL_GetError());
    return report.mayExport;
}

void exportLevel(EditorState& state) {
    if (!showValidation(state, true)) return;
    exportDocument(state.core);
    showTitle(state);
}

void saveDocument(EditorState& state) {
    // The argument's type picks the overload for the core, so this does not call itself.
    zam::saveDocument(state.core);
    showTitle(state);
}

void requestClose(EditorState& state) {
    if (!state.core.document.modified) {
        state.core.session.running = false;
        return;
    }
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, static_cast<int>(CloseAnswer::Cancel), "Cancel"},
        {0, static_cast<int>(CloseAnswer::Discard), "Discard"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, static_cast<int>(CloseAnswer::Save), "Save"},
    };
    applyCloseAnswer(state, askButtons(state, SDL_MESSAGEBOX_WARNING, "Unsaved level changes",
                                       "Save your changes before closing?", buttons, 3,
                                       static_cast<int>(CloseAnswer::Cancel)));
}

// Any answer other than Discard or Save, Cancel included, leaves the session running.
void applyCloseAnswer(EditorState& state, int answer) {
    if (answer == static_cast<int>(CloseAnswer::Discard)) {
        state.core.session.running = false;
    } else if (answer == static_cast<int>(CloseAnswer::Save)) {
        // Saving comes before the stop: when it throws, `running` is still true and the changes
        // stay open in the editor.
        saveDocument(state);
        state.core.session.running = false;
    }
}

void chooseParallaxFromDialog(EditorState& state) {
    const std::string location = state.core.document.project.projectPath.parent_path().string();
    const auto chosen = runFileDialog(state.window, false, jpegPictureFilters.data(),
                                      static_cast<int>(jpegPictureFilters.size()), location);
    if (!chosen) return;
    chooseParallax(state.core, *chosen);
    showTitle(state);
}

}  // namespace zam
