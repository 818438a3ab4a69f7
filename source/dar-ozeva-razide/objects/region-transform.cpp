#include "objects/region-transform.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "placement-slots.hpp"

namespace zam {

namespace {

// Palette indices of the directional attributes, by power (water) or alone (air): up, right, down, left.
constexpr std::array<std::array<std::uint8_t, 4>, 3> directionalAttributes{{
    {11, 17, 13, 15},  // water, power 1
    {12, 18, 14, 16},  // water, power 2
    {21, 24, 22, 23},  // air stream
}};

// A quarter index (0 up, 1 right, 2 down, 3 left) after the turn.
int turnedQuarter(int quarter, RegionTurn turn) {
    switch (turn) {
        case RegionTurn::FlipLeftRight: return quarter % 2 == 1 ? 4 - quarter : quarter;
        case RegionTurn::FlipTopBottom: return quarter % 2 == 0 ? (quarter + 2) % 4 : quarter;
        case RegionTurn::QuarterClockwise: return (quarter + 1) % 4;
    }
    return quarter;
}

// A direction of `count` steps a full circle, 0 to the right, growing clockwise: a left-right flip
// mirrors it about the vertical, a top-bottom flip about the horizontal, a quarter turn adds a quarter.
int turnedStep(int step, int count, RegionTurn turn) {
    switch (turn) {
        case RegionTurn::FlipLeftRight: return (count + count / 2 - step) % count;
        case RegionTurn::FlipTopBottom: return (count - step) % count;
        case RegionTurn::QuarterClockwise: return (step + count / 4) % count;
    }
    return step;
}

using CellTable = std::array<std::uint8_t, 256>;

CellTable cellTable(RegionTurn turn) {
    CellTable table{};
    for (std::size_t index = 0; index < table.size(); ++index)
        table[index] = turnedAttribute(static_cast<std::uint8_t>(index), turn);
    return table;
}

void flipRowsLeftRight(RegionBlock& block, const CellTable& table) {
    auto* cells = reinterpret_cast<std::uint8_t*>(block.cells.data());
    const auto width = static_cast<std::size_t>(block.width);
    for (int row = 0; row < block.height; ++row) {
        std::uint8_t* line = cells + static_cast<std::size_t>(row) * width;
        std::reverse(line, line + width);
        for (std::size_t column = 0; column < width; ++column) line[column] = table[line[column]];
    }
}

void flipRowsTopBottom(RegionBlock& block, const CellTable& table) {
    auto* cells = reinterpret_cast<std::uint8_t*>(block.cells.data());
    const auto width = static_cast<std::size_t>(block.width);
    for (int top = 0, bottom = block.height - 1; top <= bottom; ++top, --bottom) {
        std::uint8_t* upper = cells + static_cast<std::size_t>(top) * width;
        std::uint8_t* lower = cells + static_cast<std::size_t>(bottom) * width;
        // The middle row of an odd height meets itself: both stores then write its mapped cell.
        for (std::size_t column = 0; column < width; ++column) {
            const std::uint8_t above = table[upper[column]];
            upper[column] = table[lower[column]];
            lower[column] = above;
        }
    }
}

// The cell at (x, y) of a width x height block lands at (height - 1 - y, x) of the turned one, whose
// rows are `height` long. Square tiles keep both the reads and the writes within a few cache lines.
void turnCellsClockwise(const RegionBlock& block, Bytes& turned, const CellTable& table) {
    constexpr int tile = 64;
    const auto* source = reinterpret_cast<const std::uint8_t*>(block.cells.data());
    auto* target = reinterpret_cast<std::uint8_t*>(turned.data());
    const auto width = static_cast<std::size_t>(block.width);
    const auto height = static_cast<std::size_t>(block.height);
    for (int top = 0; top < block.height; top += tile) {
        const int bottom = std::min(top + tile, block.height);
        for (int left = 0; left < block.width; left += tile) {
            const int right = std::min(left + tile, block.width);
            for (int x = left; x < right; ++x) {
                std::uint8_t* line = target + static_cast<std::size_t>(x) * height + (height - 1);
                for (int y = top; y < bottom; ++y)
                    *(line - y) = table[source[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)]];
            }
        }
    }
}

}  // namespace

std::uint8_t turnedAttribute(std::uint8_t index, RegionTurn turn) {
    for (const auto& ring : directionalAttributes) {
        const auto found = std::ranges::find(ring, index);
        if (found != ring.end())
            return ring[static_cast<std::size_t>(turnedQuarter(static_cast<int>(found - ring.begin()), turn))];
    }
    return index;
}

std::uint8_t turnedTurretDirection(std::uint8_t direction, RegionTurn turn) {
    if (direction == 0 || direction > turretDirectionCount) return direction;
    return static_cast<std::uint8_t>(turnedStep(direction - 1, turretDirectionCount, turn) + 1);
}

std::uint8_t turnedSmokeDirection(std::uint8_t direction, RegionTurn turn) {
    constexpr int eighths = 8;
    if (direction >= eighths) return direction;
    return static_cast<std::uint8_t>(turnedStep(direction, eighths, turn));
}

std::uint8_t turnedGateFacing(std::uint8_t facing, RegionTurn turn) {
    constexpr int quarters = 4;
    if (facing >= quarters) return facing;
    return static_cast<std::uint8_t>(turnedStep(facing, quarters, turn));
}

Placement turnedPlacement(const Placement& placement, RegionTurn turn, int width, int height) {
    Placement turned = placement;
    switch (turn) {
        case RegionTurn::FlipLeftRight: turned.x = width - 1 - placement.x; break;
        case RegionTurn::FlipTopBottom: turned.y = height - 1 - placement.y; break;
        case RegionTurn::QuarterClockwise:
            turned.x = height - 1 - placement.y;
            turned.y = placement.x;
            break;
    }
    auto& values = turned.values;
    if (isTurret(placement)) {
        values[turretSlot::direction] = turnedTurretDirection(values[turretSlot::direction], turn);
    } else if (isGate(placement)) {
        values[gateSlot::facing] = turnedGateFacing(values[gateSlot::facing], turn);
        if (turn != RegionTurn::QuarterClockwise) values[gateSlot::mirrored] = values[gateSlot::mirrored] == 0 ? 1 : 0;
    } else if (placement.kind == static_cast<std::uint8_t>(PlacementKind::Object) &&
               values[objectSlot::type] == static_cast<std::uint8_t>(ObjectType::SmokeGenerator)) {
        values[objectSlot::smokeDirection] = turnedSmokeDirection(values[objectSlot::smokeDirection], turn);
    }
    return turned;
}

void turnBlock(RegionBlock& block, RegionTurn turn, Bytes& scratch) {
    const CellTable table = cellTable(turn);
    switch (turn) {
        case RegionTurn::FlipLeftRight: flipRowsLeftRight(block, table); break;
        case RegionTurn::FlipTopBottom: flipRowsTopBottom(block, table); break;
        case RegionTurn::QuarterClockwise:
            scratch.resize(block.cells.size());
            turnCellsClockwise(block, scratch, table);
            std::swap(block.cells, scratch);
            break;
    }
    for (Placement& placement : block.placements)
        placement = turnedPlacement(placement, turn, block.width, block.height);
    if (turn == RegionTurn::QuarterClockwise) std::swap(block.width, block.height);
}

}  // namespace zam
