#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zam {

inline constexpr std::size_t objectToolCount = 9;
inline constexpr int ruleRowCount = 16;
inline constexpr std::size_t ggFixedRowCount = 7;

// Rows of the GG list: the fixed rows and two lines per sign.
std::size_t ggRowCount(std::size_t signCount);

// Name of an object palette row ("Turret" ... "Teleport"); empty beyond the last row.
std::string_view objectToolName(std::size_t row);

// Label of a Rules row ("Maker" ... "Parallax aftertouch"); empty outside 0 to 15.
std::string_view ruleRowLabel(int row);

// Label of a GG row: the seven fixed rows, then "Sign <i+1> line 1" / "Sign <i+1> line 2".
std::string ggRowLabel(std::size_t row);

}  // namespace zam
