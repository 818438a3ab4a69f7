/*
 * Runs the editor by gathering waiting events into a batch, routing them in order and then drawing
 * at most once, so a burst of input costs one frame. frameDue carries the need to draw to the end
 * of the batch; while nothing asks for a frame, the loop sleeps until the next event.
 */
#include "main-loop.hpp"

#include <exception>
#include <string>

#include "editor-title.hpp"
#include "event-routing-window.hpp"
#include "input-event-window.hpp"
#include "interface-drawing.hpp"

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
        // Asks for a frame, so the window shows whatever the failed operation left behind.
        return true;
    }
}

int runMainLoop(EditorState& state) {
    bool frameDue = true;  // the first frame
    while (state.core.session.running) {
        EventBatch batch;
        SDL_Event event;
        // With a frame due, only what already waits joins the batch; otherwise the batch starts with the
        // next event, however long that takes.
        bool pending = frameDue ? SDL_PollEvent(&event) : SDL_WaitEvent(&event);
        for (; pending; pending = SDL_PollEvent(&event)) {
            const InputEvent input = describeEvent(event);
            if (asksForFrame(input)) frameDue = true;
            // A repeated close request is not routed, but its need for a frame is already noted.
            if (!admitToBatch(batch, input)) continue;
            if (routeAndReport(state, input)) frameDue = true;
            if (!state.core.session.running) break;
        }
        if (frameDue || !state.core.session.running) drawFrame(state);
        frameDue = false;
    }
    return 0;
}

}  // namespace zam
