#pragma once

#include "editor-state.hpp"
#include "input-event.hpp"

namespace zam {

// Within one batch of polled events, only the first quit or close request is routed: closing the
// window delivers both, and the user is asked once.
struct EventBatch {
    bool closeRouted = false;
};

// Whether the event is to be routed; notes a close request.
bool admitToBatch(EventBatch& batch, const InputEvent& event);

// Routes one event; an operation's error is shown in a box parented to the window and the title's
// status becomes "operation failed". The state stays as the failed operation left it.
void routeAndReport(EditorState& state, const InputEvent& event);

// Polls and routes events until the editor is closed, drawing a frame after every batch; vertical sync
// paces it. Returns 0.
int runMainLoop(EditorState& state);

}  // namespace zam
