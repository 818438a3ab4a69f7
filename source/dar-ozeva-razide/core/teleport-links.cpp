/*
 * Numbers teleports and links them, and switches the link of gates, all through the value slots of
 * the placements. A teleport points at its partner by number, not by position in the list, so
 * renumbering one calls for retargetTeleports to keep the others pointing at it.
 */
#include "teleport-links.hpp"

#include <bitset>

namespace zam {

namespace {

constexpr std::size_t numberSlot = 0;
constexpr std::size_t targetSlot = 2;
constexpr std::size_t linkSlot = 1;

}  // namespace

bool isTeleport(const Placement& placement) {
    return placement.kind == static_cast<std::uint8_t>(PlacementKind::Teleport);
}

bool isGate(const Placement& placement) {
    return placement.kind == static_cast<std::uint8_t>(PlacementKind::Gate);
}

// With 0, 1 and 3 taken this gives 2; none when every number is in use. Numbers out of range are
// skipped, which also keeps the bitset from throwing.
std::optional<std::uint8_t> lowestFreeTeleportNumber(const std::vector<Placement>& placements) {
    std::bitset<teleportNumberCount> used;
    for (const Placement& placement : placements) {
        if (isTeleport(placement) && placement.values[numberSlot] < teleportNumberCount) {
            used.set(placement.values[numberSlot]);
        }
    }
    for (int number = 0; number < teleportNumberCount; ++number) {
        if (!used.test(static_cast<std::size_t>(number))) return static_cast<std::uint8_t>(number);
    }
    return std::nullopt;
}

bool pairsTeleports(const std::vector<Placement>& placements, std::size_t source, std::size_t target) {
    return source != target && source < placements.size() && target < placements.size() &&
           isTeleport(placements[source]) && isTeleport(placements[target]);
}

// Numbers 3 and 5 end up targeting 5 and 3. Kinds are not checked here, which is what
// pairsTeleports answers; a bad index throws from at().
void pairTeleports(std::vector<Placement>& placements, std::size_t source, std::size_t target) {
    Placement& from = placements.at(source);
    Placement& to = placements.at(target);
    from.values[targetSlot] = to.values[numberSlot];
    to.values[targetSlot] = from.values[numberSlot];
}

void retargetTeleports(std::vector<Placement>& placements, std::uint8_t oldNumber, std::uint8_t newNumber) {
    for (Placement& placement : placements) {
        if (isTeleport(placement) && placement.values[targetSlot] == oldNumber) {
            placement.values[targetSlot] = newNumber;
        }
    }
}

// Any non-zero link becomes 0; the result tells whether the gate is now linked.
bool toggleGateLink(Placement& gate) {
    gate.values[linkSlot] = gate.values[linkSlot] == 0 ? 1 : 0;
    return gate.values[linkSlot] == 1;
}

}  // namespace zam
