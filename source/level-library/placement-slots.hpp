#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "level-model.hpp"

namespace zam {

// What the five value slots of a placement mean: by kind and, for objects, by the type in slot 0.

inline constexpr int turretStyleCount = 7;
inline constexpr int teamCount = 4;
inline constexpr int turretDirectionCount = 32;  // fixed directions; 0 in the slot means a random one
inline constexpr int indestructibleArmor = 15;
inline constexpr int teleportNumberCount = 64;
inline constexpr std::uint8_t lastObjectType = static_cast<std::uint8_t>(ObjectType::WaterCreator);

namespace turretSlot {
inline constexpr std::size_t style = 0;
inline constexpr std::size_t armor = 1;
inline constexpr std::size_t team = 2;
inline constexpr std::size_t direction = 3;
}  // namespace turretSlot

namespace gateSlot {
inline constexpr std::size_t motionProfile = 0;
inline constexpr std::size_t linkedPair = 1;
inline constexpr std::size_t team = 2;
inline constexpr std::size_t facing = 3;
inline constexpr std::size_t mirrored = 4;
}  // namespace gateSlot

namespace objectSlot {
inline constexpr std::size_t type = 0;
inline constexpr std::size_t setting = 1;  // a mine's style, a base building's team
inline constexpr std::size_t smokeDirection = 1;
inline constexpr std::size_t smokeSize = 2;
inline constexpr std::size_t smokeDensity = 3;
}  // namespace objectSlot

namespace startingPlaceSlot {
inline constexpr std::size_t team = 0;
}  // namespace startingPlaceSlot

namespace teleportSlot {
inline constexpr std::size_t number = 0;
inline constexpr std::size_t team = 1;
inline constexpr std::size_t target = 2;
}  // namespace teleportSlot

bool isTurret(const Placement& placement);
bool isGate(const Placement& placement);
bool isTeleport(const Placement& placement);

// Names of the object types, "Smoke generator" to "Water creator", by type.
inline constexpr std::array<std::string_view, lastObjectType + 1> objectTypeNames{
    "Smoke generator", "Flame generator", "Mine", "Base building", "Water creator",
};

// How a slot's value reads as text.
enum class SlotReading : std::uint8_t {
    Decimal,
    Named,            // names[v], the last name above the list
    Flag,             // names[0] for 0, names[1] otherwise
    Counted,          // prefix and v + 1
    Armor,            // v + 1, the top level indestructible
    TurretDirection,  // "Random", or the fixed direction in whole degrees
    EighthTurns,      // v * 45 degrees
    ObjectType,       // the object type's name
};

struct PlacementSlot {
    std::string_view name;
    // The largest value the game takes; 0 for a slot it takes any value in, which is not edited.
    std::uint8_t limit = 0;
    SlotReading reading = SlotReading::Decimal;
    std::span<const std::string_view> names{};
    std::string_view prefix{};
};

inline constexpr std::size_t placementSlotCount = 5;

// The slot's meaning: "Unused" beyond the fifth slot and where the kind keeps nothing, "Unknown" in
// slot 0 of an unknown kind. Object types above the last mean what the last does.
const PlacementSlot& placementSlot(const Placement& placement, std::size_t slot);

// The slot's value as text ("Basic", "Indestructible", "348 degrees", "Teleport 3", ...): values above
// the limit show as the last named value or counted on. Empty beyond the fifth slot.
std::string slotValueText(const Placement& placement, std::size_t slot);

bool slotWithinLimit(const Placement& placement, std::size_t slot);
bool slotsWithinLimits(const Placement& placement);

}  // namespace zam
