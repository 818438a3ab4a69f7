/*
 * Describes the value slots of a placement: their labels, ranges and texts, and how a value is
 * stepped and stored. Constant tables hold one row per slot, and rowOf picks the row from the
 * placement's kind and, for objects, from the type in slot 0. The label, maximum and text
 * functions all read that row, so a change to a table reaches display and stepping together.
 * Stepping only computes a new value; setPropertyValue writes it and keeps teleport targets in
 * line.
 */
#include "placement-properties.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "selection-labels.hpp"
#include "teleport-links.hpp"

namespace zam {

namespace {

// How a row turns its value into text.
enum class ValueText : std::uint8_t {
    // The default, so a row given only a label shows its raw number.
    Decimal,
    Named,            // names[v], the last name above the list
    Flag,             // names[0] for 0, names[1] otherwise
    Counted,          // prefix and v + 1
    Armor,            // v + 1, the top level indestructible
    TurretDirection,  // "Random", or the fixed direction in whole degrees
    EighthTurns,      // v * 45 degrees
    ObjectType,       // the object palette's name of the type
};

// A maximum of 0 means the slot cannot be stepped, and it is hidden unless it is slot 0. Named
// rows need at least one name and Flag rows two, since the text functions index the list without
// checking for an empty one.
struct PropertyRow {
    std::string_view label;
    int maximum = 0;
    ValueText text = ValueText::Decimal;
    std::span<const std::string_view> names{};
    std::string_view prefix{};
};

constexpr std::array<std::string_view, 7> styleNames{"Basic",       "Heavy shot", "Guided missile", "Slow homing",
                                                     "Spread shot", "Rapid fire", "Laser"};
constexpr std::array<std::string_view, 4> teamNames{"Team 1", "Team 2", "Team 3", "Team 4"};
constexpr std::array<std::string_view, 4> facingNames{"Right", "Down", "Left", "Up"};
constexpr std::array<std::string_view, 2> yesNo{"No", "Yes"};
constexpr std::array<std::string_view, 2> mirroredNames{"No (graphic 58)", "Yes (graphic 59)"};
constexpr std::array<std::string_view, 4> smokeSizeNames{"Huge", "Large", "Medium", "Small"};
constexpr std::array<std::string_view, 4> smokeDensityNames{"Sparse", "Normal", "Dense", "Very dense"};

// Both the top of the armor range and the one value shown as a word instead of a number.
constexpr int indestructibleArmor = 15;
// Added to an object type to get its palette row, so the palette must list the types from here on
// in the order of their values.
constexpr std::size_t firstObjectPaletteRow = 2;
constexpr int lastObjectType = static_cast<int>(ObjectType::WaterCreator);

constexpr PropertyRow unused{"Unused"};
constexpr PropertyRow team{"Team", 3, ValueText::Named, teamNames};
// Stored values 0 to 63 are shown as 1 to 64.
constexpr PropertyRow teleportNumber{"Number", 63, ValueText::Counted, {}, "Teleport "};
constexpr PropertyRow teleportTarget{"Target", 63, ValueText::Counted, {}, "Teleport "};

constexpr std::array<PropertyRow, propertySlotCount> turretRows{
    PropertyRow{"Style", 6, ValueText::Named, styleNames},
    PropertyRow{"Armor", indestructibleArmor, ValueText::Armor},
    team,
    PropertyRow{"Direction", 32, ValueText::TurretDirection},
    unused,
};

constexpr std::array<PropertyRow, propertySlotCount> gateRows{
    PropertyRow{"Motion profile", 4, ValueText::Counted, {}, "Profile "},
    PropertyRow{"Linked pair", 1, ValueText::Flag, yesNo},
    team,
    PropertyRow{"Facing", 3, ValueText::Named, facingNames},
    PropertyRow{"Mirrored", 1, ValueText::Flag, mirroredNames},
};

// The maximum is the last known type, so stepping cannot reach a type without rows of its own.
constexpr PropertyRow objectTypeRow{"Object type", lastObjectType, ValueText::ObjectType};
constexpr PropertyRow fixedSetting{"Setting"};

// Slots 1 to 3 by object type; types above the last behave like the last.
constexpr std::array<std::array<PropertyRow, 3>, 5> objectRows{{
    {PropertyRow{"Direction", 7, ValueText::EighthTurns}, PropertyRow{"Size", 3, ValueText::Named, smokeSizeNames},
     PropertyRow{"Density", 3, ValueText::Named, smokeDensityNames}},
    {fixedSetting, unused, unused},
    {PropertyRow{"Setting", 7, ValueText::Counted, {}, "Style "}, unused, unused},
    {PropertyRow{"Setting", 3, ValueText::Named, teamNames}, unused, unused},
    {fixedSetting, unused, unused},
}};

constexpr std::array<PropertyRow, propertySlotCount> startingPlaceRows{team, unused, unused, unused, unused};
constexpr std::array<PropertyRow, propertySlotCount> teleportRows{teleportNumber, team, teleportTarget, unused,
                                                                  unused};
// A kind outside the known ones still shows slot 0 with its raw number, but its maximum of 0 keeps
// it from being changed.
constexpr std::array<PropertyRow, propertySlotCount> unknownRows{PropertyRow{"Unknown"}, unused, unused, unused,
                                                                 unused};

// Slots out of range get the unused row, so callers may ask for a label or a maximum without
// checking the slot first. For objects the meaning of slots 1 to 3 follows the type in slot 0, so
// changing the type also changes how their stored values are read.
PropertyRow rowOf(const Placement& placement, int slot) {
    if (slot < 0 || slot >= propertySlotCount) return unused;
    const auto index = static_cast<std::size_t>(slot);
    switch (placement.kind) {
        case static_cast<std::uint8_t>(PlacementKind::Turret): return turretRows[index];
        case static_cast<std::uint8_t>(PlacementKind::Gate): return gateRows[index];
        case static_cast<std::uint8_t>(PlacementKind::Object): {
            if (slot == 0) return objectTypeRow;
            if (slot == 4) return unused;
            const std::size_t type = std::min<std::size_t>(placement.values[0], lastObjectType);
            // Slots 0 and 4 have returned above, so index is 1 to 3 here and maps to entries 0 to
            // 2.
            return objectRows[type][index - 1];
        }
        case static_cast<std::uint8_t>(PlacementKind::StartingPlace): return startingPlaceRows[index];
        case static_cast<std::uint8_t>(PlacementKind::Teleport): return teleportRows[index];
        default: return unknownRows[index];
    }
}

// A value beyond the list takes the last name: a team of 9 reads "Team 4". The list must not be
// empty, or size() - 1 would wrap.
std::string named(std::span<const std::string_view> names, std::size_t value) {
    return std::string(names[std::min(value, names.size() - 1)]);
}

}  // namespace

std::string_view propertyLabel(const Placement& placement, int slot) {
    return rowOf(placement, slot).label;
}

int propertyMaximum(const Placement& placement, int slot) {
    return rowOf(placement, slot).maximum;
}

std::string propertyText(const Placement& placement, int slot) {
    // rowOf tolerates a bad slot, but the read from values below does not.
    if (slot < 0 || slot >= propertySlotCount) return {};
    const PropertyRow row = rowOf(placement, slot);
    const unsigned value = placement.values[static_cast<std::size_t>(slot)];
    switch (row.text) {
        case ValueText::Decimal: return std::to_string(value);
        case ValueText::Named: return named(row.names, value);
        case ValueText::Flag: return std::string(row.names[value != 0 ? 1 : 0]);
        case ValueText::Counted: return std::string(row.prefix) + std::to_string(value + 1);
        case ValueText::Armor:
            // Only exactly 15 is the word; 14 reads "15".
            return value == indestructibleArmor ? "Indestructible" : std::to_string(value + 1);
        case ValueText::TurretDirection: {
            // Zero has to leave before the formula, whose subtraction would wrap. Value 1 gives 0
            // degrees, 2 gives 360 >> 5 = 11 and 32 gives 11160 >> 5 = 348.
            if (value == 0) return "Random";
            // 32 directions, the first pointing at 0 degrees, in whole degrees rounded down.
            const std::uint32_t degrees = (std::uint32_t{value} * 360u - 360u) >> 5;
            return std::to_string(degrees) + " degrees";
        }
        case ValueText::EighthTurns: return std::to_string(value * 45) + " degrees";
        case ValueText::ObjectType:
            // The type is limited before the lookup, so an unknown higher type shows the last
            // type's name, matching the rows rowOf picks for it.
            return std::string(objectToolName(firstObjectPaletteRow + std::min<unsigned>(value, lastObjectType)));
    }
    return std::to_string(value);
}

bool propertyShown(const Placement& placement, int slot) {
    // Slot 0 stays visible even when it cannot be changed, so a placement has at least one row.
    return slot == 0 || propertyMaximum(placement, slot) > 0;
}

// The result holds slot numbers, not row positions, and can skip some. A teleport gives 0, 1 and
// 2, a starting place only 0.
std::vector<int> shownPropertySlots(const Placement& placement) {
    std::vector<int> slots;
    for (int slot = 0; slot < propertySlotCount; ++slot) {
        if (propertyShown(placement, slot)) slots.push_back(slot);
    }
    return slots;
}

std::string propertyRowText(const Placement& placement, int slot) {
    // Slots are counted from 1 on screen, so slot 0 of a basic turret reads "1 Style: Basic".
    return std::to_string(slot + 1) + " " + std::string(propertyLabel(placement, slot)) + ": " +
           propertyText(placement, slot);
}

std::optional<std::uint8_t> steppedPropertyValue(const Placement& placement, int slot, int delta) {
    const int maximum = propertyMaximum(placement, slot);
    // This also covers slots out of range, whose maximum is 0, and so protects the array read
    // below.
    if (maximum == 0) return std::nullopt;
    const int old = placement.values[static_cast<std::size_t>(slot)];
    // A step past an end stops there: a turret direction of 30 stepped by 5 gives 32. A stored
    // value above the maximum is pulled back into range by a step either way, so 40 stepped by 1
    // also gives 32.
    const int stepped = std::clamp(old + delta, 0, maximum);
    // At the end of the range there is nothing to write, and the caller sees that as no value.
    if (stepped == old) return std::nullopt;
    return static_cast<std::uint8_t>(stepped);
}

// Stores the value as given, without comparing it to the slot's maximum, so callers pass one
// already in range, such as a result of steppedPropertyValue. A bad index or slot throws before
// anything is written.
void setPropertyValue(std::vector<Placement>& placements, std::size_t index, int slot, std::uint8_t value) {
    Placement& placement = placements.at(index);
    std::uint8_t& stored = placement.values.at(static_cast<std::size_t>(slot));
    // Copied before the write, because stored is a reference and the old number is still needed
    // afterwards.
    const std::uint8_t old = stored;
    stored = value;
    // Slot 0 of a teleport is the number that other teleports name as their target, so a
    // renumbering has to be passed on to the whole list. Other slots and kinds have nothing that
    // refers to them this way.
    if (slot == 0 && isTeleport(placement) && old != value) retargetTeleports(placements, old, value);
}

}  // namespace zam
