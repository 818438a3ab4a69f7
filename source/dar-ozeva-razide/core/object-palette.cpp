/*
 * Turns a palette tool and a map cell into a placement and appends it to the list, up to the
 * placement limit. The tool number is an index into a fixed table that gives the kind and the
 * first value; a teleport's numbers depend on the placements already there.
 */
#include "object-palette.hpp"

#include <array>
#include <cstdint>

#include "selection-labels.hpp"
#include "teleport-links.hpp"

namespace zam {

namespace {

struct PaletteRow {
    PlacementKind kind;
    std::uint8_t slot0;
};

// The position of a row is its tool number. The object types start at row 2, and the property
// texts rely on that when they look up a type's name.
constexpr std::array<PaletteRow, objectToolCount> paletteRows{{
    {PlacementKind::Turret, 0},
    {PlacementKind::Gate, 0},
    {PlacementKind::Object, static_cast<std::uint8_t>(ObjectType::SmokeGenerator)},
    {PlacementKind::Object, static_cast<std::uint8_t>(ObjectType::FlameGenerator)},
    {PlacementKind::Object, static_cast<std::uint8_t>(ObjectType::Mine)},
    {PlacementKind::Object, static_cast<std::uint8_t>(ObjectType::BaseBuilding)},
    {PlacementKind::Object, static_cast<std::uint8_t>(ObjectType::WaterCreator)},
    {PlacementKind::StartingPlace, 0},
    {PlacementKind::Teleport, 0},
}};

}  // namespace

Placement placementFromPalette(std::size_t tool, MapCell cell, const std::vector<Placement>& placements) {
    // A tool number outside the table throws std::out_of_range.
    const PaletteRow& row = paletteRows.at(tool);
    Placement placement;
    placement.x = cell.column;
    placement.y = cell.row;
    placement.kind = static_cast<std::uint8_t>(row.kind);
    placement.values[0] = row.slot0;
    if (row.kind == PlacementKind::Teleport) {
        // Slot 0 is the teleport's number and slot 2 its target, so a new teleport starts out
        // targeting itself. When no number is free, both are 0.
        const std::uint8_t number = lowestFreeTeleportNumber(placements).value_or(0);
        placement.values[0] = number;
        placement.values[2] = number;
    }
    return placement;
}

bool placementLimitReached(const std::vector<Placement>& placements) {
    return placements.size() >= maxPlacements;
}

std::optional<std::size_t> addFromPalette(std::vector<Placement>& placements, std::size_t tool, MapCell cell) {
    if (placementLimitReached(placements)) return std::nullopt;
    // The placement is built before it is appended, so the search for a free number does not see
    // the new one.
    placements.push_back(placementFromPalette(tool, cell, placements));
    return placements.size() - 1;
}

}  // namespace zam
