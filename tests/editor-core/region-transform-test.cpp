/*
 * Checks how the two flips and the clockwise quarter turn change single cell values, direction
 * values, placements and whole blocks. The small tests compare with values written out by hand.
 * The big block test instead works out where each cell should land and takes its expected value
 * from turnedAttribute, which the first test covers. Nothing here needs an editor: turnBlock
 * changes a block in place with the help of a scratch buffer, and the other functions return the
 * turned value.
 */
#include "objects/region-transform.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>

#include "attribute-palette.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

using test::placed;

// The order matters: the tests read column t of Mapped::under as the result of turns[t].
constexpr std::array turns{RegionTurn::FlipLeftRight, RegionTurn::FlipTopBottom, RegionTurn::QuarterClockwise};

// What a value becomes under X (flip left-right), Y (flip top-bottom) and Z (quarter turn clockwise).
struct Mapped {
    int value;
    std::array<int, 3> under;
};

// A flow changes direction but keeps its strength: water up with power 2, value 12, becomes 18
// under the quarter turn, which is right with power 2.
TEST(RegionTransform, DirectionalAttributesPointAlongTheShape) {
    const Mapped table[] = {
        {11, {11, 13, 17}}, {12, {12, 14, 18}},  // water up, powers 1 and 2
        {13, {13, 11, 15}}, {14, {14, 12, 16}},  // water down
        {15, {17, 15, 11}}, {16, {18, 16, 12}},  // water left
        {17, {15, 17, 13}}, {18, {16, 18, 14}},  // water right
        {21, {21, 22, 24}}, {22, {22, 21, 23}},  // air stream up, down
        {23, {24, 23, 21}}, {24, {23, 24, 22}},  // air stream left, right
    };
    for (const Mapped& row : table) {
        for (std::size_t t = 0; t < turns.size(); ++t) {
            EXPECT_EQ(turnedAttribute(static_cast<std::uint8_t>(row.value), turns[t]), row.under[t])
                << "attribute " << row.value << " under turn " << t;
        }
    }
    // Includes the values right beside the directional ranges: 10 below the water, 19 and 20
    // between water and air, and 25 above the air.
    for (const int plain : {0, 1, 2, 10, 19, 20, 25, 33}) {
        for (const RegionTurn turn : turns) EXPECT_EQ(turnedAttribute(static_cast<std::uint8_t>(plain), turn), plain);
    }
}

TEST(RegionTransform, DirectionsTurnReadFromTheRightClockwise) {
    // Steps of 11.25 degrees counted from 1, wrapping after 32. A quarter turn adds 8, so 32
    // becomes 40 and wraps to 8. A left-right flip takes the angle from 180 degrees, so 45 becomes
    // 135, from value 5 to 13.
    const Mapped turret[] = {
        {0, {0, 0, 0}},      // random stays random
        {1, {17, 1, 9}},     // 0 degrees: to the left, itself, down
        {9, {9, 25, 17}},    // 90 degrees (down)
        {5, {13, 29, 13}},   // 45 degrees
        {32, {18, 2, 8}},    // 348.75 degrees
        {33, {33, 33, 33}},  // beyond the range: kept
    };
    // Eight directions counted from 0, so a quarter turn adds 2 and 7 wraps to 1. The value 8 is
    // outside the range and stays.
    const Mapped smoke[] = {{0, {4, 0, 2}}, {1, {3, 7, 3}}, {2, {2, 6, 4}}, {7, {5, 1, 1}}, {8, {8, 8, 8}}};
    // Four facings counted from 0, so a quarter turn adds 1 and 3 wraps to 0. The value 4 is
    // outside the range and stays.
    const Mapped gate[] = {{0, {2, 0, 1}}, {1, {1, 3, 2}}, {2, {0, 2, 3}}, {3, {3, 1, 0}}, {4, {4, 4, 4}}};
    for (std::size_t t = 0; t < turns.size(); ++t) {
        for (const Mapped& row : turret)
            EXPECT_EQ(turnedTurretDirection(static_cast<std::uint8_t>(row.value), turns[t]), row.under[t])
                << "turret " << row.value << " turn " << t;
        for (const Mapped& row : smoke)
            EXPECT_EQ(turnedSmokeDirection(static_cast<std::uint8_t>(row.value), turns[t]), row.under[t])
                << "smoke " << row.value << " turn " << t;
        for (const Mapped& row : gate)
            EXPECT_EQ(turnedGateFacing(static_cast<std::uint8_t>(row.value), turns[t]), row.under[t])
                << "gate " << row.value << " turn " << t;
    }
}

// Positions are relative to the block, so the turn needs the block's size from before the turn,
// here 3 x 2.
TEST(RegionTransform, PlacementsMoveAndTurnWithTheBlock) {
    const Placement turret = placed(PlacementKind::Turret, 1, 0, {2, 3, 1, 1, 0});
    const Placement gate = placed(PlacementKind::Gate, 0, 1, {0, 1, 2, 0, 0});
    const Placement smoke = placed(PlacementKind::Object, 2, 1, {0, 2, 1, 1, 0});
    const Placement mine = placed(PlacementKind::Object, 2, 0, {2, 5, 0, 0, 0});
    // A 3 x 2 block.
    EXPECT_EQ(turnedPlacement(turret, RegionTurn::FlipLeftRight, 3, 2),
              placed(PlacementKind::Turret, 1, 0, {2, 3, 1, 17, 0}));
    // The column goes from 0 to 3 - 1 - 0 = 2 and the facing from 0 to 2. The last value switches
    // with either flip, even when the facing stays as it is, but not with the quarter turn.
    EXPECT_EQ(turnedPlacement(gate, RegionTurn::FlipLeftRight, 3, 2),
              placed(PlacementKind::Gate, 2, 1, {0, 1, 2, 2, 1}));
    EXPECT_EQ(turnedPlacement(gate, RegionTurn::FlipTopBottom, 3, 2),
              placed(PlacementKind::Gate, 0, 0, {0, 1, 2, 0, 1}));
    EXPECT_EQ(turnedPlacement(gate, RegionTurn::QuarterClockwise, 3, 2),
              placed(PlacementKind::Gate, 0, 0, {0, 1, 2, 1, 0}));
    // Cell (2, 1) goes to column 2 - 1 - 1 = 0 and row 2. The direction is the second value here
    // and goes from 2 to 4.
    EXPECT_EQ(turnedPlacement(smoke, RegionTurn::QuarterClockwise, 3, 2),
              placed(PlacementKind::Object, 0, 2, {0, 4, 1, 1, 0}));
    EXPECT_EQ(turnedPlacement(mine, RegionTurn::FlipTopBottom, 3, 2),
              placed(PlacementKind::Object, 2, 1, {2, 5, 0, 0, 0}))
        << "a mine's style is no direction";
}

RegionBlock sampleBlock() {
    RegionBlock block;
    block.width = 5;
    block.height = 3;
    // The 15 values are all different, because 7 and 34 share no factor, and several are
    // directional. A misplaced or unturned cell therefore shows.
    for (int i = 0; i < block.width * block.height; ++i) block.cells += static_cast<char>((i * 7) % 34);
    block.placements = {
        placed(PlacementKind::Turret, 0, 0, {1, 2, 3, 7, 0}),
        placed(PlacementKind::Gate, 4, 2, {1, 0, 1, 3, 1}),
        placed(PlacementKind::Object, 2, 1, {0, 5, 2, 3, 0}),
        placed(PlacementKind::Teleport, 3, 0, {4, 1, 9, 0, 0}),
        placed(PlacementKind::StartingPlace, 1, 2, {2, 0, 0, 0, 0}),
    };
    return block;
}

TEST(RegionTransform, CellsLandWhereTheShapeTakesThem) {
    RegionBlock block;
    block.width = 3;
    block.height = 2;
    block.cells = {1, 2, 3, 4, 5, 6};  // 1 2 3 / 4 5 6
    Bytes scratch;
    RegionBlock turned = block;
    turnBlock(turned, RegionTurn::QuarterClockwise, scratch);
    EXPECT_EQ(turned.width, 2);
    EXPECT_EQ(turned.height, 3);
    // Each new row is an old column read from bottom to top: the first column, 1 over 4, becomes
    // the row 4 1.
    EXPECT_EQ(turned.cells, (Bytes{4, 1, 5, 2, 6, 3}));
    RegionBlock flipped = block;
    turnBlock(flipped, RegionTurn::FlipLeftRight, scratch);
    EXPECT_EQ(flipped.cells, (Bytes{3, 2, 1, 6, 5, 4}));
    flipped = block;
    turnBlock(flipped, RegionTurn::FlipTopBottom, scratch);
    EXPECT_EQ(flipped.cells, (Bytes{4, 5, 6, 1, 2, 3}));
}

TEST(RegionTransform, FourTurnsAndTwoFlipsGiveTheBlockBack) {
    const RegionBlock original = sampleBlock();
    Bytes scratch;
    for (const auto& [turn, times] :
         {std::pair{RegionTurn::QuarterClockwise, 4}, std::pair{RegionTurn::FlipLeftRight, 2},
          std::pair{RegionTurn::FlipTopBottom, 2}}) {
        RegionBlock block = original;
        for (int i = 0; i < times; ++i) {
            turnBlock(block, turn, scratch);
            // Before the last round the block must differ from the original, otherwise a turn that
            // does nothing would pass.
            if (i + 1 < times) {
                EXPECT_NE(block, original);
            }
        }
        EXPECT_EQ(block, original) << static_cast<int>(turn);
    }
    // Both flips are half a turn.
    RegionBlock flipped = original;
    turnBlock(flipped, RegionTurn::FlipLeftRight, scratch);
    turnBlock(flipped, RegionTurn::FlipTopBottom, scratch);
    RegionBlock halfTurned = original;
    turnBlock(halfTurned, RegionTurn::QuarterClockwise, scratch);
    turnBlock(halfTurned, RegionTurn::QuarterClockwise, scratch);
    EXPECT_EQ(flipped, halfTurned);
}

// Blocks wider and taller than the squares the turn moves at once, with ragged edges, and cells of every
// byte value, palette indices and beyond: each cell lands where the shape takes it, holding its turned
// index.
TEST(RegionTransform, BigBlocksTurnCellByCell) {
    for (const auto& [width, height] :
         {std::pair{70, 45}, std::pair{16, 33}, std::pair{129, 17}, std::pair{256, 384}, std::pair{260, 300}}) {
        RegionBlock block;
        block.width = width;
        block.height = height;
        // Values above 127 may be negative as char, which is why the comparison below casts both
        // sides to std::uint8_t.
        for (int i = 0; i < width * height; ++i) block.cells += static_cast<char>((i * 7 + i / 5) % 256);
        Bytes scratch;
        for (const RegionTurn turn : turns) {
            RegionBlock turned = block;
            turnBlock(turned, turn, scratch);
            const bool quarter = turn == RegionTurn::QuarterClockwise;
            ASSERT_EQ(turned.width, quarter ? height : width);
            ASSERT_EQ(turned.height, quarter ? width : height);
            // Walks the cells of the untouched block and works out where each one lands in the
            // turned one.
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    int column = x;
                    int row = y;
                    if (turn == RegionTurn::FlipLeftRight) column = width - 1 - x;
                    if (turn == RegionTurn::FlipTopBottom) row = height - 1 - y;
                    if (quarter) {
                        // For a 70 x 45 block, cell (0, 0) goes to column 44 of row 0, and cell
                        // (69, 0) to column 44 of row 69.
                        column = height - 1 - y;
                        row = x;
                    }
                    const auto cell = static_cast<std::uint8_t>(block.cells[static_cast<std::size_t>(y * width + x)]);
                    // The row length here is the turned block's own width, which a quarter turn
                    // swaps with the height.
                    const auto landed =
                        static_cast<std::uint8_t>(turned.cells[static_cast<std::size_t>(row * turned.width + column)]);
                    ASSERT_EQ(landed, turnedAttribute(cell, turn))
                        << width << " x " << height << " turn " << static_cast<int>(turn) << " cell " << x << ", " << y;
                }
            }
        }
    }
}

}  // namespace
}  // namespace zam
