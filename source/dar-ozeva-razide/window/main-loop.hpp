#pragma once

#include "interface/input-event.hpp"
#include "window/state/editor-state.hpp"

namespace zam {

// Within one batch of polled events, only the first quit or close request is routed: closing the
// window delivers both, and the user is asked once.
struct EventBatch {
    bool closeRouted = false;
};

// Whether the event is to be routed; notes a close request.
bool admitToBatch(EventBatch& batch, const InputEvent& event);

// Routes one event; an operation's error is shown in a box parented to the window and the title's
// status becomes "operation failed". The state stays as the failed operation left it. Returns whether
// the window's picture may have changed.
bool routeAndReport(EditorState& state, const InputEvent& event);

// Waits for events and routes them until the editor is closed. A frame is drawn first, after every
// batch of events that performed something or that the window system sent to have the window drawn
// again, and once more after the batch that closed the editor; with nothing happening it neither draws
// nor presents. After every batch, and when the recovery copy's next step is due, the recovery keeper
// has its turn. Returns 0.
int runMainLoop(EditorState& state);

}  // namespace zam
