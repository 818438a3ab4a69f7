/*
 * Reads and steps a placement's value slots for the sidebar. Labels, limits and texts come from
 * the slot descriptions, and the limit decides both which rows appear and whether a value can
 * step. Stepping only computes a value; storing it is a separate call, which also keeps teleport
 * links in line.
 */
#include "objects/placement-properties.hpp"

#include <algorithm>

#include "objects/teleport-links.hpp"
#include "placement-slots.hpp"

namespace zam {

std::string_view propertyLabel(const Placement& placement, int slot) {
    return placementSlot(placement, static_cast<std::size_t>(slot)).name;
}

int propertyMaximum(const Placement& placement, int slot) {
    return placementSlot(placement, static_cast<std::size_t>(slot)).limit;
}

std::string propertyText(const Placement& placement, int slot) {
    return slotValueText(placement, static_cast<std::size_t>(slot));
}

bool propertyShown(const Placement& placement, int slot) { return slot == 0 || propertyMaximum(placement, slot) > 0; }

std::vector<int> shownPropertySlots(const Placement& placement) {
    std::vector<int> slots;
    for (int slot = 0; slot < propertySlotCount; ++slot) {
        if (propertyShown(placement, slot)) slots.push_back(slot);
    }
    return slots;
}

// The number follows the slot, not the place among shown rows: with slot 1 hidden, the rows read 1
// and 3.
std::string propertyRowText(const Placement& placement, int slot) {
    return std::to_string(slot + 1) + " " + std::string(propertyLabel(placement, slot)) + ": " +
           propertyText(placement, slot);
}

std::optional<std::uint8_t> steppedPropertyValue(const Placement& placement, int slot, int delta) {
    const int maximum = propertyMaximum(placement, slot);
    if (maximum == 0) return std::nullopt;
    const int old = placement.values[static_cast<std::size_t>(slot)];
    // With maximum 5, a stored 9 stepped by +1 becomes 5.
    const int stepped = std::clamp(old + delta, 0, maximum);
    if (stepped == old) return std::nullopt;
    return static_cast<std::uint8_t>(stepped);
}

void setPropertyValue(std::vector<Placement>& placements, std::size_t index, int slot, std::uint8_t value) {
    Placement& placement = placements.at(index);
    std::uint8_t& stored = placement.values.at(static_cast<std::size_t>(slot));
    // Copied before the write, because stored is a reference and the links are found by the old
    // number.
    const std::uint8_t old = stored;
    stored = value;
    if (static_cast<std::size_t>(slot) == teleportSlot::number && isTeleport(placement) && old != value) {
        retargetTeleports(placements, old, value);
    }
}

}  // namespace zam
