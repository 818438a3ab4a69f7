/*
 * Offers unsaved changes left in the recovery folder when a project is opened. offerRecovery
 * tidies the folder, starts the keeper in state.recovery, looks for a copy and acts on the user's
 * answer. The keeper must exist before the search, since finding, discarding and recovering all go
 * through it; failures to read or apply a copy end in reportUnusableCopy.
 */
#include "window/dialogs/recovery-offer.hpp"

#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "interface/editor-title.hpp"
#include "path-text.hpp"
#include "recovery/recovery-folder.hpp"
#include "recovery/recovery-upkeep.hpp"
#include "window/dialogs/message-box.hpp"
#include "window/drawing/interface-drawing.hpp"

namespace zam {

namespace {

// The values double as button identifiers, so a box's result converts straight back.
enum class RecoveryAnswer : int { Unanswered = -1, Discard = 0, Recover = 1 };

RecoveryAnswer askAboutCopy(EditorState& state, const RecoveryCopy& copy) {
    const std::string message = "Unsaved changes to\n" + pathText(copy.projectPath) +
                                "\nwere kept in a recovery copy on " + localDateTime(copy.writtenAt) + ".";
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, static_cast<int>(RecoveryAnswer::Discard), "Discard"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, static_cast<int>(RecoveryAnswer::Recover), "Recover"},
    };
    return static_cast<RecoveryAnswer>(askButtons(state.window, SDL_MESSAGEBOX_WARNING, "Recover unsaved changes",
                                                  message.c_str(), buttons,
                                                  static_cast<int>(RecoveryAnswer::Unanswered)));
}

// Kept out of the way rather than overwritten by this editor's own copies.
void reportUnusableCopy(EditorState& state, const std::exception& failure) {
    std::cerr << editorWindowTitle << ": " << failure.what() << '\n';
    try {
        std::cerr << editorWindowTitle << ": kept as " << pathText(setAsideUnreadableCopy(*state.recovery)) << '\n';
    } catch (const std::exception& error) {
        std::cerr << editorWindowTitle << ": " << error.what() << '\n';
        // If the copy cannot be set aside, the keeper is dropped, so this session does not write
        // over it. From here on state.recovery is empty.
        state.recovery.reset();
    }
}

}  // namespace

void offerRecovery(EditorState& state) {
    const std::optional<std::filesystem::path> folder = recoveryFolder();
    if (!folder) return;
    const std::filesystem::path lockFolder = recoveryLockFolder(*folder);
    // Tidying comes first, so the search below sees only what was kept.
    tidyRecoveryFolder(*folder, lockFolder, std::filesystem::file_time_type::clock::now(), std::cerr);
    state.recovery = startRecoveryKeeper(*folder, state.core.document, lockFolder);
    // Without a keeper nothing is offered and the project stays as loaded.
    if (!state.recovery) return;
    std::optional<RecoveryCopy> copy;
    try {
        copy = findRecoveryCopy(*state.recovery, state.core.document);
    } catch (const std::exception& failure) {
        reportUnusableCopy(state, failure);
        return;
    }
    if (!copy) return;
    // The box blocks the main loop, so a frame is drawn first to have the project visible behind
    // it.
    drawFrame(state);
    const RecoveryAnswer answer = askAboutCopy(state, *copy);
    // Unanswered matches neither branch: the copy and the keeper both stay.
    if (answer == RecoveryAnswer::Discard) {
        discardRecoveryCopy(*state.recovery);
    } else if (answer == RecoveryAnswer::Recover) {
        try {
            recoverFromCopy(*state.recovery, state.core, std::move(*copy));
        } catch (const std::exception& failure) {
            reportUnusableCopy(state, failure);
            return;
        }
        // The document has just been replaced, so what the window derives from it has to be
        // refreshed.
        bringWindowUpToDate(state);
    }
}

}  // namespace zam
