#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "document/editor-core.hpp"

namespace zam {

enum class ToolbarButton : std::uint8_t {
    Terrain,
    Objects,
    Rules,
    GG,
    Undo,
    Redo,
    Save,
    Export,
    Fit,
    Visual,
    Attributes,
    StepMinus,
    StepPlus,
    BrushMinus,
    BrushPlus,
    Context,
};

struct ToolbarButtonPlace {
    ToolbarButton button;
    float x;
    float width;
};

inline constexpr float toolbarButtonTop = 10.0f;
inline constexpr float toolbarButtonHeight = 32.0f;

// The buttons from left to right; drawing and hit testing share these rectangles.
inline constexpr std::array<ToolbarButtonPlace, 16> toolbarButtons{{
    {ToolbarButton::Terrain, 10, 80},
    {ToolbarButton::Objects, 96, 90},
    {ToolbarButton::Rules, 192, 80},
    {ToolbarButton::GG, 278, 66},
    {ToolbarButton::Undo, 360, 64},
    {ToolbarButton::Redo, 430, 64},
    {ToolbarButton::Save, 500, 64},
    {ToolbarButton::Export, 570, 72},
    {ToolbarButton::Fit, 648, 54},
    {ToolbarButton::Visual, 708, 76},
    {ToolbarButton::Attributes, 790, 92},
    {ToolbarButton::StepMinus, 890, 80},
    {ToolbarButton::StepPlus, 974, 80},
    {ToolbarButton::BrushMinus, 1058, 66},
    {ToolbarButton::BrushPlus, 1128, 66},
    {ToolbarButton::Context, 1198, 74},
}};

// The button under a point: 10 <= y < 42 and x within [x, x + width).
std::optional<ToolbarButton> toolbarButtonAt(float x, float y);

// What the context button does in the current state.
enum class ContextAction : std::uint8_t { Check, Preview, Link, Pair };
ContextAction contextAction(const EditorCore& core);

std::string_view buttonLabel(const EditorCore& core, ToolbarButton button);
bool buttonActive(const EditorCore& core, ToolbarButton button);
bool buttonDisabled(const EditorCore& core, ToolbarButton button);

}  // namespace zam
