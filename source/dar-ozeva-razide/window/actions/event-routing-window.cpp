/*
 * Carries one input event from the decision to the refreshed window. decideAction picks an action
 * from the core state, performCoreAction gets the first try at it, and what that declines goes to
 * performWindowAction, which hands it to the functions that need the window. The window is brought
 * up to date last, so it follows whatever the action changed.
 */
#include "window/actions/event-routing-window.hpp"

#include "editing/core-actions.hpp"
#include "editing/text-entry.hpp"
#include "interface/event-routing.hpp"
#include "system/resource-root.hpp"
#include "window/actions/document-operations-window.hpp"
#include "window/actions/gg-preview-window.hpp"
#include "window/actions/region-clipboard-window.hpp"
#include "window/actions/settings-steps-window.hpp"
#include "window/state/editor-state.hpp"

namespace zam {

namespace {

// The actions that ask the author through a box or dialog, start the runtime or need the window's size.
void performWindowAction(EditorState& state, const EditorAction& action) {
    switch (action.window) {
        case WindowActionKind::CancelTextEntryThenClose:
            // The text entry is closed, and text input with it, before the close question is asked.
            cancelTextEntry(state.core);
            syncTextInput(state);
            requestClose(state);
            break;
        case WindowActionKind::RequestClose: requestClose(state); break;
        case WindowActionKind::Export: exportAfterValidationBox(state); break;
        // The result is dropped: a check only shows its findings, and no export hangs on it.
        case WindowActionKind::Check: showValidationBox(state, false); break;
        case WindowActionKind::FitView: fitViewToWindow(state); break;
        case WindowActionKind::StepRule: stepRuleOrChooseParallax(state, action.step); break;
        case WindowActionKind::CommitTextEntry: commitTextEntryOrCreateTheme(state); break;
        case WindowActionKind::Preview: previewWithRuntime(state, findResourceRoot(), baseDirectory()); break;
        case WindowActionKind::CopyRegion: copyRegionToClipboard(state, false); break;
        case WindowActionKind::CutRegion: copyRegionToClipboard(state, true); break;
        case WindowActionKind::PasteRegion: pasteRegionFromClipboard(state, action.x, action.y); break;
    }
}

}  // namespace

bool routeEvent(EditorState& state, const InputEvent& event) {
    // Read once, so the decision and the core action work with the same height even if the output
    // changes in between.
    const float height = outputHeight(state);
    const EditorAction action = decideAction(state.core, event, height);
    if (!performCoreAction(state.core, action, height)) performWindowAction(state, action);
    bringWindowUpToDate(state);
    // Tells whether the event meant an action, not whether that changed anything: a close request
    // answered with Cancel still gives true.
    return action.kind != ActionKind::None;
}

}  // namespace zam
