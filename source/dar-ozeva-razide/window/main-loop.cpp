#include "window/main-loop.hpp"

#include <exception>
#include <string>

#include "interface/editor-title.hpp"
#include "window/actions/event-routing-window.hpp"
#include "window/drawing/interface-drawing.hpp"
#include "window/input/input-event-window.hpp"

namespace zam {

bool admitToBatch(EventBatch& batch, const InputEvent& event) {
    if (!isCloseRequest(event)) return true;
    if (batch.closeRouted) return false;
    batch.closeRouted = true;
    return true;
}

bool routeAndReport(EditorState& state, const InputEvent& event) {
    try {
        return routeEvent(state, event);
    } catch (const std::exception& error) {
        const std::string boxTitle(editorWindowTitle);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, boxTitle.c_str(), error.what(), state.window);
        refreshTitle(state.core, "operation failed");
        showTitle(state);
        return true;
    }
}

namespace {

// The next event, or none once the recovery copy's next step is due.
bool waitForEvent(EditorState& state, SDL_Event& event) {
    if (state.recovery) {
        if (const auto wait = recoveryWait(*state.recovery, state.core.document, RecoveryClock::now())) {
            return SDL_WaitEventTimeout(&event, static_cast<Sint32>(wait->count()));
        }
    }
    return SDL_WaitEvent(&event);
}

}  // namespace

int runMainLoop(EditorState& state) {
    bool frameDue = true;  // the first frame
    while (state.core.session.running) {
        EventBatch batch;
        SDL_Event event;
        // With a frame due, only what already waits joins the batch; otherwise the batch starts with the
        // next event, however long that takes.
        bool pending = frameDue ? SDL_PollEvent(&event) : waitForEvent(state, event);
        for (; pending; pending = SDL_PollEvent(&event)) {
            const InputEvent input = describeEvent(event);
            if (asksForFrame(input)) frameDue = true;
            if (!admitToBatch(batch, input)) continue;
            if (routeAndReport(state, input)) frameDue = true;
            if (!state.core.session.running) break;
        }
        if (state.recovery) {
            keepRecoveryCopy(*state.recovery, state.core, RecoveryClock::now());
            showTitle(state);
        }
        if (frameDue || !state.core.session.running) drawFrame(state);
        frameDue = false;
    }
    return 0;
}

}  // namespace zam
