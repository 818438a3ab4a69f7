/*
 * Checks how the object palette turns a tool and a map cell into a placement, how a press finds a
 * placement, and where markers, sprites and previews land on screen. The palette tests fill a
 * plain vector of placements and add to it through addFromPalette, or build one with
 * placementFromPalette. The geometry tests pass a view or a zoom with hand-worked numbers, so no
 * editor state is needed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "objects/object-palette.hpp"
#include "objects/placement-geometry.hpp"

namespace zam {
namespace {

// Slots 0 and 2 both get the number because a new teleport targets itself: slot 0 is its own
// number, slot 2 its target.
Placement teleportNumbered(std::uint8_t number) {
    return Placement{0, 0, static_cast<std::uint8_t>(PlacementKind::Teleport), {number, 0, number, 0, 0}};
}

// Tools 2 to 6 share the kind Object and differ only in slot 0, which runs from 0 to 4, so
// comparing kinds alone would not tell them apart.
TEST(ObjectPalette, EachRowAddsItsKindAndObjectType) {
    struct Case {
        std::size_t tool;
        PlacementKind kind;
        std::array<std::uint8_t, 5> values;
    };
    for (const Case& c : {
             Case{0, PlacementKind::Turret, {0, 0, 0, 0, 0}},
             Case{1, PlacementKind::Gate, {0, 0, 0, 0, 0}},
             Case{2, PlacementKind::Object, {0, 0, 0, 0, 0}},
             Case{3, PlacementKind::Object, {1, 0, 0, 0, 0}},
             Case{4, PlacementKind::Object, {2, 0, 0, 0, 0}},
             Case{5, PlacementKind::Object, {3, 0, 0, 0, 0}},
             Case{6, PlacementKind::Object, {4, 0, 0, 0, 0}},
             Case{7, PlacementKind::StartingPlace, {0, 0, 0, 0, 0}},
             Case{8, PlacementKind::Teleport, {0, 0, 0, 0, 0}},
         }) {
        // Three placements are already there, so the returned index must be 3, the place of the
        // appended one.
        std::vector<Placement> placements(3);
        ASSERT_EQ(addFromPalette(placements, c.tool, MapCell{12, 34}), 3u) << c.tool;
        EXPECT_EQ(placements.back(), (Placement{12, 34, static_cast<std::uint8_t>(c.kind), c.values})) << c.tool;
    }
    std::vector<Placement> placements;
    // Tool 8 is the last row, so 9 is the first index that must throw.
    EXPECT_THROW(addFromPalette(placements, 9, MapCell{0, 0}), std::out_of_range);
}

TEST(ObjectPalette, ANewTeleportTakesTheLowestFreeNumberAndTargetsItself) {
    struct Case {
        std::vector<std::uint8_t> taken;
        std::uint8_t number;
    };
    // All 64 numbers from 0 to 63, highest first, so the search cannot rely on the order of the
    // placements.
    std::vector<std::uint8_t> all(64);
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint8_t>(63 - i);
    // With 0, 1 and 3 taken the gap at 2 is used, not 4. A number outside the range, such as 200,
    // takes no place, and when all 64 are taken the result falls back to 0.
    for (const Case& c : {Case{{}, 0}, Case{{0, 1, 3}, 2}, Case{{1, 2}, 0}, Case{{0, 200}, 1}, Case{all, 0}}) {
        std::vector<Placement> placements;
        for (const std::uint8_t number : c.taken) placements.push_back(teleportNumbered(number));
        // Other kinds' slot 0 is no teleport number.
        placements.push_back(Placement{0, 0, static_cast<std::uint8_t>(PlacementKind::Turret), {2, 0, 0, 0, 0}});
        const Placement added = placementFromPalette(8, MapCell{1, 2}, placements);
        EXPECT_EQ(added.values[0], c.number) << c.taken.size();
        EXPECT_EQ(added.values[2], c.number) << c.taken.size();
    }
}

// Starts one short of the limit: the first add lands at index 1023 and fills the list, the second
// returns nullopt. The last placement must still be the one at cell 1, 1, which shows that the
// refused add neither appended nor overwrote.
TEST(ObjectPalette, TheLimitOf1024PlacementsAddsNothing) {
    std::vector<Placement> placements(maxPlacements - 1);
    EXPECT_FALSE(placementLimitReached(placements));
    EXPECT_EQ(addFromPalette(placements, 0, MapCell{1, 1}), maxPlacements - 1);
    EXPECT_TRUE(placementLimitReached(placements));
    EXPECT_EQ(addFromPalette(placements, 0, MapCell{2, 2}), std::nullopt);
    EXPECT_EQ(placements.size(), maxPlacements);
    EXPECT_EQ(placements.back(), (Placement{1, 1, 0, {}}));
}

// Each offset is in screen pixels from the drawn point of cell 10, 20, so the pan of the view
// cancels out and only the zoom changes the outcome. Index 2 is expected instead of 0 because the
// later placement lies on top.
TEST(PlacementHitTest, ThePointsNeighbourhoodGrowsWithTheZoomAndTheLastPlacementWins) {
    const std::vector<Placement> placements{
        Placement{10, 20, 0, {}}, Placement{30, 20, 1, {}},
        Placement{10, 20, 4, {}},  // same cell as the first, drawn later
    };
    struct Case {
        float zoom;
        float dx;
        float dy;
        std::optional<std::size_t> hit;
    };
    // The neighbourhood is a square: 7, 7 hits although it is about 9.9 pixels away, while 8 along
    // one axis misses. At zoom 3 it reaches 12 pixels inclusive and 12.5 is outside.
    for (const Case& c : {
             Case{1.0f, 0.0f, 0.0f, 2},
             Case{1.0f, 7.0f, 7.0f, 2},
             Case{1.0f, -7.0f, -7.0f, 2},
             Case{1.0f, 8.0f, 0.0f, std::nullopt},
             Case{1.0f, 0.0f, -8.0f, std::nullopt},
             Case{1.0f, 20.0f, 0.0f, 1},
             Case{0.5f, 10.0f, 0.0f, 1},  // at zoom 0.5 the second placement is 10 pixels away
             Case{3.0f, 12.0f, -12.0f, 2},
             Case{3.0f, 12.5f, 0.0f, std::nullopt},
         }) {
        const ViewTransform view{c.zoom, 4.0f, -3.0f};
        const ScreenPoint point = mapToScreen(view, 10, 20);
        EXPECT_EQ(hitTestPlacement(placements, view, point.x + c.dx, point.y + c.dy), c.hit)
            << c.zoom << " " << c.dx << "," << c.dy;
    }
    EXPECT_EQ(hitTestPlacement({}, ViewTransform{}, 320.0f, 60.0f), std::nullopt);
}

TEST(PlacementGeometry, MarkersSpritesAndPreviews) {
    // The marker is centred on the point but does not shrink in step with the zoom: it is 12
    // pixels wide at zoom 4 and still 4 at zoom 1.
    EXPECT_EQ(markerRect({100.0f, 50.0f}, 1.0f), (ScreenRect{98.0f, 48.0f, 4.0f, 4.0f}));
    EXPECT_EQ(markerRect({100.0f, 50.0f}, 4.0f), (ScreenRect{94.0f, 44.0f, 12.0f, 12.0f}));
    EXPECT_EQ(spriteRect({100.0f, 50.0f}, 2.0f, 32.0f, 16.0f), (ScreenRect{68.0f, 34.0f, 64.0f, 32.0f}));

    // The box's centre is 35, 91, and a margin of 3 on each side leaves 36 x 34 for the picture.
    const ScreenRect box{14.0f, 71.0f, 42.0f, 40.0f};
    // A 32 x 32 turret fits the box's 34 pixels of height.
    EXPECT_EQ(previewRect(box, 32.0f, 32.0f, false), (ScreenRect{18.0f, 74.0f, 34.0f, 34.0f}));
    // A 72 x 18 gate fits the width of 36; turned a quarter it fits the height of 34 with its width.
    EXPECT_EQ(previewRect(box, 72.0f, 18.0f, false), (ScreenRect{17.0f, 86.5f, 36.0f, 9.0f}));
    // The returned rectangle is the unturned one, to be rotated about its centre. The width of 68
    // is scaled by 34 / 68 to fit the height; without the turn it would have become 36.
    const ScreenRect turned = previewRect(box, 68.0f, 17.0f, true);
    EXPECT_FLOAT_EQ(turned.width, 34.0f);
    EXPECT_FLOAT_EQ(turned.height, 8.5f);
    EXPECT_FLOAT_EQ(turned.x + turned.width / 2.0f, 35.0f);
    EXPECT_FLOAT_EQ(turned.y + turned.height / 2.0f, 91.0f);
    // A sprite without a size must give an empty rectangle, not the NaN that dividing by its width
    // could bring.
    EXPECT_EQ(previewRect(box, 0.0f, 0.0f, false).width, 0.0f);
}

TEST(PlacementGeometry, BoundsHoldTheSpriteInEveryTurnAndTheMarker) {
    // The bounds are a square on the longer side: 64 x 2 = 128, so a quarter turn of the 64 x 12
    // sprite stays inside.
    EXPECT_EQ(placementBounds({100.0f, 50.0f}, 2.0f, 64.0f, 12.0f), (ScreenRect{36.0f, -14.0f, 128.0f, 128.0f}));
    // The sprite would be only 1.6 pixels here, so the marker's 4 pixels decide.
    EXPECT_EQ(placementBounds({100.0f, 50.0f}, 0.05f, 32.0f, 32.0f), (ScreenRect{98.0f, 48.0f, 4.0f, 4.0f}));
    EXPECT_EQ(placementBounds({100.0f, 50.0f}, 4.0f, 0.0f, 0.0f), (ScreenRect{94.0f, 44.0f, 12.0f, 12.0f}));

    // The right edge is 310 + 970 = 1280 and the bottom 52 + 720 = 772. Rectangles that merely
    // share an edge do not overlap; half a pixel beyond it is enough.
    const ScreenRect canvas{310.0f, 52.0f, 970.0f, 720.0f};
    struct Case {
        ScreenRect rect;
        bool overlapping;
    };
    const Case cases[] = {
        {{300.0f, 100.0f, 10.0f, 10.0f}, false},  // touching the left edge only
        {{300.0f, 100.0f, 10.5f, 10.0f}, true},  {{1280.0f, 100.0f, 5.0f, 5.0f}, false},
        {{400.0f, 40.0f, 5.0f, 12.5f}, true},    {{400.0f, 772.0f, 5.0f, 5.0f}, false},
        {{0.0f, 0.0f, 2000.0f, 2000.0f}, true},  // holding the whole canvas
    };
    for (const Case& c : cases) EXPECT_EQ(overlaps(c.rect, canvas), c.overlapping) << c.rect.x << ", " << c.rect.y;
}

}  // namespace
}  // namespace zam
