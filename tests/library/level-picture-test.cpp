/*
 * Draws small levels into pixels and compares them with colours worked out by hand. A fixture
 * holds a level in memory and writes it to a temporary directory as a compiled level or as a
 * project, and the drawing code then reads that file back, so a test changes the level first and
 * draws afterwards. Attribute, marker and sprite colours are compared exactly, while colours that
 * went through a JPEG get a small tolerance. The remaining tests cover the output size, the
 * archive's sprites, failures and the PNG writer.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "attribute-image.hpp"
#include "attribute-map-analysis.hpp"
#include "compiled-level-writer.hpp"
#include "level-picture.hpp"
#include "path-text.hpp"
#include "placement-slots.hpp"
#include "project-file.hpp"
#include "sprite-archive.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

using test::TempDir;
using Pixel = std::array<int, 3>;

// Pixels lie row by row at four bytes each, and the fourth byte is left out of the result. The
// position is not checked, so x and y must lie inside the picture.
Pixel pixelAt(const LevelPicture& picture, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* p = picture.pixels.data() + (std::size_t{y} * picture.width + x) * 4;
    return {p[0], p[1], p[2]};
}

// Compares channel by channel with a tolerance, because JPEG coding is lossy and even flat blocks
// can come back a step off.
void expectNear(const Pixel& actual, const Pixel& expected, int tolerance, const std::string& where) {
    for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], tolerance) << where << " channel " << c;
}

// A JPEG whose 8 x 8 blocks are each one colour, so that it decodes to those colours within a step.
Bytes blockJpeg(int width, int height, const std::vector<Rgb>& blockColours) {
    // The width must be a multiple of 8. In a picture 16 wide there are 2 blocks per row, so pixel
    // (3, 12) takes colour (12 / 8) * 2 + 3 / 8 = 2, the bottom left one.
    const int blocksPerRow = width / 8;
    std::string rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb colour = blockColours[static_cast<std::size_t>((y / 8) * blocksPerRow + x / 8)];
            rgb += {static_cast<char>(colour.red), static_cast<char>(colour.green), static_cast<char>(colour.blue)};
        }
    return test::encodeJpegPixels(width, height, rgb, 100);
}

// A 16 x 16 normal level: four quadrants of picture colours, cells of palette index 0 (left half),
// 1 "Normal land" (top right) and 12 "Water up, power 2" (bottom right), two placements.
struct Fixture {
    TempDir dir;
    CompiledLevel level;

    Fixture() {
        level.width = 16;
        level.height = 16;
        // The colours go top left, top right, bottom left, bottom right, in the order blockJpeg
        // counts its blocks.
        level.visualJpeg = blockJpeg(16, 16, {{200, 40, 40}, {40, 200, 40}, {40, 40, 200}, {220, 220, 220}});
        level.attributes.assign(256, '\0');
        for (int y = 0; y < 16; ++y)
            for (int x = 8; x < 16; ++x) level.attributes[static_cast<std::size_t>(y * 16 + x)] = y < 8 ? 1 : 12;
        level.placements = {{2, 3, 0, {}}, {12, 12, 3, {}}};
    }

    // Writes the level as it stands now over the same file at each call, so a change to the level
    // shows only in a path obtained or a picture drawn after it.
    std::filesystem::path lev() {
        const std::filesystem::path path = dir / "level.lev";
        writeLevel(level, path);
        return path;
    }

    // Saves the level as a project with its assets beside it. A GG level has no visual, so its
    // visual path stays empty and no picture is written.
    std::filesystem::path project() {
        LevelProject project;
        project.projectPath = dir / "level.videvodo.json";
        project.attributesPath = dir / "level-attributes.tga";
        project.config = level.config;
        if (level.config.mode == LevelMode::Normal) {
            project.visualPath = dir / "level.jpg";
            test::writeFile(project.visualPath, level.visualJpeg);
        }
        writeAttributeImage(level, project.attributesPath);
        saveProject(project, project.projectPath);
        return project.projectPath;
    }

    // The zero width leaves the size to the scale; a non-zero one would take its place.
    LevelPicture draw(double scale, PictureLayers layers, int opacity = initialOverlayOpacity) {
        return drawLevelPicture(lev(), {scale, 0, layers, opacity});
    }
};

// The flags switch the visual, the attribute overlay and the placements, in that order. An empty
// {} in the tests below draws all three.
constexpr PictureLayers visualOnly{true, false, false};
constexpr PictureLayers attributesOnly{false, true, false};
constexpr PictureLayers placementsOnly{false, false, true};

// Background (16, 18, 24) under "Normal land" (0, 152, 0) at 144, as the editor's blend works it
// out: (colour x 144 + background x 111) / 255, the fraction dropped.
constexpr Pixel landOverBackground{6, 93, 10};
constexpr Pixel background{16, 18, 24};

TEST(LevelPicture, EachLayerAloneAtFullSize) {
    Fixture fixture;
    const LevelPicture visual = fixture.draw(1.0, visualOnly);
    ASSERT_EQ(visual.width, 16u);
    ASSERT_EQ(visual.height, 16u);
    expectNear(pixelAt(visual, 3, 3), {200, 40, 40}, 2, "top left");
    expectNear(pixelAt(visual, 12, 3), {40, 200, 40}, 2, "top right");
    expectNear(pixelAt(visual, 3, 12), {40, 40, 200}, 2, "bottom left");
    expectNear(pixelAt(visual, 12, 12), {220, 220, 220}, 2, "bottom right");

    const LevelPicture attributes = fixture.draw(1.0, attributesOnly);
    // Index 0 gets no overlay, so the background comes through unblended, whatever the opacity.
    EXPECT_EQ(pixelAt(attributes, 0, 0), background);
    EXPECT_EQ(pixelAt(attributes, 8, 0), landOverBackground);
    EXPECT_EQ(pixelAt(attributes, 15, 15), (Pixel{6, 7, 154}));  // water (0, 0, 255)
    // The ends of the opacity range: 255 replaces what lies under the overlay with the palette
    // colour, and 0 leaves it untouched.
    const LevelPicture opaque = fixture.draw(1.0, attributesOnly, 255);
    EXPECT_EQ(pixelAt(opaque, 8, 0), (Pixel{0, 152, 0}));
    const LevelPicture clear = fixture.draw(1.0, attributesOnly, 0);
    EXPECT_EQ(pixelAt(clear, 8, 0), background);

    // A marker is max(3 x scale, 4) = 4 pixels wide, centred on the cell's top-left corner.
    const LevelPicture placements = fixture.draw(1.0, placementsOnly);
    for (std::uint32_t y = 0; y < 16; ++y)
        for (std::uint32_t x = 0; x < 16; ++x) {
            // The marker of (2, 3) starts at 2 - 2 = 0 and 3 - 2 = 1 and covers columns 0 to 3 and
            // rows 1 to 4; that of (12, 12) covers 10 to 13 both ways.
            const bool marked = (x < 4 && y >= 1 && y < 5) || (x >= 10 && x < 14 && y >= 10 && y < 14);
            const Pixel expected = marked ? Pixel{255, 40, 210} : background;
            EXPECT_EQ(pixelAt(placements, x, y), expected) << x << ", " << y;
        }
}

TEST(LevelPicture, CompositePutsThePictureUnderTheOverlayAndMarkersOnTop) {
    Fixture fixture;
    const LevelPicture visual = fixture.draw(1.0, visualOnly);
    const LevelPicture all = fixture.draw(1.0, {});
    // No overlay on index 0: the picture shows as it is.
    EXPECT_EQ(pixelAt(all, 6, 6), pixelAt(visual, 6, 6));
    // Land over the green quadrant: (land x 144 + picture x 111) / 255, the fraction dropped.
    const Pixel under = pixelAt(visual, 12, 6);
    // Land has no red or blue, so its share is missing from those two channels. The picture colour
    // is taken from the decoded visual and not from the fixture, which keeps the comparison exact
    // despite the JPEG.
    const Pixel expected{under[0] * 111 / 255, (152 * 144 + under[1] * 111) / 255, under[2] * 111 / 255};
    EXPECT_EQ(pixelAt(all, 12, 6), expected);
    EXPECT_EQ(pixelAt(all, 1, 2), (Pixel{255, 40, 210}));
}

TEST(LevelPicture, ShrinkingAveragesAndGrowingRepeats) {
    Fixture fixture;
    const LevelPicture full = fixture.draw(1.0, attributesOnly, 255);
    const LevelPicture half = fixture.draw(0.5, attributesOnly, 255);
    ASSERT_EQ(half.width, 8u);
    // At half size this pixel stands for columns 10 and 11 of rows 2 and 3, four cells of land, so
    // averaging must leave their colour alone.
    EXPECT_EQ(pixelAt(half, 5, 1), (Pixel{0, 152, 0}));
    // Scale 1/16: one pixel, the average of half background (index 0), a quarter land, a quarter water.
    const LevelPicture one = fixture.draw(1.0 / 16, attributesOnly, 255);
    ASSERT_EQ(one.width, 1u);
    ASSERT_EQ(one.height, 1u);
    // Premultiplied averages: (0, 152 / 4, 255 / 4) = (0, 38, 64) with alpha 510 / 4 = 128, which is
    // the colour (0, 76, 128) at 128 over the background: (colour x 128 + background x 127) / 255.
    EXPECT_EQ(pixelAt(one, 0, 0), (Pixel{7, 47, 76}));

    // At 2.5 times the size, output column x shows source column x * 2 / 5 with the fraction
    // dropped: columns 0 to 2 repeat column 0, columns 3 and 4 show column 1, and column 39 ends
    // at 15.
    const LevelPicture grown = fixture.draw(2.5, attributesOnly, 255);
    ASSERT_EQ(grown.width, 40u);
    for (std::uint32_t y = 0; y < 40; y += 3)
        for (std::uint32_t x = 0; x < 40; x += 3)
            EXPECT_EQ(pixelAt(grown, x, y), pixelAt(full, x * 2 / 5, y * 2 / 5)) << x << ", " << y;

    // The visual picture shrinks from a smaller decode: quadrants stay their colours.
    const LevelPicture small = fixture.draw(0.125, visualOnly);
    ASSERT_EQ(small.width, 2u);
    expectNear(pixelAt(small, 0, 0), {200, 40, 40}, 3, "top left");
    expectNear(pixelAt(small, 1, 1), {220, 220, 220}, 3, "bottom right");
}

TEST(LevelPicture, SizesRoundAndWidthSetsTheScale) {
    Fixture fixture;
    const std::filesystem::path lev = fixture.lev();
    // Sizes round to the nearest pixel but never to nothing: 16 x 0.6 = 9.6 gives 10, and 16 x
    // 0.01 = 0.16 gives 1. A non-zero width decides the size even though a scale is given too.
    const struct {
        double scale;
        std::uint32_t width;
        std::uint32_t expectedWidth;
        std::uint32_t expectedHeight;
    } cases[] = {{1.0, 0, 16, 16},    {0.01, 0, 1, 1}, {0.6, 0, 10, 10},
                 {16.0, 0, 256, 256}, {1.0, 5, 5, 5},  {1.0, 256, 256, 256}};
    for (const auto& c : cases) {
        const LevelPicture picture = drawLevelPicture(lev, {c.scale, c.width, {}, initialOverlayOpacity});
        EXPECT_EQ(picture.width, c.expectedWidth) << c.scale << " " << c.width;
        EXPECT_EQ(picture.height, c.expectedHeight) << c.scale << " " << c.width;
        EXPECT_EQ(picture.pixels.size(), std::size_t{c.expectedWidth} * c.expectedHeight * 4);
    }
    // One pixel past the limit of 16 x 16 = 256, the width that the last case above still accepts.
    EXPECT_EQ(test::errorOf([&] {
                  drawLevelPicture(lev, {1.0, 257, {}, initialOverlayOpacity});
              }),
              "Picture width 257 is more than 16 times the level's width 16");
}

TEST(LevelPicture, FitKeepsTheAspectInsideTheSquare) {
    const TempDir dir;
    // The longer side fills the square and the other follows: 999 x 333 in 100 shrinks by 100 /
    // 999, and 33.3 rounds to 33. A side that would round to zero stays 1, as with 1000 x 3 in
    // 256.
    const struct {
        std::uint16_t width;
        std::uint16_t height;
        std::uint32_t fit;
        std::uint32_t expectedWidth;
        std::uint32_t expectedHeight;
    } cases[] = {
        {40, 20, 8, 8, 4},        {20, 40, 8, 4, 8},      {30, 30, 7, 7, 7},
        {1000, 3, 256, 256, 1},   {3, 1000, 256, 1, 256}, {4, 2, 256, 64, 32},  // grown 16 times at most
        {999, 333, 100, 100, 33},
    };
    for (const auto& c : cases) {
        writeLevel(test::ggLevel(c.width, c.height, 1), dir / "level.lev");
        PictureOptions options;
        options.fit = c.fit;
        const LevelPicture picture = drawLevelPicture(dir / "level.lev", options);
        EXPECT_EQ(picture.width, c.expectedWidth) << c.width << "x" << c.height << " in " << c.fit;
        EXPECT_EQ(picture.height, c.expectedHeight) << c.width << "x" << c.height << " in " << c.fit;
    }
}

TEST(LevelPicture, ProjectAndCompiledLevelGiveTheSamePicture) {
    for (const LevelMode mode : {LevelMode::Normal, LevelMode::Gg}) {
        Fixture fixture;
        fixture.level.config.mode = mode;
        if (mode == LevelMode::Gg) fixture.level.visualJpeg.clear();
        // The compiled level built from the project: a marker pixel leaves its cell empty in both.
        const std::filesystem::path project = fixture.project();
        const std::filesystem::path lev = fixture.dir / "built.lev";
        // The compiled level is built from the saved project, so both drawings start from the same
        // files and must agree at full size, shrunk and grown.
        buildLevelFile(loadProject(project), lev);
        for (const double scale : {1.0, 0.3, 3.0}) {
            const PictureOptions options{scale, 0, {}, initialOverlayOpacity};
            EXPECT_EQ(drawLevelPicture(project, options), drawLevelPicture(lev, options)) << scale;
        }
    }
}

TEST(LevelPicture, GgLevelShowsTheBackgroundUnderItsOverlay) {
    Fixture fixture;
    fixture.level = test::ggLevel(16, 16, 1);
    // The visual layer is asked for although a GG level has none, so the blend must fall on the
    // plain background.
    const LevelPicture picture = fixture.draw(1.0, {true, true, false});
    EXPECT_EQ(pixelAt(picture, 0, 0), landOverBackground);
    EXPECT_EQ(pixelAt(picture, 15, 15), landOverBackground);
}

// An archive of our own: a 4 x 2 gate graphic of eight colours and a 6 x 6 Basic turret frame 0.
SpriteArchive ownSprites() {
    Bytes archive;
    Bytes gate;
    // Each texel gets its own colour, so a flipped, turned or shifted graphic would show up in the
    // corner checks.
    for (int i = 1; i <= 8; ++i)
        gate += {static_cast<char>(10 * i), static_cast<char>(20 * i), static_cast<char>(30 * i)};
    appendGraphicEntry(archive, 0, unmirroredGateGraphic, 4, 2, gate);
    Bytes turret;
    // These bytes stand for a pure red of 176 in the archive, yet the test expects (40, 136, 168)
    // on screen, so it also shows that the turret is recoloured for its team.
    for (int i = 0; i < 36; ++i) turret += {'\0', '\0', static_cast<char>(176)};
    appendGraphicEntry(archive, 9, turretGraphicBase(0), 6, 6, turret);
    return readSpriteArchive(archive);
}

Pixel gateColour(int i) { return {30 * i, 20 * i, 10 * i}; }  // stored blue, green, red

TEST(LevelPicture, PlacementsWearTheArchivesSpritesUnderTheirMarkers) {
    Fixture fixture;
    // Filled with index 0, so there is no terrain that could be mistaken for a sprite.
    fixture.level = test::ggLevel(32, 16, 0);
    fixture.level.placements = {{8, 8, 1, {}}, {20, 8, 0, {}}};
    const SpriteArchive sprites = ownSprites();
    // Goes through lev() at each call, so the facing changed further down reaches the second
    // drawing.
    const auto draw = [&] { return drawLevelPicture(fixture.lev(), {4.0, 0, placementsOnly, 0}, sprites); };

    // Scale 4: the gate covers 16 x 8 pixels about (32, 32); its marker 12 x 12 pixels on top.
    LevelPicture picture = draw();
    // The gate covers columns 24 to 39 and rows 28 to 35, and the marker columns 26 to 37, so the
    // first and the last texel stay visible at either side of it.
    EXPECT_EQ(pixelAt(picture, 24, 28), gateColour(1));
    EXPECT_EQ(pixelAt(picture, 39, 35), gateColour(8));
    EXPECT_EQ(pixelAt(picture, 32, 32), (Pixel{255, 40, 210}));
    EXPECT_EQ(pixelAt(picture, 23, 28), background);
    // The turret, 24 x 24 pixels about (80, 32), in team 1's colours.
    EXPECT_EQ(pixelAt(picture, 69, 21), (Pixel{40, 136, 168}));
    // The turret starts at column 80 - 12 = 68, which makes 67 the first column outside it and 69
    // a column inside it but clear of the marker, whose left edge is 80 - 6 = 74.
    EXPECT_EQ(pixelAt(picture, 67, 21), background);

    // Facing down: turned a quarter clockwise, the top-left texel goes to the top right.
    fixture.level.placements[0].values[gateSlot::facing] = 1;
    picture = draw();
    // The turned gate is 8 x 16 pixels, columns 28 to 35 and rows 24 to 39. The marker ends at
    // rows 26 and 37, so the corner texels now show above and below it.
    EXPECT_EQ(pixelAt(picture, 35, 24), gateColour(1));
    EXPECT_EQ(pixelAt(picture, 28, 39), gateColour(8));
    EXPECT_EQ(pixelAt(picture, 24, 28), background);

    // Without the archive, markers only.
    const LevelPicture markers = drawLevelPicture(fixture.lev(), {4.0, 0, placementsOnly, 0});
    EXPECT_EQ(pixelAt(markers, 69, 21), background);
    EXPECT_EQ(pixelAt(markers, 80, 32), (Pixel{255, 40, 210}));
}

TEST(LevelPicture, FailuresAreTheLibrarysAndWriteNothing) {
    Fixture fixture;
    const std::filesystem::path output = fixture.dir / "out.png";
    EXPECT_EQ(test::errorOf([&] { drawLevelPicture(fixture.dir / "none.lev", {}); }),
              "Could not open " + pathText(fixture.dir / "none.lev"));
    test::writeFile(fixture.dir / "broken.lev", "not a level at all, but long enough to be looked at");
    EXPECT_EQ(test::errorOf([&] { drawLevelPicture(fixture.dir / "broken.lev", {}); }), "Not a ZAM v1.4 level");
    // A picture the decoder cannot read, in a level that is otherwise whole.
    Bytes lev = test::readFile(fixture.lev());
    const std::size_t scan = lev.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    // Two bytes replace two bytes, so the offsets stored in the level still point at the right
    // places and the failure comes from the decoder.
    lev.replace(scan, 2, "\xFF\xC9");  // the scan becomes an arithmetic frame header
    test::writeFile(fixture.dir / "undecodable.lev", lev);
    EXPECT_EQ(test::errorOf([&] { drawLevelPicture(fixture.dir / "undecodable.lev", {}); }),
              "Could not decode visual JPEG");
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST(LevelPicture, WritesAnRgbPngOfThePicture) {
    Fixture fixture;
    const LevelPicture picture = fixture.draw(1.5, {});
    // The nested directory does not exist yet, so the writer has to create it.
    const std::filesystem::path output = fixture.dir / "nested" / "picture.png";
    writeLevelPicture(picture, output);
    const test::DecodedPng png = test::decodePng(test::readFile(output));
    EXPECT_TRUE(png.rgb8);
    ASSERT_EQ(png.width, picture.width);
    ASSERT_EQ(png.height, picture.height);
    // The PNG has three bytes per pixel and the picture four, so the two indices advance at
    // different steps and the fourth byte is left out.
    for (std::size_t i = 0, p = 0; i < png.rgb.size(); i += 3, p += 4)
        ASSERT_EQ(png.rgb.substr(i, 3), std::string(reinterpret_cast<const char*>(picture.pixels.data() + p), 3)) << i;
    // A directory already stands at this path, so no file can be opened there for writing.
    EXPECT_EQ(test::errorOf([&] { writeLevelPicture(picture, fixture.dir.path); }),
              "Could not create " + pathText(fixture.dir.path));
}

}  // namespace
}  // namespace zam
