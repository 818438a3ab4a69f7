/*
 * Draws the editor interface into an SDL surface in memory and compares single pixels and pixel
 * counts with expected colours. A test changes the fixture's core, textures or sprites, calls
 * draw(), which renders and copies the result into shot, and then reads that copy through pixel()
 * and countInRect(). A change of state therefore shows only after another draw(). Fills, outlines
 * and text are compared exactly, blended and JPEG colours with a tolerance. The placement tests
 * add tiny sprites of one or two colours to the same fixture. The status bar's wording is checked
 * as a string, without drawing.
 */
#include "window/drawing/interface-drawing.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "test-support.hpp"
#include "window/state/editor-state.hpp"
#include "window/state/sprite-textures.hpp"

namespace zam {
namespace {

// The pixel positions in the tests assume this size. The 310 pixel sidebar leaves a canvas 970
// wide, and the 52 pixel toolbar and 28 pixel status bar leave it 720 high, ending at y = 772.
constexpr int outputWidth = 1280;
constexpr int outputHeight = 800;

struct Rgb3 {
    int r, g, b;
    bool operator==(const Rgb3&) const = default;
};

// Has to stay in the namespace of Rgb3, where gtest finds it by argument lookup and so prints the
// colours in a failure message instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Rgb3& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The tolerance holds for each channel on its own and is inclusive. It is meant for colours that
// rounding in a blend or JPEG compression can shift by a few steps.
bool near(const Rgb3& a, const Rgb3& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Draws into a surface with SDL's software renderer; no window or video driver is involved.
class InterfaceDrawingTest : public ::testing::Test {
  protected:
    // A failed ASSERT here makes gtest skip the test body, but TearDown still runs, which is why
    // the pointers start as null.
    void SetUp() override {
        target = SDL_CreateSurface(outputWidth, outputHeight, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(target, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();

        // A 40 x 30 normal level, all transparent but a 6 x 6 block of "Normal land" at (4, 4).
        core.document.level = test::ggLevel(40, 30, 0);
        // Tests of GG levels switch the mode back themselves before they draw.
        core.document.level.config.mode = LevelMode::Normal;
        // Cells are stored row by row. At 4 pixels a cell the block covers x 338 to 361 and y 80
        // to 103 on the screen, so the often probed point (330, 72), in cell (2, 2), lies outside
        // it.
        for (int row = 4; row < 10; ++row)
            for (int column = 4; column < 10; ++column) core.document.level.attributes[row * 40 + column] = 1;
        core.session.view = {4.0f, 12.0f, 12.0f};  // level rectangle (322, 64, 160, 120)
        // The layer has to exist before setOpacity, which uploads the cells into it.
        textures.overlay = createOverlayLayer(renderer, 40, 30, preferredTileSize);
        setOpacity(144);
    }

    void TearDown() override {
        if (shot) SDL_DestroySurface(shot);
        // Layers and sprites belong to the renderer and the renderer draws into target, so they
        // are released in that order. Tests that fill only some of the layers, or no sprites, come
        // through here too, so the destroy functions must accept empty ones.
        for (TiledLayer* layer : {&textures.overlay, &textures.visual, &textures.ggPreview}) destroyTiledLayer(*layer);
        destroySpriteTextures(sprites);
        SDL_DestroyRenderer(renderer);
        SDL_DestroySurface(target);
    }

    // The opacity is an input of the tile upload, so setting the session's value alone would leave
    // the old tiles on show. The single rectangle covers the whole level and uploads every cell
    // again.
    void setOpacity(int opacity) {
        core.session.overlayOpacity = opacity;
        const CompiledLevel& level = core.document.level;
        uploadOverlayTiles(textures.overlay, level, opacity, {{0, 0, level.width, level.height}});
    }

    // A decoding error leaves as an exception. The caller stores the result in textures, where
    // TearDown releases it.
    TiledLayer picture(const Bytes& jpeg) {
        return createPictureLayer(renderer, decodeVisualPicture(jpeg), preferredTileSize, SDL_SCALEMODE_LINEAR);
    }

    // Reads the whole output back into a new surface that the fixture owns, after releasing the
    // one from the draw before. It returns void because ASSERT_NE can only be used in such a
    // function.
    void draw() {
        drawInterface(renderer, core, textures, sprites);
        if (shot) SDL_DestroySurface(shot);
        shot = SDL_RenderReadPixels(renderer, nullptr);
        ASSERT_NE(shot, nullptr) << SDL_GetError();
    }

    // Alpha is read but dropped, as the tests compare only what is visible. A failed read, such as
    // a point outside the picture, is recorded as a test failure.
    Rgb3 pixel(int x, int y) const {
        Uint8 r = 0, g = 0, b = 0, a = 0;
        EXPECT_TRUE(SDL_ReadSurfacePixel(shot, x, y, &r, &g, &b, &a));
        return {r, g, b};
    }

    // Counts exact matches only, with the right and bottom edges excluded. A count above 0 shows
    // that text of that colour is there, a count of 0 that it is absent, and a count of width *
    // height that the area is one plain colour.
    int countInRect(int x, int y, int width, int height, Rgb3 colour) const {
        int count = 0;
        for (int row = y; row < y + height; ++row)
            for (int column = x; column < x + width; ++column) count += pixel(column, row) == colour;
        return count;
    }

    SDL_Surface* target = nullptr;
    SDL_Surface* shot = nullptr;
    SDL_Renderer* renderer = nullptr;
    EditorCore core;
    LayerTextures textures;
    SpriteTextures sprites;
};

// Relies on the defaults of a new session: Terrain mode, the visual shown and palette row 1
// selected. Palette rows are 24 pixels apart, so the selected row is probed at y = 95 and the next
// one at y = 119.
TEST_F(InterfaceDrawingTest, PanelsButtonsAndStatusBar) {
    draw();
    struct Probe {
        const char* what;
        int x, y;
        Rgb3 colour;
    };
    // Button fills are probed one pixel inside the top left corner, clear of both outline and
    // label: the Objects tab has its outline at x = 96 and its fill at 97.
    const Probe probes[] = {
        {"background beside the level", 1200, 700, {16, 18, 24}},
        {"toolbar", 5, 5, {21, 24, 31}},
        {"sidebar right of the rows", 305, 400, {28, 31, 40}},
        {"selected palette row", 300, 95, {58, 63, 78}},
        {"unselected palette row", 300, 119, {28, 31, 40}},
        {"Brick wall swatch", 19, 124, {126, 48, 59}},
        {"selected swatch outline", 10, 100, {255, 220, 40}},
        {"unselected swatch outline", 10, 124, {70, 74, 84}},
        {"active Terrain tab", 11, 11, {54, 93, 112}},
        {"inactive Objects tab", 97, 11, {38, 42, 52}},
        {"Objects tab outline", 96, 20, {100, 122, 138}},
        {"GG tab of a normal level, disabled outline", 278, 20, {55, 62, 70}},
        {"Undo without history, disabled outline", 360, 20, {55, 62, 70}},
        {"Save of an unmodified level", 501, 11, {38, 42, 52}},
        {"Visual shown", 709, 11, {54, 93, 112}},
        {"status bar", 1000, 795, {21, 24, 31}},
        {"status bar line", 1000, 772, {74, 82, 98}},
        {"level frame", 322, 150, {110, 120, 140}},
        {"transparent cell", 330, 72, {16, 18, 24}},
    };
    // EXPECT rather than ASSERT, so one run names every probe that a layout change has moved.
    for (const Probe& probe : probes) EXPECT_EQ(pixel(probe.x, probe.y), probe.colour) << probe.what;

    EXPECT_GT(countInRect(10, 10, 80, 32, {225, 232, 240}), 0) << "Terrain label";
    EXPECT_GT(countInRect(278, 10, 66, 32, {100, 108, 116}), 0) << "disabled GG label";
    EXPECT_GT(countInRect(10, 782, 600, 8, {190, 202, 220}), 0) << "status text";
    EXPECT_GT(countInRect(34, 96, 100, 8, {255, 228, 120}), 0) << "selected palette name";
}

TEST_F(InterfaceDrawingTest, OverlayAlphaIsTheOpacityAndTransparentCellsStayInvisible) {
    // Inside the painted block, away from its edges: Normal land blended over the background.
    const auto expected = [](int alpha) {
        // At opacity 144 green becomes (152 * 144 + 18 * 111) / 255 = 93, and the whole colour (6,
        // 93, 10). At 255 the background drops out and (0, 152, 0) is left.
        const auto blend = [alpha](int source, int back) { return (source * alpha + back * (255 - alpha)) / 255; };
        return Rgb3{blend(0, 16), blend(152, 18), blend(0, 24)};
    };
    // Cell (7, 7) lies in the middle of the block of cells 4 to 9, so scaling at the block's edges
    // can't reach this pixel.
    const int x = 322 + 7 * 4;
    const int y = 64 + 7 * 4;
    for (int opacity : {16, 144, 255}) {
        setOpacity(opacity);
        draw();
        EXPECT_TRUE(near(pixel(x, y), expected(opacity), 2)) << opacity << ": " << pixel(x, y);
        // Compared exactly at each opacity: the opacity must not give a transparent cell any
        // colour of its own.
        EXPECT_EQ(pixel(330, 72), (Rgb3{16, 18, 24})) << opacity;
    }
    core.session.showAttributes = false;
    draw();
    EXPECT_EQ(pixel(x, y), (Rgb3{16, 18, 24}));
}

TEST_F(InterfaceDrawingTest, VisualPictureUnderTheOverlayAndItsToggle) {
    // One picture pixel a cell. The probed cell is transparent in the overlay, so the picture
    // shows there unblended and the tolerance of 6 only has to absorb JPEG loss.
    textures.visual = picture(test::encodeJpeg(40, 30, {200, 100, 50}));
    draw();
    EXPECT_TRUE(near(pixel(330, 72), {200, 100, 50}, 6)) << pixel(330, 72);
    core.session.showVisual = false;
    draw();
    EXPECT_EQ(pixel(330, 72), (Rgb3{16, 18, 24}));
    EXPECT_EQ(pixel(709, 11), (Rgb3{38, 42, 52})) << "Visual button no longer active";
}

TEST_F(InterfaceDrawingTest, UndecodablePictureFails) {
    // Written with try and catch instead of EXPECT_THROW because the message is part of what is
    // checked.
    try {
        picture("not a picture");
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Could not decode visual JPEG");
    }
}

TEST_F(InterfaceDrawingTest, GgLevelShowsItsPreviewAndTheStaleNoticeOnlyWithAPreview) {
    core.document.level.config.mode = LevelMode::Gg;
    const Rgb3 notice{255, 210, 80};
    // The session starts with its preview marked stale, so this draw shows that the mark alone
    // brings up no notice; a preview layer must be there as well.
    draw();
    EXPECT_EQ(pixel(330, 72), (Rgb3{16, 18, 24})) << "no picture layer without a preview";
    EXPECT_EQ(pixel(322, 150), (Rgb3{110, 120, 140})) << "frame";
    EXPECT_EQ(countInRect(330, 72, 240, 8, notice), 0);
    EXPECT_EQ(pixel(279, 11), (Rgb3{38, 42, 52})) << "GG tab enabled, inactive";

    textures.ggPreview = picture(test::encodeJpeg(40, 30, {30, 160, 220}));
    draw();
    EXPECT_GT(countInRect(330, 72, 240, 8, notice), 0);
    // This point lies in cell (19, 26), away from both the painted block and the line of notice
    // text.
    EXPECT_TRUE(near(pixel(400, 170), {30, 160, 220}, 6)) << pixel(400, 170);
    core.session.ggPreviewStale = false;
    draw();
    EXPECT_EQ(countInRect(330, 72, 240, 8, notice), 0);
}

TEST_F(InterfaceDrawingTest, SidebarListIsClippedBelowTheToolbar) {
    // Row 0 is selected so that its highlight differs from the toolbar. The toolbar ends at y =
    // 52, so at y = 49 its own colour must cover the row, while at y = 60 the row shows.
    core.session.selectedAttribute = 0;
    core.session.cursor.sidebarScroll = 20;  // row 0 spans y = 46 to 68
    draw();
    EXPECT_EQ(pixel(300, 49), (Rgb3{21, 24, 31}));
    EXPECT_EQ(pixel(300, 60), (Rgb3{58, 63, 78}));
}

TEST_F(InterfaceDrawingTest, RulesModeHighlightsTheSelectedRow) {
    core.session.editorMode = EditorMode::Rules;
    core.session.cursor.ruleRow = 3;
    draw();
    // Rule rows are 40 pixels apart from y = 66, so row 3 is probed at 188 and the unselected row
    // 2 at 148.
    EXPECT_EQ(pixel(300, 66 + 40 * 3 + 2), (Rgb3{58, 63, 78}));
    EXPECT_EQ(pixel(300, 66 + 40 * 2 + 2), (Rgb3{28, 31, 40}));
    EXPECT_EQ(pixel(193, 11), (Rgb3{54, 93, 112})) << "Rules tab active";
}

TEST_F(InterfaceDrawingTest, SidebarListsEndWithTheirHints) {
    const Rgb3 hint{170, 180, 198};
    const Rgb3 sidebar{28, 31, 40};

    // Objects without a selection: the two hint lines at 602 and 616, nothing below them.
    core.session.editorMode = EditorMode::Objects;
    draw();
    EXPECT_GT(countInRect(10, 602, 160, 8, hint), 0) << "CLICK: ADD / SELECT";
    EXPECT_GT(countInRect(10, 616, 200, 8, hint), 0) << "DRAG: MOVE   DEL: DELETE";
    // The count equals the full area, 310 * 146 = 45260 pixels, so a single stray pixel below the
    // hints fails the test.
    EXPECT_EQ(countInRect(0, 626, 310, 772 - 626, sidebar), 310 * (772 - 626));

    // A GG level with 16 signs has 39 rows; its hint sits 1880 pixels below the first row's top.
    core.document.level.config.mode = LevelMode::Gg;
    core.document.level.config.gg.signTexts.resize(16);
    core.session.editorMode = EditorMode::GG;
    // Unscrolled, the hint would lie at 112 + 1880 = 1992, far below the window. Scrolling by 1592
    // brings it to y = 400.
    core.session.cursor.sidebarScroll = 112 + 1880 - 400;
    draw();
    EXPECT_GT(countInRect(10, 400, 240, 8, hint), 0) << "CTRL+N: NEW THEME  P: PREVIEW";
    EXPECT_EQ(countInRect(0, 408, 310, 772 - 408, sidebar), 310 * (772 - 408));
    // The band just above stays free of the hint's colour, which together with the checks below
    // pins the hint to y = 400.
    EXPECT_EQ(countInRect(10, 392, 240, 8, hint), 0);
}

TEST_F(InterfaceDrawingTest, TextEntryDimsTheWindowUnderItsPanel) {
    core.session.textEntry.kind = TextEntryKind::Maker;
    core.session.textEntry.buffer = "Ozeva";
    draw();
    // Black at alpha 180 leaves 75 / 255 of the background: 16 becomes 4.7, 18 becomes 5.3 and 24
    // becomes 7.1.
    EXPECT_TRUE(near(pixel(1200, 700), {5, 5, 7}, 1)) << pixel(1200, 700);  // (16, 18, 24) under black at 180
    // An exact, undimmed colour, so the panel has to be drawn after the dimming.
    EXPECT_EQ(pixel(385, 340), (Rgb3{28, 31, 40})) << "panel";
    EXPECT_EQ(pixel(380, 400), (Rgb3{100, 180, 205})) << "panel outline";
    EXPECT_EQ(pixel(880, 382), (Rgb3{12, 14, 19})) << "field";
    EXPECT_EQ(pixel(396, 390), (Rgb3{105, 120, 140})) << "field outline";
    // Five letters and the cursor at 8 pixels each make the width of 48.
    EXPECT_GT(countInRect(404, 388, 48, 8, {255, 228, 120}), 0) << "entered text and cursor";
    EXPECT_GT(countInRect(396, 352, 80, 8, {225, 232, 240}), 0) << "title";
}

// Stored pixels of one colour, as the archive holds them (blue, green, red).
std::string solidBgr(int width, int height, Rgb3 colour) {
    std::string bgr;
    for (int i = 0; i < width * height; ++i) {
        bgr.push_back(static_cast<char>(colour.b));
        bgr.push_back(static_cast<char>(colour.g));
        bgr.push_back(static_cast<char>(colour.r));
    }
    return bgr;
}

// A gate graphic of 8 x 2 pixels, its left half `left` and its right half `right`.
PixelBlock twoToneGate(Rgb3 left, Rgb3 right) {
    std::string bgr;
    // Both rows are the same, so the result does not depend on the order in which rows are stored.
    for (int row = 0; row < 2; ++row) bgr += solidBgr(4, 1, left) + solidBgr(4, 1, right);
    return convertPlainPixels(bgr, 8, 2);
}

constexpr Rgb3 red{200, 0, 0};
constexpr Rgb3 green{0, 200, 0};
constexpr Rgb3 blue{0, 0, 200};
constexpr Rgb3 background{16, 18, 24};
constexpr Rgb3 markerMagenta{255, 40, 210};
constexpr Rgb3 markerYellow{255, 230, 60};
constexpr Rgb3 anchorCyan{70, 225, 240};
// Placements hold their kind as a plain byte, hence the casts.
constexpr auto turretKind = static_cast<std::uint8_t>(PlacementKind::Turret);
constexpr auto gateKind = static_cast<std::uint8_t>(PlacementKind::Gate);

// Basic turrets of 8 x 8 pixels stored as red 176, tinted per team, in frames 0 and 31; the gates
// two-toned, graphic 58 red and green, graphic 59 blue and green.
class PlacementDrawingTest : public InterfaceDrawingTest {
  protected:
    void SetUp() override {
        // The base comes first because it creates the renderer that the sprite textures need.
        InterfaceDrawingTest::SetUp();
        SpriteArchive archive;
        for (int team = 0; team < 4; ++team) {
            archive.turrets[0][team][0] = tintTurretGraphic(solidBgr(8, 8, {176, 0, 0}), 8, 8, 13500, team);
        }
        // Blue and untinted, so that this frame can't be mistaken for a team colour of frame 0.
        archive.turrets[0][0][31] = convertPlainPixels(solidBgr(8, 8, blue), 8, 8);
        archive.gates[0] = twoToneGate(red, green);
        archive.gates[1] = twoToneGate(blue, green);
        sprites = createSpriteTextures(renderer, archive);
    }
};

// The level rectangle starts at (322, 64) with 4 pixels a cell: cell (10, 10) has its point at (362, 104),
// cell (20, 10) at (402, 104).
TEST_F(PlacementDrawingTest, TurretsAreTintedPerTeamAndDrawnWithTheirDirectionFrame) {
    struct Case {
        const char* name;
        std::array<std::uint8_t, 5> values;
        Rgb3 colour;
    };
    // Slot 2 is the team counted from 0 and slot 3 the direction; slots left out are zero. The
    // third case also shows that direction 1 uses frame 0, the only one filled for team 4.
    const Case cases[] = {
        {"team 1", {0, 0, 0, 0}, {40, 136, 168}},
        {"team 3", {0, 0, 2, 0}, {192, 56, 56}},
        {"a team beyond the table is team 4", {0, 0, 9, 1}, {240, 240, 120}},
        {"direction 33 shows frame 31", {0, 0, 0, 33}, blue},
    };
    for (const Case& c : cases) {
        core.document.level.placements = {{10, 10, turretKind, c.values}};
        draw();
        // The sprite spans 32 x 32 pixels about the point; the marker covers its middle 12 x 12.
        EXPECT_EQ(pixel(348, 90), c.colour) << c.name;
        EXPECT_EQ(pixel(376, 118), c.colour) << c.name;
        // One pixel left of the sprite, and at y = 112 below the painted block, whose land would
        // otherwise show here.
        EXPECT_EQ(pixel(345, 112), background) << c.name << ": left of the sprite";
        EXPECT_EQ(pixel(360, 102), markerMagenta) << c.name;
    }
}

TEST_F(PlacementDrawingTest, GatesAreRotatedByTheirFacingAndMirroredByTheirGraphic) {
    struct Probe {
        int x, y;
        Rgb3 colour;
    };
    struct Case {
        const char* name;
        std::array<std::uint8_t, 5> values;
        std::vector<Probe> probes;
    };
    // Slot 3 is the facing in quarter turns clockwise, where 6 looks like 2, and slot 4 picks the
    // graphic. Lying flat, the gate covers x 386 to 417 and y 100 to 107; upright, x 398 to 405
    // and y 88 to 119. The probes sit near the ends because the marker hides the middle.
    const Case cases[] = {
        {"facing right", {0, 0, 0, 0, 0}, {{388, 101, red}, {416, 106, green}, {402, 92, background}}},
        {"facing down: the left end turns to the top",
         {0, 0, 0, 1, 0},
         {{402, 92, red}, {402, 116, green}, {388, 101, background}}},
        {"facing left", {0, 0, 0, 2, 0}, {{388, 101, green}, {416, 106, red}}},
        {"facing up", {0, 0, 0, 3, 0}, {{402, 92, green}, {402, 116, red}}},
        {"facing 6 turns twice", {0, 0, 0, 6, 0}, {{388, 101, green}, {416, 106, red}}},
        {"mirrored: graphic 59", {0, 0, 0, 0, 1}, {{388, 101, blue}, {416, 106, green}}},
    };
    for (const Case& c : cases) {
        core.document.level.placements = {{20, 10, gateKind, c.values}};
        draw();
        for (const Probe& probe : c.probes) {
            EXPECT_EQ(pixel(probe.x, probe.y), probe.colour) << c.name << " at " << probe.x << ", " << probe.y;
        }
    }
}

TEST_F(PlacementDrawingTest, MarkersTheSelectionOutlineAndTheGateAnchor) {
    destroySpriteTextures(sprites);  // markers only, as without an archive
    // Kind 9 is no known kind. Its cell (30, 20) has its point at 322 + 120 = 442 and 64 + 80 =
    // 144.
    core.document.level.placements = {{10, 10, turretKind, {}}, {20, 10, gateKind, {}}, {30, 20, 9, {}}};
    draw();
    EXPECT_EQ(pixel(362, 104), markerMagenta);
    EXPECT_EQ(pixel(356, 98), markerMagenta) << "a marker is 3 pixels a cell wide";
    EXPECT_EQ(pixel(355, 107), background);
    EXPECT_EQ(pixel(442, 144), markerMagenta) << "unknown kinds are drawn too";
    EXPECT_EQ(countInRect(362, 104, 80, 1, anchorCyan), 0) << "no anchor without a selection";

    core.session.objects.selectedPlacement = 1;  // the gate, facing right
    draw();
    // The selected marker turns yellow inside a white outline on its own edge pixels, x 396 to 407
    // and y 98 to 109. The turret's marker keeps its magenta.
    EXPECT_EQ(pixel(400, 101), markerYellow);
    EXPECT_EQ(pixel(396, 98), (Rgb3{255, 255, 255})) << "outline";
    EXPECT_EQ(pixel(407, 109), (Rgb3{255, 255, 255})) << "outline";
    EXPECT_EQ(pixel(360, 100), markerMagenta);
    EXPECT_EQ(pixel(362, 104), anchorCyan) << "the anchor is drawn over earlier placements";
    EXPECT_EQ(pixel(380, 104), anchorCyan) << "anchor line, horizontal";
    EXPECT_EQ(pixel(440, 104), anchorCyan);
    EXPECT_EQ(pixel(402, 92), background);
    // Eleven letters of 8 pixels each give the width of 88.
    EXPECT_GT(countInRect(410, 112, 88, 8, anchorCyan), 0) << "GATE ANCHOR";

    core.document.level.placements[1].values[3] = 1;  // facing down: the anchor turns upright
    draw();
    EXPECT_EQ(pixel(402, 80), anchorCyan);
    EXPECT_EQ(pixel(402, 140), anchorCyan);
    EXPECT_EQ(pixel(380, 104), background);

    core.session.showAttributes = core.session.showVisual = false;
    core.document.level.placements[1].values[3] = 0;
    // The canvas starts at x = 310, so the point moves to 310 - 100 + 80 = 290 and the marker ends
    // at x = 295. The anchor was set back to horizontal above so that it reaches across the
    // sidebar's edge, where only its part in the canvas may show.
    core.session.view = {4.0f, -100.0f, 12.0f};  // the gate's point (290, 104) lies under the sidebar
    draw();
    EXPECT_EQ(countInRect(310, 52, 970, 720, markerYellow), 0);
    EXPECT_EQ(pixel(290, 104), (Rgb3{58, 63, 78})) << "the sidebar's selected row, not the marker";
    EXPECT_EQ(pixel(320, 104), anchorCyan) << "what reaches into the canvas is drawn";
}

TEST_F(PlacementDrawingTest, PalettePreviewsAndThePropertyRows) {
    core.session.editorMode = EditorMode::Objects;
    draw();
    // Row 0's box is (14, 71, 42, 40): the 8 x 8 turret is scaled to 34 x 34 and centred.
    EXPECT_EQ(pixel(19, 75), (Rgb3{40, 136, 168}));
    EXPECT_EQ(pixel(51, 107), (Rgb3{40, 136, 168}));
    EXPECT_EQ(pixel(16, 90), background);
    EXPECT_EQ(pixel(14, 71), (Rgb3{74, 82, 98})) << "box outline";
    // Row 1's box is (14, 129, 42, 40): the 8 x 2 gate is scaled to 36 x 9 and centred.
    EXPECT_EQ(pixel(18, 148), red);
    EXPECT_EQ(pixel(52, 148), green);
    EXPECT_EQ(pixel(34, 140), background);
    // Rows 2 to 8: a small square at (box x + 17, box y + 16).
    for (int row = 2; row < 9; ++row) {
        // Row 2 has its box at 66 + 116 + 5 = 187, so its square starts at y = 203 and is probed
        // at both corners of its 8 x 8 pixels.
        const int boxY = 66 + 58 * row + 5;
        EXPECT_EQ(pixel(31, boxY + 16), (Rgb3{220, 80, 190})) << row;
        EXPECT_EQ(pixel(38, boxY + 23), (Rgb3{220, 80, 190})) << row;
        EXPECT_EQ(pixel(40, boxY + 16), background) << row;
    }

    // A selected turret of team 3 shows in row 0; a selected gate facing down in row 1.
    core.document.level.placements = {{10, 10, turretKind, {0, 0, 2}}, {20, 10, gateKind, {0, 0, 0, 1, 1}}};
    core.session.objects.selectedPlacement = 0;
    draw();
    EXPECT_EQ(pixel(19, 75), (Rgb3{192, 56, 56}));
    // Each row follows only a selected placement of its own kind, so the gate row keeps its
    // default, graphic 58 facing right.
    EXPECT_EQ(pixel(18, 148), red) << "no gate selected";
    EXPECT_GT(countInRect(10, 646, 160, 8, {255, 228, 120}), 0) << "SELECTED PROPERTIES";
    EXPECT_GT(countInRect(14, 668, 200, 8, {255, 228, 120}), 0) << "the selected property row";
    EXPECT_GT(countInRect(14, 692, 200, 8, {205, 211, 222}), 0) << "another property row";
    // The selected property is marked by its text colour alone, unlike the palette and rule rows.
    EXPECT_EQ(countInRect(8, 668, 294, 24, {58, 63, 78}), 0) << "property rows have no background";

    core.session.objects.selectedPlacement = 1;
    draw();
    // Turned upright, the gate fits 34 pixels high: 34 / 8 = 4.25 a pixel, about (35, 149).
    EXPECT_EQ(pixel(35, 135), blue);
    EXPECT_EQ(pixel(35, 163), green);
    EXPECT_EQ(pixel(20, 149), background);
    EXPECT_EQ(pixel(19, 75), (Rgb3{40, 136, 168})) << "no turret selected: style 0, team 1";
}

// Needs only a default EditorCore, no renderer. The later searches include the bars on both sides,
// so the whole middle section has to match.
TEST(StatusBarTextTest, NamesBrushAndModeHint) {
    EditorCore core;
    EXPECT_EQ(statusBarText(core),
              "BRUSH: 9 PX   |   LEFT: PAINT   RIGHT: PICK   |   MIDDLE: PAN   WHEEL: ZOOM   F: FIT   F1: KEYS");
    core.session.brushSize = 63;
    core.session.editorMode = EditorMode::Objects;
    EXPECT_EQ(statusBarText(core),
              "BRUSH: 63 PX   |   LEFT: ADD / SELECT / DRAG   RIGHT: SELECT   |   MIDDLE: PAN   "
              "WHEEL: ZOOM   F: FIT   F1: KEYS");
    core.session.editorMode = EditorMode::GG;
    EXPECT_NE(statusBarText(core).find("|   CLICK A SIDEBAR ROW   +/-: CHANGE   |"), std::string::npos);
    core.session.editorMode = EditorMode::Terrain;
    core.session.region.selectTool = true;
    EXPECT_NE(statusBarText(core).find("|   LEFT: SELECT / MOVE   RIGHT: PICK   |"), std::string::npos);
    // The select tool is still on here, so this also checks that a floating block's hint takes
    // precedence over the tool's.
    core.session.region.floating = FloatingBlock{};
    EXPECT_NE(statusBarText(core).find("|   LEFT: STAMP   X Y: FLIP   Z: TURN   RIGHT: DROP   |"), std::string::npos);
}

}  // namespace
}  // namespace zam
