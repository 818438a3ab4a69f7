/*
 * Checks how the five stored bytes of a placement become labelled rows that can be shown and
 * stepped. The first test tables label, maximum and text for the slots of each kind. The next two
 * rest on the same maxima: a slot after the first is shown only if its maximum is over 0, and a
 * step ends inside it. The last two change a value in a list of placements, where one change can
 * reach other entries.
 */
#include <gtest/gtest.h>

#include <vector>

#include "objects/placement-properties.hpp"

namespace zam {
namespace {

// The kind byte as a placement stores it. Other numbers can stand there too: the tests use 5, 7, 9
// and 255 for kinds that have no rows of their own.
constexpr std::uint8_t turret = 0;
constexpr std::uint8_t gate = 1;
constexpr std::uint8_t object = 2;
constexpr std::uint8_t start = 3;
constexpr std::uint8_t teleport = 4;

// The position is the same for every placement, so a difference in a result can come only from the
// kind and the five values.
Placement placement(std::uint8_t kind, std::array<std::uint8_t, 5> values) { return Placement{5, 6, kind, values}; }

// Every kind's five rows: label, maximum, and the text of the value in the placement. Values beyond the
// maxima are those a file may hold; they show as tabled and are never clamped.
TEST(PlacementProperties, LabelsMaximaAndTextsOfEveryKind) {
    // One slot's expected answers. A Row left as {} has an empty label, which the loop takes as a
    // slot this case does not check, so a label must be given whenever the other two fields are.
    struct Row {
        std::string_view label;
        // The highest value the slot can be stepped to, not the highest it may hold. 0 means that
        // the slot cannot be changed.
        int maximum;
        // Many values are stored one below what is shown: team 0 reads "Team 1" and armor 14 reads
        // "15". Armor 15 breaks the row and reads "Indestructible", while 16 goes on as "17".
        std::string text;
    };
    struct Case {
        Placement placement;
        std::array<Row, 5> rows;
    };
    // Values past the maximum fall in two groups. Where the texts are a fixed set, the last one
    // stands for all that is higher: turret style 200 reads "Laser" and team 7 "Team 4". Where the
    // text is computed it runs on: profile 9 reads "Profile 10". A turret's direction 0 is
    // "Random" and n is (n - 1) x 11.25 degrees with the fraction cut, so 2 gives 11 and 255 gives
    // 2857. An object's direction has no random value and goes by 45, so 9 gives 405.
    const std::vector<Case> cases{
        {placement(turret, {0, 0, 0, 0, 0}),
         {{{"Style", 6, "Basic"},
           {"Armor", 15, "1"},
           {"Team", 3, "Team 1"},
           {"Direction", 32, "Random"},
           {"Unused", 0, "0"}}}},
        {placement(turret, {6, 14, 3, 1, 9}),
         {{{"Style", 6, "Laser"},
           {"Armor", 15, "15"},
           {"Team", 3, "Team 4"},
           {"Direction", 32, "0 degrees"},
           {"Unused", 0, "9"}}}},
        {placement(turret, {1, 15, 1, 2, 0}),
         {{{"Style", 6, "Heavy shot"},
           {"Armor", 15, "Indestructible"},
           {"Team", 3, "Team 2"},
           {"Direction", 32, "11 degrees"},
           {"Unused", 0, "0"}}}},
        {placement(turret, {200, 16, 7, 32, 0}),
         {{{"Style", 6, "Laser"},
           {"Armor", 15, "17"},
           {"Team", 3, "Team 4"},
           {"Direction", 32, "348 degrees"},
           {"Unused", 0, "0"}}}},
        {placement(turret, {2, 255, 2, 255, 0}),
         {{{"Style", 6, "Guided missile"},
           {"Armor", 15, "256"},
           {"Team", 3, "Team 3"},
           {"Direction", 32, "2857 degrees"},
           {"Unused", 0, "0"}}}},
        {placement(turret, {3, 0, 0, 17, 0}),
         {{{"Style", 6, "Slow homing"},
           {"Armor", 15, "1"},
           {"Team", 3, "Team 1"},
           {"Direction", 32, "180 degrees"},
           {"Unused", 0, "0"}}}},
        {placement(turret, {4, 0, 0, 0, 0}), {{{"Style", 6, "Spread shot"}, {}, {}, {}, {}}}},
        {placement(turret, {5, 0, 0, 0, 0}), {{{"Style", 6, "Rapid fire"}, {}, {}, {}, {}}}},
        {placement(gate, {0, 0, 0, 0, 0}),
         {{{"Motion profile", 4, "Profile 1"},
           {"Linked pair", 1, "No"},
           {"Team", 3, "Team 1"},
           {"Facing", 3, "Right"},
           {"Mirrored", 1, "No (graphic 58)"}}}},
        {placement(gate, {4, 1, 2, 1, 1}),
         {{{"Motion profile", 4, "Profile 5"},
           {"Linked pair", 1, "Yes"},
           {"Team", 3, "Team 3"},
           {"Facing", 3, "Down"},
           {"Mirrored", 1, "Yes (graphic 59)"}}}},
        {placement(gate, {9, 7, 0, 2, 2}),
         {{{"Motion profile", 4, "Profile 10"},
           {"Linked pair", 1, "Yes"},
           {"Team", 3, "Team 1"},
           {"Facing", 3, "Left"},
           {"Mirrored", 1, "Yes (graphic 59)"}}}},
        {placement(gate, {0, 0, 0, 3, 0}), {{{}, {}, {}, {"Facing", 3, "Up"}, {}}}},
        {placement(gate, {0, 0, 0, 8, 0}), {{{}, {}, {}, {"Facing", 3, "Up"}, {}}}},
        {placement(object, {0, 0, 0, 0, 0}),
         {{{"Object type", 4, "Smoke generator"},
           {"Direction", 7, "0 degrees"},
           {"Size", 3, "Huge"},
           {"Density", 3, "Sparse"},
           {"Unused", 0, "0"}}}},
        {placement(object, {0, 7, 1, 1, 0}),
         {{{"Object type", 4, "Smoke generator"},
           {"Direction", 7, "315 degrees"},
           {"Size", 3, "Large"},
           {"Density", 3, "Normal"},
           {"Unused", 0, "0"}}}},
        {placement(object, {0, 9, 2, 2, 0}),
         {{{"Object type", 4, "Smoke generator"},
           {"Direction", 7, "405 degrees"},
           {"Size", 3, "Medium"},
           {"Density", 3, "Dense"},
           {"Unused", 0, "0"}}}},
        {placement(object, {0, 0, 5, 9, 0}), {{{}, {}, {"Size", 3, "Small"}, {"Density", 3, "Very dense"}, {}}}},
        {placement(object, {0, 0, 3, 3, 0}), {{{}, {}, {"Size", 3, "Small"}, {"Density", 3, "Very dense"}, {}}}},
        {placement(object, {1, 200, 3, 4, 5}),
         {{{"Object type", 4, "Flame generator"},
           {"Setting", 0, "200"},
           {"Unused", 0, "3"},
           {"Unused", 0, "4"},
           {"Unused", 0, "5"}}}},
        {placement(object, {2, 0, 0, 0, 0}),
         {{{"Object type", 4, "Mine"},
           {"Setting", 7, "Style 1"},
           {"Unused", 0, "0"},
           {"Unused", 0, "0"},
           {"Unused", 0, "0"}}}},
        {placement(object, {2, 12, 0, 0, 0}), {{{}, {"Setting", 7, "Style 13"}, {}, {}, {}}}},
        {placement(object, {3, 2, 0, 0, 0}),
         {{{"Object type", 4, "Base building"},
           {"Setting", 3, "Team 3"},
           {"Unused", 0, "0"},
           {"Unused", 0, "0"},
           {"Unused", 0, "0"}}}},
        {placement(object, {3, 6, 0, 0, 0}), {{{}, {"Setting", 3, "Team 4"}, {}, {}, {}}}},
        {placement(object, {4, 17, 0, 0, 0}),
         {{{"Object type", 4, "Water creator"},
           {"Setting", 0, "17"},
           {"Unused", 0, "0"},
           {"Unused", 0, "0"},
           {"Unused", 0, "0"}}}},
        {placement(object, {9, 3, 1, 2, 0}),
         {{{"Object type", 4, "Water creator"},
           {"Setting", 0, "3"},
           {"Unused", 0, "1"},
           {"Unused", 0, "2"},
           {"Unused", 0, "0"}}}},
        {placement(start, {2, 1, 0, 0, 0}),
         {{{"Team", 3, "Team 3"}, {"Unused", 0, "1"}, {"Unused", 0, "0"}, {"Unused", 0, "0"}, {"Unused", 0, "0"}}}},
        {placement(start, {4, 0, 0, 0, 0}), {{{"Team", 3, "Team 4"}, {}, {}, {}, {}}}},
        {placement(teleport, {2, 1, 4, 0, 0}),
         {{{"Number", 63, "Teleport 3"},
           {"Team", 3, "Team 2"},
           {"Target", 63, "Teleport 5"},
           {"Unused", 0, "0"},
           {"Unused", 0, "0"}}}},
        {placement(teleport, {63, 3, 99, 0, 0}),
         {{{"Number", 63, "Teleport 64"},
           {"Team", 3, "Team 4"},
           {"Target", 63, "Teleport 100"},
           {"Unused", 0, "0"},
           {"Unused", 0, "0"}}}},
        {placement(5, {42, 1, 2, 3, 4}),
         {{{"Unknown", 0, "42"}, {"Unused", 0, "1"}, {"Unused", 0, "2"}, {"Unused", 0, "3"}, {"Unused", 0, "4"}}}},
        {placement(255, {7, 0, 0, 0, 0}), {{{"Unknown", 0, "7"}, {}, {}, {}, {}}}},
    };
    for (const Case& c : cases) {
        for (int slot = 0; slot < propertySlotCount; ++slot) {
            const Row& row = c.rows[static_cast<std::size_t>(slot)];
            if (row.label.empty()) continue;  // covered by another case
            // The kind and the values are bytes, which a stream would print as characters; int
            // makes them readable numbers.
            SCOPED_TRACE(testing::Message() << "kind " << int{c.placement.kind} << " slot " << slot << " values "
                                            << int{c.placement.values[0]} << "," << int{c.placement.values[1]} << ","
                                            << int{c.placement.values[2]} << "," << int{c.placement.values[3]});
            // The functions need the whole placement, because an object's slot 1 depends on its
            // slot 0: the maximum there is 7 for a mine, 3 for a base building and 0 for a flame
            // generator.
            EXPECT_EQ(propertyLabel(c.placement, slot), row.label);
            EXPECT_EQ(propertyMaximum(c.placement, slot), row.maximum);
            EXPECT_EQ(propertyText(c.placement, slot), row.text);
        }
    }
}

// Slot 0 is shown even when nothing can be changed there, as for an unknown kind. The other slots
// follow their maximum: a mine shows slot 1 with its maximum of 7, while a flame generator has 0
// there and shows one row.
TEST(PlacementProperties, ShownRowsAreSlotZeroAndTheChangeableOnes) {
    struct Case {
        Placement placement;
        std::vector<int> shown;
        std::string firstRow;
    };
    for (const Case& c : {
             Case{placement(turret, {0, 0, 0, 0, 0}), {0, 1, 2, 3}, "1 Style: Basic"},
             Case{placement(gate, {0, 0, 0, 0, 0}), {0, 1, 2, 3, 4}, "1 Motion profile: Profile 1"},
             Case{placement(object, {0, 0, 0, 0, 0}), {0, 1, 2, 3}, "1 Object type: Smoke generator"},
             Case{placement(object, {1, 0, 0, 0, 0}), {0}, "1 Object type: Flame generator"},
             Case{placement(object, {2, 0, 0, 0, 0}), {0, 1}, "1 Object type: Mine"},
             Case{placement(start, {1, 0, 0, 0, 0}), {0}, "1 Team: Team 2"},
             Case{placement(teleport, {0, 0, 0, 0, 0}), {0, 1, 2}, "1 Number: Teleport 1"},
             Case{placement(9, {3, 0, 0, 0, 0}), {0}, "1 Unknown: 3"},
         }) {
        EXPECT_EQ(shownPropertySlots(c.placement), c.shown) << c.firstRow;
        EXPECT_EQ(propertyRowText(c.placement, 0), c.firstRow);
    }
    // The number in front is the slot plus one, so slot 3 is row 4. Direction 32 is 31 x 11.25 =
    // 348.75 degrees, cut to 348.
    EXPECT_EQ(propertyRowText(placement(turret, {0, 0, 0, 32, 0}), 3), "4 Direction: 348 degrees");
}

// The sum of value and delta is brought into 0 to the maximum, and a step that would change
// nothing gives no value. From armor 20 both 21 and 19 lie above 15, so either direction lands on
// 15. A flame generator's setting of 3 gives no value rather than 0: a maximum of 0 refuses the
// step.
TEST(PlacementProperties, SteppingStaysWithinTheMaximum) {
    struct Case {
        Placement placement;
        int slot;
        int delta;
        std::optional<std::uint8_t> stepped;
    };
    for (const Case& c : {
             Case{placement(turret, {0, 14, 0, 0, 0}), 1, +1, 15},
             Case{placement(turret, {0, 15, 0, 0, 0}), 1, +1, std::nullopt},  // stays Indestructible
             Case{placement(turret, {0, 0, 0, 0, 0}), 1, -1, std::nullopt},
             Case{placement(turret, {0, 0, 0, 5, 0}), 3, -1, 4},
             Case{placement(turret, {0, 0, 0, 0, 0}), 4, +1, std::nullopt},  // hidden slot: nothing
             Case{placement(turret, {0, 20, 0, 0, 0}), 1, +1, 15},           // beyond the maximum from a file
             Case{placement(turret, {0, 20, 0, 0, 0}), 1, -1, 15},
             Case{placement(object, {1, 3, 0, 0, 0}), 1, +1, std::nullopt},  // a flame generator's setting
             Case{placement(object, {3, 0, 0, 0, 0}), 0, +1, 4},
             Case{placement(object, {4, 0, 0, 0, 0}), 0, +1, std::nullopt},
             Case{placement(teleport, {63, 0, 0, 0, 0}), 0, +1, std::nullopt},
             Case{placement(teleport, {0, 0, 62, 0, 0}), 2, +1, 63},
             Case{placement(7, {0, 0, 0, 0, 0}), 0, +1, std::nullopt},  // unknown kinds are not edited
         }) {
        EXPECT_EQ(steppedPropertyValue(c.placement, c.slot, c.delta), c.stepped)
            << "kind " << int{c.placement.kind} << " slot " << c.slot << " delta " << c.delta;
    }
}

// The same byte is read anew under the new type: 7 was the smoke generator's direction, 315
// degrees, and is the flame generator's plain setting "7" afterwards.
TEST(PlacementProperties, ChangingTheObjectTypeKeepsTheOtherSlots) {
    std::vector<Placement> placements{placement(object, {0, 7, 3, 3, 0})};
    // The arguments after the list are the placement's index, the slot and the new value.
    setPropertyValue(placements, 0, 0, 1);
    EXPECT_EQ(placements[0].values, (std::array<std::uint8_t, 5>{1, 7, 3, 3, 0}));
    EXPECT_EQ(propertyText(placements[0], 1), "7");
    EXPECT_EQ(steppedPropertyValue(placements[0], 1, -1), std::nullopt);
}

// Numbers and targets are compared as stored, one below what is shown: when 2 becomes 3, each
// teleport whose target was 2 gets 3, the renumbered one included. The target of 5 does not match
// and stays.
TEST(PlacementProperties, RenumberingATeleportRetargetsThoseThatLedToIt) {
    std::vector<Placement> placements{
        placement(teleport, {2, 0, 2, 0, 0}),  // renumbered, targets itself
        placement(teleport, {7, 0, 2, 0, 0}),  // led to the old number
        placement(teleport, {5, 0, 5, 0, 0}),
        placement(turret, {0, 0, 2, 0, 0}),  // a turret's slot 2 is its team, not a target
    };
    setPropertyValue(placements, 0, 0, 3);
    EXPECT_EQ(placements[0].values[0], 3);
    EXPECT_EQ(placements[0].values[2], 3);
    EXPECT_EQ(placements[1].values[2], 3);
    EXPECT_EQ(placements[2].values[2], 5);
    EXPECT_EQ(placements[3].values[2], 2);

    setPropertyValue(placements, 1, 1, 2);  // a team change retargets nothing
    EXPECT_EQ(placements[0].values[2], 3);
    EXPECT_EQ(placements[1].values[1], 2);
}

}  // namespace
}  // namespace zam
