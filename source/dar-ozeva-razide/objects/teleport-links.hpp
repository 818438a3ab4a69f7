#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "level-model.hpp"
#include "placement-slots.hpp"

namespace zam {

// Title statuses of pairing and of the gate link switch.
inline constexpr std::string_view pairingStartedStatus = "click another teleport to pair";
inline constexpr std::string_view pairingWaitingStatus = "click another teleport to pair (Esc cancels)";
inline constexpr std::string_view pairingCancelledStatus = "teleport pairing cancelled";
inline constexpr std::string_view teleportsPairedStatus = "teleports paired";
inline constexpr std::string_view gateLinkedStatus = "linked gate enabled";
inline constexpr std::string_view gateUnlinkedStatus = "linked gate disabled";

// The lowest number 0 to 63 that no teleport carries in slot 0; none when all 64 are taken.
std::optional<std::uint8_t> lowestFreeTeleportNumber(const std::vector<Placement>& placements);

// Whether a press on `target` while `source` waits for its partner pairs the two: two different
// teleports, both still in the list. Otherwise the press is an ordinary selection.
bool pairsTeleports(const std::vector<Placement>& placements, std::size_t source, std::size_t target);

// Each of the two teleports targets the other's number.
void pairTeleports(std::vector<Placement>& placements, std::size_t source, std::size_t target);

// After a teleport's number changed from `oldNumber` to `newNumber`: every teleport that targeted the
// old number targets the new one, the renumbered teleport included. Duplicates are left to validation.
void retargetTeleports(std::vector<Placement>& placements, std::uint8_t oldNumber, std::uint8_t newNumber);

// Switches a gate's linked pair (slot 1) on when it was 0, else off; returns whether it is now linked.
bool toggleGateLink(Placement& gate);

}  // namespace zam
