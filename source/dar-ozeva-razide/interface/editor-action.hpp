#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "document/editor-session.hpp"

namespace zam {

// The actions that ask the author through a box or dialog, start the runtime or need the window's size:
// the window performs them, each listed once here and once in its performer.
enum class WindowActionKind : std::uint8_t {
    CommitTextEntry,
    CancelTextEntryThenClose,
    RequestClose,
    Export,
    Check,
    Preview,
    FitView,
    StepRule,  // step: minus/plus in Rules
    CopyRegion,
    CutRegion,
    PasteRegion,  // x, y: where the block's top-left cell floats
};

// What one event asks the editor to do. Every kind names one operation; what depends on the mode is
// decided when the action is made, not when it is performed. The core performs every kind but `Window`.
enum class ActionKind : std::uint8_t {
    None,
    Window,  // window: the window's own action
    // text entry
    CancelTextEntry,
    EraseTextCharacter,
    AppendText,  // text
    // document
    Save,
    Undo,
    Redo,
    ToggleGateLink,
    StartPairing,
    StartThemeName,
    // view and selections
    SelectMode,  // mode
    CycleMode,
    ToggleVisual,
    ToggleAttributes,
    StepBrush,      // step
    StepOpacity,    // step: minus/plus in Terrain
    StepProperty,   // step: minus/plus in Objects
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
    // regions
    ToggleSelectTool,
    RegionPress,    // x, y
    RegionPointer,  // x, y
    DropFloatingBlock,
    ClearSelection,
    EraseSelection,
    TurnRegion,  // index: a RegionTurn
    FillSelection,
    ToggleKeyReference,
};

// An action and its arguments; the comment beside each kind names the fields it uses.
struct EditorAction {
    ActionKind kind = ActionKind::None;
    WindowActionKind window = WindowActionKind::CommitTextEntry;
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
EditorAction windowAction(WindowActionKind kind, int step = 0);

}  // namespace zam
