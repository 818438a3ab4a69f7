#pragma once

#include <cstdint>

#include "document/region-block.hpp"
#include "level-model.hpp"

namespace zam {

// The three ways a block is reshaped; each maps what a cell or placement means along with where it is.
enum class RegionTurn : std::uint8_t {
    FlipLeftRight,
    FlipTopBottom,
    QuarterClockwise,
};

// The attribute a cell holds after the turn: water and air streams point the other way under a flip
// across them and a quarter further round under a turn; everything else keeps its index.
std::uint8_t turnedAttribute(std::uint8_t index, RegionTurn turn);

// A direction slot after the turn, read at 0 to the right growing clockwise. Turret directions 1 to 32
// (0, random, stays), smoke generator directions 0 to 7 and gate facings 0 to 3; a value beyond its
// range stays as it is.
std::uint8_t turnedTurretDirection(std::uint8_t direction, RegionTurn turn);
std::uint8_t turnedSmokeDirection(std::uint8_t direction, RegionTurn turn);
std::uint8_t turnedGateFacing(std::uint8_t facing, RegionTurn turn);

// A placement of a width x height block after the block's turn: its cell, its direction and, for a gate
// under a flip, its mirrored slot (a reflection changes the gate's handedness).
Placement turnedPlacement(const Placement& placement, RegionTurn turn, int width, int height);

// Turns the block: cells, size and placements. A quarter turn writes into `scratch` and swaps it in,
// so repeated turns reuse the memory they touched.
void turnBlock(RegionBlock& block, RegionTurn turn, Bytes& scratch);

}  // namespace zam
