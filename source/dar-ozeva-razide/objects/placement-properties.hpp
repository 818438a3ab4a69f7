#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level-model.hpp"
#include "placement-slots.hpp"

namespace zam {

// Every placement has one property row per value slot.
inline constexpr int propertySlotCount = static_cast<int>(placementSlotCount);

// The row's label ("Style", "Armor", ... "Unused"); placements of unknown kinds read "Unknown" in slot 0.
std::string_view propertyLabel(const Placement& placement, int slot);

// Largest value the editor steps the slot to, 0 to 63; 0 means the slot cannot be changed.
// Values read from a file may exceed it and are kept as they are.
int propertyMaximum(const Placement& placement, int slot);

// The value as the sidebar shows it ("Basic", "Indestructible", "348 degrees", "Teleport 3", ...).
// Values beyond the maximum show as the last named value or, for counted values, as counted.
std::string propertyText(const Placement& placement, int slot);

// Slot 0 is always shown; other slots while they can be changed.
bool propertyShown(const Placement& placement, int slot);

// The shown slots in order; the j-th sidebar property row is the j-th entry.
std::vector<int> shownPropertySlots(const Placement& placement);

// The sidebar's text of a slot's row: "1 Style: Basic".
std::string propertyRowText(const Placement& placement, int slot);

// The value after a step of `delta` limited to 0 .. maximum, or none when nothing changes (a slot
// that cannot be changed, or a value already at the limit). A value above the maximum steps to it.
std::optional<std::uint8_t> steppedPropertyValue(const Placement& placement, int slot, int delta);

// Stores a slot's value in placements[index]. A teleport's new number also retargets the teleports
// that led to its old number, so one edit keeps the pairs intact.
void setPropertyValue(std::vector<Placement>& placements, std::size_t index, int slot, std::uint8_t value);

}  // namespace zam
