/*
 * Tells redraw and close events from the rest by looking at the kind alone.
 */
#include "interface/input-event.hpp"

namespace zam {

bool asksForFrame(const InputEvent& event) { return event.kind == InputKind::WindowChanged; }

bool isCloseRequest(const InputEvent& event) {
    return event.kind == InputKind::Quit || event.kind == InputKind::CloseRequested;
}

}  // namespace zam
