/*
 * Keeps teleport numbers and targets consistent across a placement list, and flips a gate's link;
 * all state lives in the placements' value slots, and teleports refer to each other by number, not
 * by list index.
 */
#include "objects/teleport-links.hpp"

#include <bitset>

namespace zam {

std::optional<std::uint8_t> lowestFreeTeleportNumber(const std::vector<Placement>& placements) {
    std::bitset<teleportNumberCount> used;
    for (const Placement& placement : placements) {
        // A number of 64 or more is skipped, since bitset::set would throw on it.
        if (isTeleport(placement) && placement.values[teleportSlot::number] < teleportNumberCount) {
            used.set(placement.values[teleportSlot::number]);
        }
    }
    // With 0, 1 and 3 taken, the scan stops at 2.
    for (int number = 0; number < teleportNumberCount; ++number) {
        if (!used.test(static_cast<std::size_t>(number))) return static_cast<std::uint8_t>(number);
    }
    return std::nullopt;
}

bool pairsTeleports(const std::vector<Placement>& placements, std::size_t source, std::size_t target) {
    // The bounds are tested before either index is used.
    return source != target && source < placements.size() && target < placements.size() &&
           isTeleport(placements[source]) && isTeleport(placements[target]);
}

void pairTeleports(std::vector<Placement>& placements, std::size_t source, std::size_t target) {
    Placement& from = placements.at(source);
    Placement& to = placements.at(target);
    // Only target slots are written, so neither line disturbs what the other reads.
    from.values[teleportSlot::target] = to.values[teleportSlot::number];
    to.values[teleportSlot::target] = from.values[teleportSlot::number];
}

void retargetTeleports(std::vector<Placement>& placements, std::uint8_t oldNumber, std::uint8_t newNumber) {
    for (Placement& placement : placements) {
        if (isTeleport(placement) && placement.values[teleportSlot::target] == oldNumber) {
            placement.values[teleportSlot::target] = newNumber;
        }
    }
}

bool toggleGateLink(Placement& gate) {
    // Any nonzero value counts as linked: 5 becomes 0, 0 becomes 1.
    gate.values[gateSlot::linkedPair] = gate.values[gateSlot::linkedPair] == 0 ? 1 : 0;
    return gate.values[gateSlot::linkedPair] == 1;
}

}  // namespace zam
