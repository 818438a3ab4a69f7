#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "canvas/view-transform.hpp"
#include "level-model.hpp"

namespace zam {

inline constexpr std::size_t objectToolCount = 9;

// Name of an object palette row ("Turret" ... "Teleport"); empty beyond the last row.
std::string_view objectToolName(std::size_t row);
// What a palette row adds: its placement kind (Object for the generic objects).
PlacementKind objectToolKind(std::size_t row);

// Texts of the Objects sidebar around the palette and the property rows.
inline constexpr std::string_view objectsAddHint = "CLICK: ADD / SELECT";
inline constexpr std::string_view objectsDragHint = "DRAG: MOVE   DEL: DELETE";
inline constexpr std::string_view selectedPropertiesHeading = "SELECTED PROPERTIES";
inline constexpr std::string_view propertyKeysHint = "CLICK/1-5 SELECT, +/- CHANGE";

// The placement a palette row (0 "Turret" ... 8 "Teleport", see objectToolName) adds at a cell: its
// kind, slot 0 the object type for object rows, other slots 0. A new teleport takes the lowest free
// number and targets itself; with all 64 numbers taken it keeps 0. Throws std::out_of_range for a
// row beyond the palette.
Placement placementFromPalette(std::size_t tool, MapCell cell, const std::vector<Placement>& placements);

// A level holds at most 1024 placements; at the limit a click adds nothing and says nothing.
bool placementLimitReached(const std::vector<Placement>& placements);

// Appends the palette row's placement at the cell; returns its index, or none at the limit.
std::optional<std::size_t> addFromPalette(std::vector<Placement>& placements, std::size_t tool, MapCell cell);

}  // namespace zam
