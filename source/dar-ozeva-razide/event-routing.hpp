#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "editor-core.hpp"
#include "input-event.hpp"

namespace zam {

struct EditorState;

// What one event asks the editor to do.
enum class ActionKind : std::uint8_t {
    None,
    // text entry
    CommitTextEntry,
    CancelTextEntry,
    CancelTextEntryThenClose,
    EraseTextCharacter,
    AppendText,
    // document and window
    RequestClose,
    Save,
    Export,
    Undo,
    Redo,
    Check,
    Preview,
    LinkOrPair,
    StartThemeName,
    // view and selections
    SelectMode,   // mode
    CycleMode,
    FitView,
    ToggleVisual,
    ToggleAttributes,
    StepBrush,    // step
    Step,         // step: the mode's minus/plus action
    CancelPairing,
    SelectAttribute,  // index
    SelectRuleRow,    // index
    SelectGgRow,      // index
    SelectPropertyRow,  // index
    ScrollSidebar,    // amount
    Zoom,             // x, y, amount
    // gestures
    StartPanning,
    Pan,          // x, y: relative motion
    EndPanning,
    BeginPaint,   // x, y
    Paint,        // x, y
    PickAttribute,  // x, y
    DragStep,     // x, y
    EndLeftGesture,
    DeletePlacement,
    ObjectSidebarPress,  // x, y
    ObjectCanvasPress,   // x, y
    SelectPlacementAt,   // x, y
};

struct EditorAction {
    ActionKind kind = ActionKind::None;
    int step = 0;
    EditorMode mode = EditorMode::Terrain;
    std::size_t index = 0;
    float x = 0.0f;
    float y = 0.0f;
    float amount = 0.0f;
    std::string text;

    bool operator==(const EditorAction&) const = default;
};

// Decides what an event does in the current state; changes nothing. outputHeight is the renderer's
// output height, which places the status band.
EditorAction decideAction(const EditorCore& core, const InputEvent& event, float outputHeight);

// Decides and performs one event, then brings the overlay texture and the window title up to date.
// Errors of the operations propagate to the caller.
void routeEvent(EditorState& state, const InputEvent& event);

}  // namespace zam
