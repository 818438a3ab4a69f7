/*
 * Maps the rows of the object palette to new placements. One table holds each row's name, kind and
 * object type, so the name shown and the placement added stay in step. Adding checks the limit
 * first, then builds the placement from the list as it stands and appends it.
 */
#include "objects/object-palette.hpp"

#include <array>
#include <cstdint>

#include "objects/teleport-links.hpp"
#include "placement-slots.hpp"

namespace zam {

namespace {

struct PaletteRow {
    std::string_view name;
    PlacementKind kind;
    std::uint8_t objectType = 0;
};

constexpr PaletteRow objectRow(ObjectType type) {
    const auto code = static_cast<std::uint8_t>(type);
    return {objectTypeNames[code], PlacementKind::Object, code};
}

// The position is the row index callers pass, so 7 is "Starting place"; moving an entry changes
// what an index adds.
constexpr std::array<PaletteRow, objectToolCount> paletteRows{{
    {"Turret", PlacementKind::Turret},
    {"Gate", PlacementKind::Gate},
    objectRow(ObjectType::SmokeGenerator),
    objectRow(ObjectType::FlameGenerator),
    objectRow(ObjectType::Mine),
    objectRow(ObjectType::BaseBuilding),
    objectRow(ObjectType::WaterCreator),
    {"Starting place", PlacementKind::StartingPlace},
    {"Teleport", PlacementKind::Teleport},
}};

}  // namespace

std::string_view objectToolName(std::size_t row) {
    // A row beyond the table gives an empty name here, while the other lookups throw.
    return row < paletteRows.size() ? paletteRows[row].name : std::string_view{};
}

PlacementKind objectToolKind(std::size_t row) { return paletteRows.at(row).kind; }

Placement placementFromPalette(std::size_t tool, MapCell cell, const std::vector<Placement>& placements) {
    const PaletteRow& row = paletteRows.at(tool);
    Placement placement;
    placement.x = cell.column;
    placement.y = cell.row;
    placement.kind = static_cast<std::uint8_t>(row.kind);
    if (row.kind == PlacementKind::Object) placement.values[objectSlot::type] = row.objectType;
    if (row.kind == PlacementKind::Teleport) {
        const std::uint8_t number = lowestFreeTeleportNumber(placements).value_or(0);
        placement.values[teleportSlot::number] = number;
        placement.values[teleportSlot::target] = number;
    }
    return placement;
}

bool placementLimitReached(const std::vector<Placement>& placements) { return placements.size() >= maxPlacements; }

std::optional<std::size_t> addFromPalette(std::vector<Placement>& placements, std::size_t tool, MapCell cell) {
    // Tested before the row is looked up, so a full list gives none even for a row that would
    // otherwise throw.
    if (placementLimitReached(placements)) return std::nullopt;
    placements.push_back(placementFromPalette(tool, cell, placements));
    return placements.size() - 1;
}

}  // namespace zam
