/*
 * Puts boxes and dialogs in front of the document operations: validation before an export, a
 * question before closing over unsaved changes, a file dialog before a new parallax picture. Each
 * function asks first and acts on the editor's core only after the answer, so a cancel leaves the
 * document as it was. Closing means clearing the session's running flag, at once for an unmodified
 * document and through applyCloseAnswer otherwise.
 */
#include "window/actions/document-operations-window.hpp"

#include <string>

#include "document/editor-diagnostics.hpp"
#include "editing/document-operations.hpp"
#include "editing/parallax-choice.hpp"
#include "interface/validation-report.hpp"
#include "path-text.hpp"
#include "system/resource-root.hpp"
#include "window/dialogs/file-dialog.hpp"
#include "window/dialogs/launcher.hpp"
#include "window/dialogs/message-box.hpp"

namespace zam {

bool showValidationBox(EditorState& state, bool forExport) {
    // The findings are worked out anew at each call, with a fresh search for the resource root, so
    // a later box reflects edits made since the last one.
    const Diagnostics findings =
        editorDiagnostics(state.core.document, findResourceRoot(), loadedSpriteSizes(state.sprites));
    const ValidationReport report = validationReport(findings, forExport);
    const std::string title(validationBoxTitle);
    if (report.asksToExportAnyway) {
        const SDL_MessageBoxButtonData buttons[] = {
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"},
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Export anyway"},
        };
        // Only button 1 lets the export go ahead: 0, the Cancel button that Escape presses, gives
        // false, as would any other number.
        return askButtons(state.window, SDL_MESSAGEBOX_INFORMATION, title.c_str(), report.text.c_str(), buttons) == 1;
    }
    // An export must not go ahead on findings the author never saw.
    showMessage(state.window, report.hasError ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION, title.c_str(),
                report.text.c_str());
    return report.mayExport;
}

void exportAfterValidationBox(EditorState& state) {
    if (!showValidationBox(state, true)) return;
    exportDocument(state.core);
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
    applyCloseAnswer(state,
                     askButtons(state.window, SDL_MESSAGEBOX_WARNING, "Unsaved level changes",
                                "Save your changes before closing?", buttons, static_cast<int>(CloseAnswer::Cancel)));
}

// Takes the number of the pressed button, which is the CloseAnswer's value. Cancel, or a number
// that is neither Discard nor Save, matches no branch, so the document, the recovery copy and the
// running flag stay untouched.
void applyCloseAnswer(EditorState& state, int answer) {
    if (answer == static_cast<int>(CloseAnswer::Discard)) {
        if (state.recovery) discardRecoveryCopy(*state.recovery);
        state.core.session.running = false;
    } else if (answer == static_cast<int>(CloseAnswer::Save)) {
        saveDocument(state.core);
        state.core.session.running = false;
    }
}

void chooseParallaxFromDialog(EditorState& state) {
    const std::string location = pathText(state.core.document.project.projectPath.parent_path());
    const auto chosen = runFileDialog(state.window, false, jpegPictureFilters.data(),
                                      static_cast<int>(jpegPictureFilters.size()), location);
    if (!chosen) return;
    chooseParallax(state.core, *chosen);
}

}  // namespace zam
