#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "document/editor-session.hpp"

namespace zam {

// What one event asks the editor to do. Every kind names one operation; what depends on the mode is
// decided when the action is made, not when it is performed.
enum class ActionKind : std::uint8_t {
    None,
    // text entry
    CommitTextEntry,
    CancelTextEntry,
    CancelTextEntryThenClose,
    EraseTextCharacter,
    AppendText,  // text
    // document and window
    RequestClose,
    Save,
    Export,
    Undo,
    Redo,
    Check,
    Preview,
    ToggleGateLink,
    StartPairing,
    StartThemeName,
    // view and selections
    SelectMode,  // mode
    CycleMode,
    FitView,
    ToggleVisual,
    ToggleAttributes,
    StepBrush,      // step
    StepOpacity,    // step: minus/plus in Terrain
    StepProperty,   // step: minus/plus in Objects
    StepRule,       // step: minus/plus in Rules
    StepGgSetting,  // step: minus/plus in GG
    CancelPairing,
    SelectAttribute,    // index
    SelectRuleRow,      // index
    SelectGgRow,        // index
    SelectPropertyRow,  // index
    ScrollSidebar,      // x, y, amount
    Zoom,               // x, y, amount
    // gestures
    StartPanning,
    Pan,  // x, y: relative motion
    EndPanning,
    BeginPaint,        // x, y
    Paint,             // x, y
    PickAttribute,     // x, y
    FillRegion,        // x, y
    ReplaceAttribute,  // x, y
    DragStep,          // x, y
    EndLeftGesture,
    DeletePlacement,
    SelectObjectTool,   // index
    PressPropertyRow,   // index: a property slot
    ObjectCanvasPress,  // x, y
    SelectPlacementAt,  // x, y
};

// An action and its arguments; the comment beside each kind names the fields it uses.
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

EditorAction plainAction(ActionKind kind);
EditorAction stepAction(ActionKind kind, int step);
EditorAction indexAction(ActionKind kind, std::size_t index);
EditorAction pointAction(ActionKind kind, float x, float y, float amount = 0.0f);
EditorAction modeAction(EditorMode mode);
EditorAction textAction(std::string text);

}  // namespace zam
