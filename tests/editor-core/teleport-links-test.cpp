/*
 * Exercises the functions that number, pair and retarget teleports and toggle a gate's link, on
 * plain lists of placements without an editor core. A placement's kind decides what its value
 * slots mean, so several cases put a gate or turret with a matching number beside the teleports
 * and expect it to be passed over. Pairing takes positions in the list, while targets hold
 * teleport numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "objects/teleport-links.hpp"

namespace zam {
namespace {

constexpr auto teleportKind = static_cast<std::uint8_t>(PlacementKind::Teleport);
constexpr auto gateKind = static_cast<std::uint8_t>(PlacementKind::Gate);
constexpr auto turretKind = static_cast<std::uint8_t>(PlacementKind::Turret);

// Slot 0 holds the teleport's own number and slot 2 the number of the one it leads to. The
// position stays 0, 0 because these tests do not depend on it.
Placement teleport(std::uint8_t number, std::uint8_t target) {
    return Placement{0, 0, teleportKind, {number, 0, target, 0, 0}};
}

TEST(TeleportLinks, LowestFreeNumber) {
    struct Case {
        std::vector<Placement> placements;
        std::optional<std::uint8_t> lowest;
    };
    std::vector<Placement> full;
    for (int number = 0; number < 64; ++number) full.push_back(teleport(static_cast<std::uint8_t>(number), 0));
    std::vector<Placement> fullButOne = full;
    // Only the kind changes and slot 0 still holds 37, yet 37 counts as free again, because a
    // turret's first slot is no teleport number.
    fullButOne[37].kind = turretKind;
    // Numbers run from 0 to 63, so 64 and 255 take none of them. A number used twice leaves the
    // lower gap open, and with all 64 in use the result is empty.
    for (const Case& c : {
             Case{{}, 0},
             Case{{teleport(0, 0), teleport(1, 0), teleport(3, 0)}, 2},
             Case{{teleport(1, 0), teleport(1, 0)}, 0},
             Case{{teleport(0, 5), Placement{0, 0, turretKind, {1, 0, 0, 0, 0}}}, 1},
             Case{{teleport(0, 0), teleport(64, 0), teleport(255, 0)}, 1},
             Case{full, std::nullopt},
             Case{fullButOne, 37},
         }) {
        EXPECT_EQ(lowestFreeTeleportNumber(c.placements), c.lowest) << c.placements.size();
    }
}

TEST(TeleportLinks, APairLetsEachTeleportTargetTheOther) {
    // Teleport 1 (number 0) and teleport 5 (number 4).
    std::vector<Placement> placements{teleport(0, 0), Placement{0, 0, gateKind, {}}, teleport(4, 4)};
    // The pair is checked before it is made, and a failed check ends the test before the list is
    // changed.
    ASSERT_TRUE(pairsTeleports(placements, 0, 2));
    // The arguments are positions 0 and 2, while the targets written are numbers 4 and 0. The gate
    // in between keeps the two from coinciding.
    pairTeleports(placements, 0, 2);
    EXPECT_EQ(placements[0], teleport(0, 4));
    EXPECT_EQ(placements[2], teleport(4, 0));
    EXPECT_EQ(placements[1], (Placement{0, 0, gateKind, {}}));
}

TEST(TeleportLinks, OnlyTwoDifferentTeleportsStillInTheListPair) {
    const std::vector<Placement> placements{teleport(0, 0), teleport(1, 1), Placement{0, 0, gateKind, {}}};
    struct Case {
        std::size_t source;
        std::size_t target;
        bool pairs;
    };
    // Either order of the two teleports pairs. The list has three entries, so 3 is the first
    // position past its end and must be refused like 5.
    for (const Case& c : {Case{0, 1, true}, Case{1, 0, true}, Case{0, 0, false}, Case{0, 2, false}, Case{2, 0, false},
                          Case{5, 1, false}, Case{0, 3, false}}) {
        EXPECT_EQ(pairsTeleports(placements, c.source, c.target), c.pairs) << c.source << " -> " << c.target;
    }
}

TEST(TeleportLinks, RetargetingFollowsARenumberedTeleport) {
    // A is renumbered from 2 to 3; B targets 2, C targets 5, a gate's slot 2 is its team.
    std::vector<Placement> placements{teleport(3, 2), teleport(7, 2), teleport(8, 5),
                                      Placement{0, 0, gateKind, {0, 0, 2, 0, 0}}};
    // Called once the teleport already carries its new number 3. Its own target of 2 pointed at
    // itself, so it has to follow too, or the teleport would lead to a number that is gone.
    retargetTeleports(placements, 2, 3);
    EXPECT_EQ(placements[0], teleport(3, 3));
    EXPECT_EQ(placements[1], teleport(7, 3));
    EXPECT_EQ(placements[2], teleport(8, 5));
    EXPECT_EQ(placements[3].values[2], 2);
}

TEST(TeleportLinks, TheGateLinkToggles) {
    struct Case {
        std::uint8_t before;
        std::uint8_t after;
    };
    // Any link other than 0 counts as set, so 5 goes to 0 and not to another non-zero value. The
    // return value tells the new state.
    for (const Case& c : {Case{0, 1}, Case{1, 0}, Case{5, 0}}) {
        Placement gate{3, 4, gateKind, {2, c.before, 1, 3, 1}};
        EXPECT_EQ(toggleGateLink(gate), c.after == 1) << int{c.before};
        EXPECT_EQ(gate, (Placement{3, 4, gateKind, {2, c.after, 1, 3, 1}}));
    }
}

}  // namespace
}  // namespace zam
