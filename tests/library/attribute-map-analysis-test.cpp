/*
 * Checks that building a level from its attribute TGA gives the right cells, placements and error
 * messages. Fixture writes a project's files into a temporary directory, and the smaller tests
 * build it and compare the level or, through buildError, the message. The larger ones generate
 * pixels with variedPixels, store them with tgaStored and call expectScansAgree, which compares
 * the whole-level, check-only, row-by-row and file-writing builds with the plain referenceScan.
 * That comparison needs a fresh Fixture per call, because it checks whether an output file exists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "attribute-map-analysis.hpp"
#include "attribute-palette.hpp"
#include "compiled-level-writer.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

using test::TempDir;

// A top-left origin 24-bit TGA holding `pixels` row by row.
Bytes tgaOf(std::uint16_t width, std::uint16_t height, const std::vector<Rgb>& pixels) {
    // An empty `pixels` yields a bare header; tests pass that when they overwrite the file
    // themselves straight afterwards.
    Bytes bytes(18, '\0');
    bytes[2] = 2;
    test::putU16(bytes, 12, width);
    test::putU16(bytes, 14, height);
    bytes[16] = 24;
    bytes[17] = 0x20;
    for (const Rgb& p : pixels) {
        bytes.push_back(static_cast<char>(p.blue));
        bytes.push_back(static_cast<char>(p.green));
        bytes.push_back(static_cast<char>(p.red));
    }
    return bytes;
}

std::vector<Rgb> blank(std::uint16_t width, std::uint16_t height) {
    return std::vector<Rgb>(std::size_t{width} * height, Rgb{});
}

// gg and normal write to the same fixed names inside `dir`, so a second project made from one
// Fixture replaces the attribute image of the first on disk.
struct Fixture {
    TempDir dir;

    // A normal project whose visual JPEG has the attribute image's size unless told otherwise.
    LevelProject normal(std::uint16_t width, std::uint16_t height, const std::vector<Rgb>& pixels) {
        // Starts as a Gg project and adds what a normal one needs: the mode and a visual. A JPEG
        // header is enough, as the build needs the picture's size and otherwise takes over its
        // bytes unchanged.
        LevelProject project = gg(width, height, pixels);
        project.config.mode = LevelMode::Normal;
        project.visualPath = dir / "visual.jpg";
        test::writeFile(project.visualPath, test::jpegHeaderOnly(width, height));
        return project;
    }

    LevelProject gg(std::uint16_t width, std::uint16_t height, const std::vector<Rgb>& pixels) {
        LevelProject project;
        project.projectPath = dir / "level.videvodo.json";
        project.attributesPath = dir / "level-attributes.tga";
        project.config.mode = LevelMode::Gg;
        test::writeFile(project.attributesPath, tgaOf(width, height, pixels));
        return project;
    }
};

// Success comes back as the word "built", so a build that should have failed shows up as an
// ordinary text mismatch.
std::string buildError(const LevelProject& project) {
    try {
        buildLevel(project);
    } catch (const std::exception& error) {
        return error.what();
    }
    return "built";
}

TEST(BuildLevel, TurnsPaletteColoursIntoCellsAndMarkersIntoPlacements) {
    Fixture f;
    // Pixels run row by row, so the third one, the marker with blue 140, sits at (0, 1). It
    // becomes a placement of kind 3 with value 2 and leaves cell 0 behind; (0, 152, 0) is cell 1
    // and (77, 77, 77) cell 3.
    const LevelProject project = f.normal(2, 2, {{0, 152, 0}, {0, 0, 0}, {2, 0, 140}, {77, 77, 77}});
    const CompiledLevel level = buildLevel(project);

    EXPECT_EQ(level.width, 2);
    EXPECT_EQ(level.height, 2);
    EXPECT_EQ(level.attributes, Bytes({1, 0, 0, 3}));
    ASSERT_EQ(level.placements.size(), 1u);
    EXPECT_EQ(level.placements[0], (Placement{0, 1, 3, {2, 0, 0, 0, 0}}));
    EXPECT_EQ(level.visualJpeg, test::readFile(project.visualPath));
    EXPECT_TRUE(level.parallaxJpeg.empty());
    EXPECT_EQ(level.config, project.config);
}

TEST(BuildLevel, CellUnderAMarkerIsLandOnlyForSmokeAndFlameGenerators) {
    struct Case {
        Rgb marker;
        char cell;
        Placement placement;
    };
    // Blue picks the kind, and the cell is 1 only for blue 180 with red 0 or 1. The turret with
    // red and green 255 shows the unpacking: the low four bits of red, 15, read as style 6 and the
    // high four as 15, while green splits into 3 and 63.
    const Case cases[] = {
        {{0, 0, 180}, 1, {0, 0, 2, {0, 0, 0, 0, 0}}},        // smoke generator
        {{1, 0, 180}, 1, {0, 0, 2, {1, 0, 0, 0, 0}}},        // flame generator
        {{2, 0, 180}, 0, {0, 0, 2, {2, 0, 0, 0, 0}}},        // mine
        {{255, 255, 230}, 0, {0, 0, 0, {6, 15, 3, 63, 0}}},  // turret, direction out of range
        {{0x84, 0x1E, 120}, 0, {0, 0, 1, {4, 1, 2, 3, 1}}},  // gate
        {{0xFF, 0, 190}, 0, {0, 0, 4, {63, 3, 0, 0, 0}}},    // teleport
        {{3, 77, 140}, 0, {0, 0, 3, {3, 0, 0, 0, 0}}},       // starting place, green ignored
    };
    for (const Case& c : cases) {
        Fixture f;
        const CompiledLevel level = buildLevel(f.gg(1, 1, {c.marker}));
        const std::string label = std::to_string(c.marker.red) + "," + std::to_string(c.marker.blue);
        EXPECT_EQ(level.attributes, Bytes(1, c.cell)) << label;
        ASSERT_EQ(level.placements.size(), 1u) << label;
        EXPECT_EQ(level.placements[0], c.placement) << label;
    }
}

TEST(BuildLevel, PlacementsComeOutRowByRowThenLeftToRight) {
    Fixture f;
    std::vector<Rgb> pixels = blank(3, 3);
    // Painted in the reverse of scan order with red counting 0 to 3, so a correct scan finds the
    // values 3, 2, 1, 0.
    pixels[2 * 3 + 0] = {0, 0, 140};  // (0, 2)
    pixels[1 * 3 + 2] = {1, 0, 140};  // (2, 1)
    pixels[1 * 3 + 0] = {2, 0, 140};  // (0, 1)
    pixels[0 * 3 + 2] = {3, 0, 140};  // (2, 0)
    const CompiledLevel level = buildLevel(f.gg(3, 3, pixels));

    ASSERT_EQ(level.placements.size(), 4u);
    const std::pair<int, int> order[] = {{2, 0}, {0, 1}, {2, 1}, {0, 2}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(level.placements[i].x, order[i].first);
        EXPECT_EQ(level.placements[i].y, order[i].second);
        EXPECT_EQ(level.placements[i].values[0], static_cast<std::uint8_t>(3 - i));
    }
}

TEST(BuildLevel, NamesTheFirstIllegalColourInScanOrder) {
    struct Case {
        std::vector<std::pair<std::size_t, Rgb>> painted;  // cell index in a 13 x 8 image
        std::string message;
    };
    // The image has 13 * 8 = 104 cells, so 7 * 13 + 12 = 103 is the last one. In the second case
    // the cell painted first, 94, comes after 90 in the scan, so (12, 6) must be named.
    const Case cases[] = {
        {{{7 * 13 + 12, {0, 151, 0}}}, "Illegal attribute color at (12, 7): rgb(0, 151, 0)"},
        {{{7 * 13 + 3, {1, 2, 3}}, {6 * 13 + 12, {0, 0, 1}}}, "Illegal attribute color at (12, 6): rgb(0, 0, 1)"},
        {{{0, {255, 255, 254}}, {1, {9, 9, 9}}}, "Illegal attribute color at (0, 0): rgb(255, 255, 254)"},
        // The colour just before an illegal one does not mask it.
        {{{4, {0, 152, 0}}, {5, {0, 152, 1}}}, "Illegal attribute color at (5, 0): rgb(0, 152, 1)"},
    };
    for (const Case& c : cases) {
        Fixture f;
        std::vector<Rgb> pixels = blank(13, 8);
        for (const auto& [cell, colour] : c.painted) pixels[cell] = colour;
        EXPECT_EQ(buildError(f.gg(13, 8, pixels)), c.message);
    }

    Fixture f;
    std::vector<Rgb> pixels = blank(13, 8);
    // The same last cell with a legal colour builds, so the refusal above comes from the colour
    // and not from the position.
    pixels[7 * 13 + 12] = {0, 152, 0};
    EXPECT_EQ(buildLevel(f.gg(13, 8, pixels)).attributes[7 * 13 + 12], 1);
}

TEST(BuildLevel, AcceptsAtMost1024Markers) {
    Fixture f;
    const std::vector<Rgb> full(1024, Rgb{0, 0, 140});
    EXPECT_EQ(buildLevel(f.gg(1024, 1, full)).placements.size(), 1024u);

    // Marker 1025 sits at x = 1024 and the illegal colour at x = 1025. The scan stops at whichever
    // comes first, so the limit is reported.
    std::vector<Rgb> over(1025, Rgb{0, 0, 140});
    over.push_back({0, 151, 0});  // the marker limit is met before this pixel
    EXPECT_EQ(buildError(f.gg(1026, 1, over)), "Attribute map contains more than 1024 placements");
}

TEST(BuildLevel, VisualMustHaveTheAttributeImageSize) {
    const std::pair<int, int> visuals[] = {{640, 480}, {641, 481}, {639, 481}};
    for (const auto& [width, height] : visuals) {
        Fixture f;
        LevelProject project = f.normal(640, 481, blank(640, 481));
        test::writeFile(project.visualPath,
                        test::jpegHeaderOnly(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)));
        EXPECT_EQ(buildError(project), "Visual JPEG and attribute TGA dimensions differ") << width << "x" << height;
    }
}

TEST(BuildLevel, VisualThatIsNoJpegFails) {
    Fixture f;
    LevelProject project = f.normal(4, 4, blank(4, 4));
    test::writeFile(project.visualPath, "\x89PNG\r\n\x1a\n....");
    EXPECT_EQ(buildError(project), "Asset is not a JPEG file");
}

TEST(BuildLevel, ParallaxMayNotExceedTheLevelInEitherDimension) {
    struct Case {
        std::uint16_t width, height;
        bool accepted;
    };
    // Equal size is allowed. Each refused size is one pixel too large in one dimension while the
    // other fits, so both comparisons are needed.
    const Case cases[] = {{40, 30, true}, {40, 29, true}, {10, 5, true}, {41, 30, false}, {40, 31, false}};
    for (const Case& c : cases) {
        Fixture f;
        LevelProject project = f.normal(40, 30, blank(40, 30));
        // Without this rule the parallax file is not read and the oversized cases would build.
        project.config.rules.parallax = true;
        project.parallaxPath = f.dir / "parallax.jpg";
        const Bytes parallax = test::jpegHeaderOnly(c.width, c.height);
        test::writeFile(project.parallaxPath, parallax);
        if (c.accepted) {
            EXPECT_EQ(buildLevel(project).parallaxJpeg, parallax) << c.width << "x" << c.height;
        } else {
            EXPECT_EQ(buildError(project), "Parallax JPEG cannot be larger than the level in either dimension")
                << c.width << "x" << c.height;
        }
    }
}

TEST(BuildLevel, ReadsNoPictureItDoesNotNeed) {
    Fixture f;
    LevelProject gg = f.gg(3, 2, blank(3, 2));
    gg.visualPath = f.dir / "missing.jpg";
    const CompiledLevel level = buildLevel(gg);
    EXPECT_TRUE(level.visualJpeg.empty());
    EXPECT_EQ(level.attributes, Bytes(6, '\0'));

    // Parallax off: the named file is not a JPEG and is never read (asset validation only warns).
    LevelProject normal = f.normal(3, 2, blank(3, 2));
    normal.parallaxPath = f.dir / "not-a-jpeg.jpg";
    test::writeFile(normal.parallaxPath, "plain text");
    EXPECT_TRUE(buildLevel(normal).parallaxJpeg.empty());
}

TEST(BuildLevel, AssetChecksComeFirst) {
    Fixture f;
    LevelProject project = f.gg(2, 2, blank(2, 2));
    // The project now has two faults, an unreadable map and a 200-character maker. The maker is
    // reported, so settings are checked before the image is decoded; once the maker is shortened,
    // the map's own fault comes out.
    test::writeFile(project.attributesPath, "not a TGA at all");
    project.config.maker = std::string(200, 'm');
    EXPECT_EQ(buildError(project), "Maker exceeds its 127 character limit");

    project.config.maker = "Anonymous";
    EXPECT_EQ(buildError(project), "Attribute map must be an uncompressed 24-bit true-color TGA");

    project.attributesPath = f.dir / "gone.tga";
    EXPECT_EQ(buildError(project), "Attribute TGA does not exist: " + project.attributesPath.string());
}

// The scan as plainly as it can be written: every pixel on its own, in top-down scan order.
CompiledLevel referenceScan(std::uint16_t width, std::uint16_t height, const std::vector<Rgb>& pixels) {
    // Markers are tested before the palette, and the limit before the marker is stored, so the
    // 1025th throws. The texts must match the builder's word for word, because outcomes are
    // compared as strings.
    CompiledLevel level;
    level.width = width;
    level.height = height;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const Rgb p = pixels[i];
        const auto x = static_cast<std::int32_t>(i % width);
        const auto y = static_cast<std::int32_t>(i / width);
        if (isMarkerBlue(p.blue)) {
            if (level.placements.size() == maxPlacements)
                throw std::runtime_error("Attribute map contains more than 1024 placements");
            level.placements.push_back(decodePlacementMarker(p, x, y));
            level.attributes.push_back(p.blue == objectMarkerBlue && p.red <= 1 ? 1 : 0);
        } else if (const auto index = paletteIndexOf(p)) {
            level.attributes.push_back(static_cast<char>(*index));
        } else {
            throw std::runtime_error("Illegal attribute color at (" + std::to_string(x) + ", " + std::to_string(y) +
                                     "): rgb(" + std::to_string(p.red) + ", " + std::to_string(p.green) + ", " +
                                     std::to_string(p.blue) + ")");
        }
    }
    return level;
}

// `pixels` (top row first, left to right) stored with the descriptor's row and column order.
Bytes tgaStored(std::uint16_t width, std::uint16_t height, const std::vector<Rgb>& pixels, std::uint8_t descriptor) {
    const bool top = (descriptor & 0x20) != 0;
    const bool mirrored = (descriptor & 0x10) != 0;
    std::vector<Rgb> stored;
    // Rows and columns are flipped separately: with height 5 and no top bit, stored row 0 is
    // picture row 4; with width 3 mirrored, stored column 0 is picture column 2.
    for (std::size_t row = 0; row < height; ++row) {
        const std::size_t y = top ? row : height - 1 - row;
        for (std::size_t column = 0; column < width; ++column)
            stored.push_back(pixels[y * width + (mirrored ? width - 1 - column : column)]);
    }
    Bytes bytes = tgaOf(width, height, stored);
    bytes[17] = static_cast<char>(descriptor);
    return bytes;
}

// Stretches of random palette colours and lengths, some marker pixels, and now and then a colour
// that differs from its neighbours' in one component only.
std::vector<Rgb> variedPixels(std::size_t count, std::mt19937& random, int markerPercent, bool withIllegal) {
    const auto& palette = attributePalette();
    const Rgb markers[] = {{3, 9, 230}, {0x84, 0x1E, 120}, {0, 0, 180}, {1, 7, 180}, {2, 0, 140}, {0xFF, 4, 190}};
    std::vector<Rgb> pixels;
    while (pixels.size() < count) {
        const Rgb colour = palette[random() % palette.size()].colour;
        // About one stretch in four may reach 40 pixels and the others stop at 6, so equal
        // neighbours both fill and straddle groups of four.
        const std::size_t stretch = 1 + random() % (random() % 4 == 0 ? 40 : 6);
        for (std::size_t i = 0; i < stretch && pixels.size() < count; ++i) {
            if (static_cast<int>(random() % 100) < markerPercent)
                pixels.push_back(markers[random() % std::size(markers)]);
            else
                pixels.push_back(colour);
        }
    }
    if (withIllegal) {
        // Flipping the lowest bit gives a colour one step from a legal one: (77, 77, 77) becomes
        // (77, 77, 76), and (0, 152, 0), whose blue is 0, becomes (0, 153, 0). `count` must not be
        // zero here.
        Rgb& odd = pixels[random() % count];
        odd = palette[random() % palette.size()].colour;
        if (odd.blue == 0)
            odd.green ^= 1;
        else
            odd.blue ^= 1;  // no marker blue is odd-one-off a palette blue
        // If the flipped colour happens to be a marker or another palette entry, a colour known to
        // be illegal takes its place, so the caller does get an illegal pixel.
        if (isMarkerBlue(odd.blue) || paletteIndexOf(odd)) odd = {0, 151, 0};
    }
    return pixels;
}

// `level` is assigned only when the scan returns; after an exception it keeps its earlier value
// and the message is the result.
std::string outcome(const std::function<CompiledLevel()>& scan, CompiledLevel& level) {
    try {
        level = scan();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "built";
}

// Every way of building `project` agrees with a plain scan of `pixels`: the same cells, placements
// and first failure; the file written from the streamed cells is the one writeLevel writes,
// refusals included.
void expectScansAgree(Fixture& f, const LevelProject& project, std::uint16_t width, std::uint16_t height,
                      const std::vector<Rgb>& pixels) {
    CompiledLevel built, expected, checked, written;
    const std::string result = outcome([&] { return buildLevel(project); }, built);
    ASSERT_EQ(result, outcome([&] { return referenceScan(width, height, pixels); }, expected));
    // The builds that keep no cells fail alike and agree in everything else; the file
    // written from the streamed cells is the one writeLevel writes, refusals included.
    ASSERT_EQ(outcome([&] { return checkLevelBuilds(project); }, checked), result);
    // Handed out row by row, in order, after the size: the same cells, the same failure.
    CompiledLevel handed;
    Bytes rows;
    std::string sizes;
    // The callbacks append to `sizes` and `rows`, so one sink can serve two readers as long as
    // both strings are cleared in between. Row y must arrive when exactly y rows are in, so a
    // skipped, repeated or reordered row fails.
    const AttributeRowSink sink{
        [&](std::uint16_t w, std::uint16_t h) { sizes += std::to_string(w) + "x" + std::to_string(h) + " "; },
        [&](std::size_t y, std::string_view cells) {
            ASSERT_EQ(y * width, rows.size());
            ASSERT_EQ(cells.size(), width);
            rows += cells;
        }};
    ASSERT_EQ(outcome([&] { return buildLevelRows(project, sink); }, handed), result);
    // A level can build and still be refused by writeLevel, so `whole` holds the build's message,
    // the writer's message, or "succeeded" when neither threw. outcome says "built" for success,
    // hence the translation below.
    const std::string whole =
        result != "built" ? result : test::errorOf([&] { writeLevel(built, f.dir / "whole.lev"); });
    const std::string streamed = outcome([&] { return buildLevelFile(project, f.dir / "streamed.lev"); }, written);
    ASSERT_EQ(streamed, whole == "succeeded" ? "built" : whole);
    // A refused build must leave no file behind. This relies on the directory being new: a
    // streamed.lev from an earlier call would break the check.
    EXPECT_EQ(std::filesystem::exists(f.dir / "streamed.lev"), whole == "succeeded");
    if (result != "built") return;
    EXPECT_EQ(built.attributes, expected.attributes);
    EXPECT_EQ(built.placements, expected.placements);
    EXPECT_TRUE(checked.attributes.empty());
    // This build returns no cells; filling them in from `built` lets one comparison cover the
    // remaining fields.
    checked.attributes = built.attributes;
    EXPECT_EQ(checked, built);
    EXPECT_EQ(sizes, std::to_string(width) + "x" + std::to_string(height) + " ");
    EXPECT_EQ(rows, built.attributes);
    handed.attributes = built.attributes;
    EXPECT_EQ(handed, built);
    if (whole != "succeeded") return;
    EXPECT_TRUE(written.attributes.empty());
    written.attributes = built.attributes;
    EXPECT_EQ(written, built);
    EXPECT_EQ(test::readFile(f.dir / "streamed.lev"), test::readFile(f.dir / "whole.lev"));
    // The compiled level hands out the same rows, its runs crossing row ends.
    rows.clear();
    sizes.clear();
    CompiledLevel read = readLevelRows(f.dir / "streamed.lev", sink);
    EXPECT_EQ(rows, built.attributes);
    read.attributes = rows;
    EXPECT_EQ(read, readLevel(f.dir / "streamed.lev"));

    CompiledLevel decoded;
    analyseAttributeImage(readAttributeImage(project.attributesPath), decoded);
    EXPECT_EQ(decoded.attributes, expected.attributes);
    EXPECT_EQ(decoded.placements, expected.placements);
}

// Widths around the four-pixel groups the scan compares at once, and sizes that span several read
// bands; every row and column order; the same cells, placements and first failure as a plain scan.
TEST(BuildLevel, VariedMapsScanAsAPixelByPixelReadingDoes) {
    struct Shape {
        std::uint16_t width, height;
    };
    const Shape shapes[] = {{1, 7}, {2, 5}, {3, 3}, {4, 4}, {5, 9}, {7, 2}, {8, 8}, {13, 11}, {211, 1300}, {4099, 70}};
    std::mt19937 random(12);
    for (const Shape shape : shapes) {
        for (const std::uint8_t descriptor : {0x20, 0x00, 0x30, 0x10}) {
            for (const bool withIllegal : {false, true}) {
                // Large maps get no markers: three percent of 211 * 1300 = 274300 pixels would be
                // about 8200, far over the limit of 1024, and the scan would stop early. The
                // largest of the small maps has 143 cells and cannot reach the limit.
                const int markerPercent = shape.width * shape.height > 100000 ? 0 : 3;
                const std::vector<Rgb> pixels =
                    variedPixels(std::size_t{shape.width} * shape.height, random, markerPercent, withIllegal);
                Fixture f;
                LevelProject project = f.gg(shape.width, shape.height, {});
                test::writeFile(project.attributesPath, tgaStored(shape.width, shape.height, pixels, descriptor));
                SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + " descriptor " +
                             std::to_string(descriptor) + (withIllegal ? " with an illegal pixel" : ""));

                expectScansAgree(f, project, shape.width, shape.height, pixels);
            }
        }
    }
}

// A map big enough to be scanned in two halves: a stretch of one colour across the middle row,
// markers on both sides of it, and failures in either half or in both, where the first failure a
// scan from the top meets decides, the placements of both halves counted together.
TEST(BuildLevel, AMapScannedInHalvesHasTheOutcomeOfOneScanFromTheTop) {
    constexpr std::uint16_t width = 2048;
    constexpr std::uint16_t height = 1400;
    // 2048 * 1400 * 3 = 8601600 bytes. Should the threshold grow past that, compilation stops here
    // instead of the test quietly covering a single scan only.
    static_assert(std::uint64_t{width} * height * 3 >= attributeScanHalvesBytes);
    constexpr std::size_t middle = height / 2;
    const Rgb marker{3, 9, 230};
    const Rgb illegal{0, 151, 0};
    ASSERT_FALSE(paletteIndexOf(illegal));
    std::mt19937 random(7);
    std::vector<Rgb> base = variedPixels(std::size_t{width} * height, random, 0, false);
    // Rows 690 to 709 share one colour, so a run of equal pixels crosses the seam at row 700.
    std::fill(base.begin() + (middle - 10) * width, base.begin() + (middle + 10) * width, attributePalette()[5].colour);

    // `count` markers along row `row`, three cells apart.
    const auto markers = [&](std::vector<Rgb>& pixels, std::size_t row, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) pixels[row * width + 3 * i] = marker;
    };
    const auto put = [&](std::vector<Rgb>& pixels, std::size_t x, std::size_t y, Rgb colour) {
        pixels[y * width + x] = colour;
    };
    const struct {
        const char* name;
        std::function<void(std::vector<Rgb>&)> change;
    } cases[] = {
        {"markers in both halves, at the seam too",
         [&](std::vector<Rgb>& p) {
             markers(p, 10, 4);
             markers(p, middle - 1, 3);
             markers(p, middle, 3);
             markers(p, height - 1, 5);
         }},
        {"an illegal colour in each half",
         [&](std::vector<Rgb>& p) {
             put(p, 5, 100, illegal);
             put(p, 7, 1000, illegal);
         }},
        {"an illegal colour in the second half only", [&](std::vector<Rgb>& p) { put(p, 7, 1000, illegal); }},
        {"too many markers across the halves",
         [&](std::vector<Rgb>& p) {
             // 600 markers in each half stay under 1024, but together they make 1200. The 1025th
             // is the 425th of row 900.
             markers(p, 50, 600);
             markers(p, 900, 600);
         }},
        {"the second half's illegal colour before the excess marker",
         [&](std::vector<Rgb>& p) {
             // The first half holds 1000 markers. The illegal pixel at (0, 700) is met before the
             // 1025th marker in row 800, so the colour is reported although the total of 1100 is
             // over the limit.
             markers(p, 50, 600);
             markers(p, 51, 400);
             put(p, 0, middle, illegal);
             markers(p, 800, 100);
         }},
        {"the excess marker before the second half's illegal colour",
         [&](std::vector<Rgb>& p) {
             // The same counts, but the 25th marker of row 800 is now met before the illegal pixel
             // in row 1300, so the limit is reported.
             markers(p, 50, 600);
             markers(p, 51, 400);
             markers(p, 800, 100);
             put(p, 0, height - 100, illegal);
         }},
    };
    for (const auto& test : cases) {
        std::vector<Rgb> pixels = base;
        test.change(pixels);
        // With descriptor 0x00 the file starts with the picture's bottom rows, so the front half
        // of the file is the lower half of the picture.
        for (const std::uint8_t descriptor : {0x20, 0x00}) {
            SCOPED_TRACE(std::string(test.name) + ", descriptor " + std::to_string(descriptor));
            Fixture f;
            LevelProject project = f.gg(width, height, {});
            test::writeFile(project.attributesPath, tgaStored(width, height, pixels, descriptor));
            expectScansAgree(f, project, width, height, pixels);
        }
    }
}

TEST(AnalyseAttributeImage, ReplacesOnlyTheMapOfALevelItIsGivenAgain) {
    CompiledLevel level;
    level.config.maker = "kept";
    level.visualJpeg = "kept";
    // Pixels are given as red, green, blue. The explicit length is needed because the literal
    // contains zero bytes, at which a plain C string would end. 0x8C is 140, the starting-place
    // blue, so the first and third pixels are markers.
    analyseAttributeImage({3, 1,
                           Bytes("\0\0\x8C"
                                 "\0\x98\0"
                                 "\0\0\x8C",
                                 9)},
                          level);
    EXPECT_EQ(level.placements.size(), 2u);

    // The second call must drop the two placements and three cells of the first, not add to them,
    // while config and visualJpeg stay as they were. 0x4D is 77, so the new cells are 3 and 0.
    analyseAttributeImage({1, 2,
                           Bytes("\x4D\x4D\x4D"
                                 "\0\0\0",
                                 6)},
                          level);
    EXPECT_EQ(level.width, 1);
    EXPECT_EQ(level.height, 2);
    EXPECT_EQ(level.attributes, Bytes({3, 0}));
    EXPECT_TRUE(level.placements.empty());
    EXPECT_EQ(level.config.maker, "kept");
    EXPECT_EQ(level.visualJpeg, "kept");
}

}  // namespace
}  // namespace zam
