/*
 * Gives the raw values of a placement their meaning from constant tables, with one row of slots
 * for each kind and, for objects, one for each type. placementSlot picks the entry, and both the
 * text and the limit checks work from that entry, so a slot's name, range and wording are set in
 * one place. Placements are only read: a value over its limit is reported or worded, never
 * corrected.
 */
#include "placement-slots.hpp"

#include <algorithm>

namespace zam {

namespace {

using Slots = std::array<PlacementSlot, placementSlotCount>;

// The position in each of these lists is the stored value, so reordering one changes what existing
// placements show.
constexpr std::array<std::string_view, turretStyleCount> styleNames{
    "Basic", "Heavy shot", "Guided missile", "Slow homing", "Spread shot", "Rapid fire", "Laser"};
constexpr std::array<std::string_view, teamCount> teamNames{"Team 1", "Team 2", "Team 3", "Team 4"};
constexpr std::array<std::string_view, 4> facingNames{"Right", "Down", "Left", "Up"};
constexpr std::array<std::string_view, 2> yesNo{"No", "Yes"};
constexpr std::array<std::string_view, 2> mirroredNames{"No (graphic 58)", "Yes (graphic 59)"};
constexpr std::array<std::string_view, 4> smokeSizeNames{"Huge", "Large", "Medium", "Small"};
constexpr std::array<std::string_view, 4> smokeDensityNames{"Sparse", "Normal", "Dense", "Very dense"};

constexpr auto lastTeam = static_cast<std::uint8_t>(teamCount - 1);
constexpr auto lastTeleport = static_cast<std::uint8_t>(teleportNumberCount - 1);

// Its limit of 0 lets any value pass. It also answers for slot numbers past the fifth.
constexpr PlacementSlot unused{"Unused"};
constexpr PlacementSlot team{"Team", lastTeam, SlotReading::Named, teamNames};
constexpr PlacementSlot fixedSetting{"Setting"};

// The entries follow the indexes in turretSlot. Direction may reach the full count, not one less,
// because 0 is taken by the random direction and the fixed ones start at 1.
constexpr Slots turretSlots{
    PlacementSlot{"Style", turretStyleCount - 1, SlotReading::Named, styleNames},
    PlacementSlot{"Armor", indestructibleArmor, SlotReading::Armor},
    team,
    PlacementSlot{"Direction", turretDirectionCount, SlotReading::TurretDirection},
    unused,
};

// In gateSlot order. The five motion profiles are stored as 0 to 4 and read as "Profile 1" to
// "Profile 5".
constexpr Slots gateSlots{
    PlacementSlot{"Motion profile", 4, SlotReading::Counted, {}, "Profile "},
    PlacementSlot{"Linked pair", 1, SlotReading::Flag, yesNo},
    team,
    PlacementSlot{"Facing", 3, SlotReading::Named, facingNames},
    PlacementSlot{"Mirrored", 1, SlotReading::Flag, mirroredNames},
};

constexpr PlacementSlot objectType{"Object type", lastObjectType, SlotReading::ObjectType};

// Slot 0 is the type and slot 4 unused for every object type.
constexpr std::array<Slots, lastObjectType + 1> objectSlots{{
    {objectType, PlacementSlot{"Direction", 7, SlotReading::EighthTurns},
     PlacementSlot{"Size", 3, SlotReading::Named, smokeSizeNames},
     PlacementSlot{"Density", 3, SlotReading::Named, smokeDensityNames}, unused},
    {objectType, fixedSetting, unused, unused, unused},
    {objectType, PlacementSlot{"Setting", 7, SlotReading::Counted, {}, "Style "}, unused, unused, unused},
    {objectType, PlacementSlot{"Setting", lastTeam, SlotReading::Named, teamNames}, unused, unused, unused},
    {objectType, fixedSetting, unused, unused, unused},
}};

constexpr Slots startingPlaceSlots{team, unused, unused, unused, unused};
// Numbers and targets are stored from 0 and shown from 1, so a stored 63 reads "Teleport 64".
constexpr Slots teleportSlots{PlacementSlot{"Number", lastTeleport, SlotReading::Counted, {}, "Teleport "}, team,
                              PlacementSlot{"Target", lastTeleport, SlotReading::Counted, {}, "Teleport "}, unused,
                              unused};
constexpr Slots unknownSlots{PlacementSlot{"Unknown"}, unused, unused, unused, unused};

const Slots& slotsOf(const Placement& placement) {
    // The kind is a raw number that may match no enumerator; such a value falls through the switch
    // to the unknown slots.
    switch (static_cast<PlacementKind>(placement.kind)) {
        case PlacementKind::Turret: return turretSlots;
        case PlacementKind::Gate: return gateSlots;
        // Clamping keeps the lookup inside the table: a type of 9 takes the last row.
        case PlacementKind::Object: return objectSlots[std::min(placement.values[objectSlot::type], lastObjectType)];
        case PlacementKind::StartingPlace: return startingPlaceSlots;
        case PlacementKind::Teleport: return teleportSlots;
    }
    return unknownSlots;
}

std::string named(std::span<const std::string_view> names, std::size_t value) {
    // A value past the list takes the last name, so a smoke size of 7 reads "Small". The list must
    // not be empty, or the size less one would wrap round.
    return std::string(names[std::min(value, names.size() - 1)]);
}

}  // namespace

bool isTurret(const Placement& placement) { return placement.kind == static_cast<std::uint8_t>(PlacementKind::Turret); }

bool isGate(const Placement& placement) { return placement.kind == static_cast<std::uint8_t>(PlacementKind::Gate); }

bool isTeleport(const Placement& placement) {
    return placement.kind == static_cast<std::uint8_t>(PlacementKind::Teleport);
}

const PlacementSlot& placementSlot(const Placement& placement, std::size_t slot) {
    // The reference points into constant tables, so it stays valid after the placement is gone.
    return slot < placementSlotCount ? slotsOf(placement)[slot] : unused;
}

std::string slotValueText(const Placement& placement, std::size_t slot) {
    // This has to come before the value is read, as placementSlot accepts any slot number but the
    // values do not.
    if (slot >= placementSlotCount) return {};
    const PlacementSlot& meaning = placementSlot(placement, slot);
    const unsigned value = placement.values[slot];
    switch (meaning.reading) {
        case SlotReading::Decimal: return std::to_string(value);
        case SlotReading::Named: return named(meaning.names, value);
        case SlotReading::Flag: return std::string(meaning.names[value != 0 ? 1 : 0]);
        case SlotReading::Counted: return std::string(meaning.prefix) + std::to_string(value + 1);
        // Only the exact top value is indestructible: 14 reads "15", and 16 counts on as "17".
        case SlotReading::Armor: return value == indestructibleArmor ? "Indestructible" : std::to_string(value + 1);
        case SlotReading::TurretDirection: {
            // Zero has to leave before the formula below, where the unsigned subtraction would
            // wrap round.
            if (value == 0) return "Random";
            // The first direction points at 0 degrees; whole degrees, rounded down.
            const std::uint32_t degrees = (std::uint32_t{value} * 360u - 360u) / turretDirectionCount;
            // A value of 2 gives 360 / 32 = 11 degrees, cut down from 11.25.
            return std::to_string(degrees) + " degrees";
        }
        case SlotReading::EighthTurns: return std::to_string(value * 45) + " degrees";
        case SlotReading::ObjectType: return named(objectTypeNames, value);
    }
    // Reached only if the reading holds none of the listed enumerators.
    return std::to_string(value);
}

bool slotWithinLimit(const Placement& placement, std::size_t slot) {
    const std::uint8_t limit = placementSlot(placement, slot).limit;
    // The limit is tested first, so a slot past the fifth passes as unused without reaching at(),
    // which would throw.
    return limit == 0 || placement.values.at(slot) <= limit;
}

// A placement of an unknown kind passes whatever it holds, since all its slots have a limit of 0.
bool slotsWithinLimits(const Placement& placement) {
    for (std::size_t slot = 0; slot < placementSlotCount; ++slot) {
        if (!slotWithinLimit(placement, slot)) return false;
    }
    return true;
}

}  // namespace zam
