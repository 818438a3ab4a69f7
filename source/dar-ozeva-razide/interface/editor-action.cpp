/*
 * Builds action values from a default EditorAction by setting just the fields that the kind uses.
 * The other fields keep their defaults, so two actions built from the same arguments compare
 * equal.
 */
#include "interface/editor-action.hpp"

#include <utility>

namespace zam {

EditorAction plainAction(ActionKind kind) {
    EditorAction action;
    action.kind = kind;
    return action;
}

EditorAction stepAction(ActionKind kind, int step) {
    EditorAction action = plainAction(kind);
    action.step = step;
    return action;
}

EditorAction indexAction(ActionKind kind, std::size_t index) {
    EditorAction action = plainAction(kind);
    action.index = index;
    return action;
}

EditorAction pointAction(ActionKind kind, float x, float y, float amount) {
    EditorAction action = plainAction(kind);
    action.x = x;
    action.y = y;
    action.amount = amount;
    return action;
}

EditorAction modeAction(EditorMode mode) {
    EditorAction action = plainAction(ActionKind::SelectMode);
    action.mode = mode;
    return action;
}

EditorAction textAction(std::string text) {
    EditorAction action = plainAction(ActionKind::AppendText);
    action.text = std::move(text);
    return action;
}

// The outer kind is Window and the given kind goes into the window field: StepRule with -1 gives
// kind Window, window StepRule, step -1.
EditorAction windowAction(WindowActionKind kind, int step) {
    EditorAction action = stepAction(ActionKind::Window, step);
    action.window = kind;
    return action;
}

}  // namespace zam
