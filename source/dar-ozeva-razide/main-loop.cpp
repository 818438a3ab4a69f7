#include "main-loop.hpp"

#include <exception>
#include <string>

#include "editor-title.hpp"
#include "event-routing.hpp"
#include "interface-drawing.hpp"

namespace zam {

bool admitToBatch(EventBatch& batch, const InputEvent& event) {
    if (!isCloseRequest(event)) return true;
    if (batch.closeRouted) return false;
    batch.closeRouted = true;
    return true;
}

void routeAndReport(EditorState& state, const InputEvent& event) {
    try {
        routeEvent(state, event);
    } catch (const std::exception& error) {
        const std::string boxTitle(editorWindowTitle);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, boxTitle.c_str(), error.what(), state.window);
        refreshTitle(state.core, "operation failed");
        showTitle(state);
    }
}

int runMainLoop(EditorState& state) {
    while (state.core.session.running) {
        EventBatch batch;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            const InputEvent input = describeEvent(event);
            if (!admitToBatch(batch, input)) continue;
            routeAndReport(state, input);
            if (!state.core.session.running) break;
        }
        drawFrame(state);
    }
    return 0;
}

}  // namespace zam
