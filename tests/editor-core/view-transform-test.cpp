/*
 * Checks the arithmetic that ties map cells to screen points, and the functions that change a
 * view: fitting, wheel zoom and panning. A screen coordinate is the canvas origin (310, 52) plus
 * the pan plus the cell index times the zoom. screenToMap reverses this and refuses points off the
 * level or under the status band.
 */
#include <gtest/gtest.h>

#include "canvas/view-transform.hpp"

namespace zam {
namespace {

TEST(ViewTransform, MapAndScreenRoundTripAtSeveralViews) {
    for (const ViewTransform view : {ViewTransform{1.0f, 0.0f, 0.0f}, ViewTransform{2.5f, 12.0f, -40.0f},
                                     ViewTransform{0.25f, -300.0f, 7.0f}, ViewTransform{32.0f, 3.5f, 9.25f}}) {
        for (const MapCell cell : {MapCell{0, 0}, MapCell{7, 3}, MapCell{199, 99}}) {
            const ScreenPoint corner = mapToScreen(view, cell.column, cell.row);
            // The corner itself and a point a quarter cell inside both belong to the cell.
            EXPECT_EQ(screenToMap(view, corner.x, corner.y, 1e6f, 200, 100), cell) << view.zoom;
            EXPECT_EQ(screenToMap(view, corner.x + view.zoom / 4, corner.y + view.zoom / 4, 1e6f, 200, 100), cell);
        }
    }
}

TEST(ViewTransform, MapToScreenGivesTheCellCorner) {
    const ViewTransform view{2.0f, 12.0f, 20.0f};
    // Across, 310 + 12 + 3 * 2 = 328; down, 52 + 20 + 4 * 2 = 80. The pan is in screen pixels and
    // is not multiplied by the zoom.
    EXPECT_EQ(mapToScreen(view, 3, 4), (ScreenPoint{310.0f + 12.0f + 6.0f, 52.0f + 20.0f + 8.0f}));
    EXPECT_EQ(levelRect(view, 100, 50), (ScreenRect{322.0f, 72.0f, 200.0f, 100.0f}));
}

TEST(ViewTransform, ScreenToMapRejectsTheStatusBandAndPointsOffTheLevel) {
    const ViewTransform view{1.0f, 0.0f, 0.0f};
    // Level 1000 x 1000 reaches under the status band of a 600 pixel output.
    EXPECT_TRUE(screenToMap(view, 400.0f, 571.9f, 600.0f, 1000, 1000));
    // The band takes the lowest 28 pixels, so 600 - 28 = 572 is the first y refused.
    EXPECT_FALSE(screenToMap(view, 400.0f, 572.0f, 600.0f, 1000, 1000));
    EXPECT_FALSE(screenToMap(view, 309.9f, 100.0f, 600.0f, 1000, 1000));  // left of the level
    EXPECT_FALSE(screenToMap(view, 400.0f, 51.9f, 600.0f, 1000, 1000));   // above the level
    EXPECT_FALSE(screenToMap(view, 310.0f + 10.0f, 60.0f, 600.0f, 10, 10));
    EXPECT_FALSE(screenToMap(view, 315.0f, 52.0f + 10.0f, 600.0f, 10, 10));
    // The output is taller still, so the band does not refuse this point; its cell number would
    // not fit an int.
    EXPECT_FALSE(screenToMap(view, 1e30f, 1e30f, 1e31f, 10, 10));
}

TEST(ViewTransform, PointsOverTheSidebarMapWhenTheLevelIsPannedThere) {
    const ViewTransform view{1.0f, -300.0f, -40.0f};
    // 15.5 - 310 + 300 = 5.5 and 20.5 - 52 + 40 = 8.5, both rounded down.
    EXPECT_EQ(screenToMap(view, 15.5f, 20.5f, 800.0f, 500, 500), (MapCell{5, 8}));
}

TEST(ViewTransform, FitClampsAndLeavesATwelvePixelMargin) {
    struct Case {
        int width;
        int height;
        float zoom;
    };
    // The room is 1280 - 310 - 24 = 946 by 800 - 52 - 28 - 24 = 696, and the tighter direction
    // sets the zoom: 946 / 1892 = 0.5. Results are held between 0.05 and 32.
    for (const Case c : {Case{1, 1, 32.0f}, Case{40000, 100, 0.05f}, Case{946, 696, 1.0f}, Case{1892, 100, 0.5f},
                         Case{100, 1392, 0.5f}}) {
        ViewTransform view{3.0f, -5.0f, 99.0f};
        fitView(view, 1280, 800, c.width, c.height);
        EXPECT_FLOAT_EQ(view.zoom, c.zoom) << c.width << " x " << c.height;
        EXPECT_EQ(view.panX, 12.0f);
        EXPECT_EQ(view.panY, 12.0f);
    }
}

TEST(ViewTransform, FitInATinyWindowUsesAtLeastOnePixelOfRoom) {
    ViewTransform view;
    fitView(view, 10, 10, 20, 20);
    EXPECT_FLOAT_EQ(view.zoom, 0.05f);
}

TEST(ViewTransform, WheelZoomKeepsTheMapPointUnderThePointer) {
    ViewTransform view{1.0f, 12.0f, 12.0f};
    const float x = 310.0f + 12.0f + 40.0f;  // corner of cell (40, 25)
    const float y = 52.0f + 12.0f + 25.0f;
    // At zoom 1.2 the cell lies 48 pixels from the level's left edge instead of 40, so panX has to
    // drop from 12 to 4.
    zoomAtPoint(view, x, y, 1.0f);
    EXPECT_FLOAT_EQ(view.zoom, 1.2f);
    const ScreenPoint corner = mapToScreen(view, 40, 25);
    EXPECT_NEAR(corner.x, x, 1e-3);
    EXPECT_NEAR(corner.y, y, 1e-3);
    // Only the sign of the wheel counts: -3 is one step out, like -1.
    zoomAtPoint(view, x, y, -3.0f);
    zoomAtPoint(view, x, y, 0.0f);  // no vertical movement zooms out
    EXPECT_NEAR(view.zoom, 1.2f * 0.8333333f * 0.8333333f, 1e-5);
    EXPECT_NEAR(mapToScreen(view, 40, 25).x, x, 1e-3);
}

TEST(ViewTransform, WheelZoomAtALimitMovesNothing) {
    ViewTransform view{32.0f, -77.0f, 5.0f};
    zoomAtPoint(view, 900.0f, 400.0f, 1.0f);
    EXPECT_EQ(view, (ViewTransform{32.0f, -77.0f, 5.0f}));
    ViewTransform small{0.05f, 3.0f, 4.0f};
    zoomAtPoint(small, 900.0f, 400.0f, -1.0f);
    EXPECT_EQ(small, (ViewTransform{0.05f, 3.0f, 4.0f}));
}

TEST(ViewTransform, PanAddsTheMotion) {
    ViewTransform view{2.0f, 12.0f, 12.0f};
    panBy(view, -20.5f, 7.0f);
    panBy(view, 1.0f, 1.0f);
    EXPECT_EQ(view, (ViewTransform{2.0f, -7.5f, 20.0f}));
}

}  // namespace
}  // namespace zam
