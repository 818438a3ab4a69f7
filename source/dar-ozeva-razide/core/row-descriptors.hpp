#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor-core.hpp"

namespace zam {

// What a sidebar row holds; it decides what the minus and plus actions do on it.
enum class RowKind : std::uint8_t {
    Attribute,   // a terrain palette entry
    ObjectTool,  // an object palette entry
    Property,    // a slot of the selected placement
    Number,      // a number stepped within 0 .. maximum
    Toggle,      // yes or no
    Text,        // edited in the text entry
    Picture,     // a file chosen with the open dialog, or cleared
    Choice,      // one of a list (the GG theme)
};

// One row of a sidebar list, apart from where it stands (the row list's business).
struct RowDescriptor {
    std::string_view label;  // empty where the label is made per row (sign lines)
    RowKind kind = RowKind::Number;
    std::int64_t maximum = 0;  // the largest value of a Number row
    // The value shown under the label and the minus/plus step; none until the row's editing is wired.
    std::string (*valueText)(const EditorCore& core, std::size_t row) = nullptr;
    void (*step)(EditorCore& core, std::size_t row, int d) = nullptr;
};

inline constexpr std::size_t objectToolCount = 9;
inline constexpr int ruleRowCount = 16;
inline constexpr std::size_t ggFixedRowCount = 7;

inline constexpr std::array<RowDescriptor, objectToolCount> objectToolRows{{
    {"Turret", RowKind::ObjectTool},
    {"Gate", RowKind::ObjectTool},
    {"Smoke generator", RowKind::ObjectTool},
    {"Flame generator", RowKind::ObjectTool},
    {"Mine", RowKind::ObjectTool},
    {"Base building", RowKind::ObjectTool},
    {"Water creator", RowKind::ObjectTool},
    {"Starting place", RowKind::ObjectTool},
    {"Teleport", RowKind::ObjectTool},
}};

inline constexpr std::array<RowDescriptor, ruleRowCount> ruleRows{{
    {"Maker", RowKind::Text},
    {"Email", RowKind::Text},
    {"Parallax image", RowKind::Picture},
    {"Parallax enabled", RowKind::Toggle},
    {"Civilians", RowKind::Number, 100},
    {"Bombing", RowKind::Number, 100},
    {"Water red", RowKind::Number, 255},
    {"Water green", RowKind::Number, 255},
    {"Water blue", RowKind::Number, 255},
    {"Disable running water", RowKind::Toggle},
    {"Gravity x0.1", RowKind::Number, 255},
    {"Resistance x0.1", RowKind::Number, 255},
    {"Collision damage x0.1", RowKind::Number, 255},
    {"Bouncing x0.1", RowKind::Number, 255},
    {"Ambient", RowKind::Number, 255},
    {"Parallax aftertouch", RowKind::Number, 255},
}};

// The GG list's fixed rows; two text rows per sign record follow them.
inline constexpr std::array<RowDescriptor, ggFixedRowCount> ggFixedRows{{
    {"Theme", RowKind::Choice},
    {"Generator shape", RowKind::Toggle},
    {"Repair density", RowKind::Number, 100},
    {"Stuff density", RowKind::Number, 100},
    {"Sign density", RowKind::Number, 100},
    {"Random seed", RowKind::Number, 4294967295},
    {"Sign records", RowKind::Number, 16},
}};

inline constexpr RowDescriptor signLineRow{"", RowKind::Text};

// Rows of the GG list: the fixed rows and two lines per sign.
std::size_t ggRowCount(std::size_t signCount);

// The descriptor of a GG row: a fixed row, or a sign line for any row beyond them.
const RowDescriptor& ggRowDescriptor(std::size_t row);

// Name of an object palette row ("Turret" ... "Teleport"); empty beyond the last row.
std::string_view objectToolName(std::size_t row);

// Label of a Rules row ("Maker" ... "Parallax aftertouch"); empty outside 0 to 15.
std::string_view ruleRowLabel(int row);

// Label of a GG row: the seven fixed rows, then "Sign <i+1> line 1" / "Sign <i+1> line 2".
std::string ggRowLabel(std::size_t row);

// The kind of the row that minus and plus act on in Rules and GG mode; none in the other modes.
std::optional<RowKind> selectedSettingKind(const EditorCore& core);

}  // namespace zam
