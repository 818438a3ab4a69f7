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

// Polls and routes events until the editor is closed, drawing a frame after every batch; vertical sync
// paces it. An operation's error is shown in a box and the title says "operation failed". Returns 0.
int runMainLoop(EditorState& state);

}  // namespace zam
