/*
 * Pins how level attribute maps travel to and from 24-bit TGA files, and how a placement is packed
 * into one marker pixel. Read tests build files with tga and bgr and compare the decoded picture
 * with rgb bytes, since the file stores blue first and the decoded image red first. Write tests
 * encode a CompiledLevel and compare the bytes with a hand-made expectation or with the plain
 * referenceImage. Marker tests call the encoder and decoder directly. Files live in a TempDir made
 * inside the test, so no state is shared.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <functional>
#include <string>
#include <vector>

#include "attribute-image.hpp"
#include "attribute-palette.hpp"
#include "file-bytes.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

using test::TempDir;

// A TGA header followed by `data`; fields as given, everything else zero.
Bytes tga(std::uint16_t width, std::uint16_t height, std::uint8_t descriptor, const Bytes& data,
          std::uint8_t imageType = 2, std::uint8_t depth = 24, std::uint8_t colourMapType = 0) {
    // Pixel data starts at byte 18. Byte 0, the image ID length, stays zero; a test that wants an
    // ID puts it at the front of `data` and sets that byte itself.
    Bytes bytes(18, '\0');
    bytes[1] = static_cast<char>(colourMapType);
    bytes[2] = static_cast<char>(imageType);
    test::putU16(bytes, 12, width);
    test::putU16(bytes, 14, height);
    bytes[16] = static_cast<char>(depth);
    bytes[17] = static_cast<char>(descriptor);
    return bytes + data;
}

// File pixels are blue, green, red.
Bytes bgr(Rgb c) { return {static_cast<char>(c.blue), static_cast<char>(c.green), static_cast<char>(c.red)}; }
Bytes rgb(Rgb c) { return {static_cast<char>(c.red), static_cast<char>(c.green), static_cast<char>(c.blue)}; }

Placement placement(PlacementKind kind, std::array<std::uint8_t, 5> values, std::int32_t x = 0, std::int32_t y = 0) {
    return {x, y, static_cast<std::uint8_t>(kind), values};
}

CompiledLevel flatLevel(std::uint16_t width, std::uint16_t height, std::uint8_t index = 1) {
    CompiledLevel level;
    level.width = width;
    level.height = height;
    level.attributes.assign(std::size_t{width} * height, static_cast<char>(index));
    return level;
}

// The picture  A B / C D  stored in each row and column order the descriptor can ask for.
TEST(AttributeImageRead, EveryOrientationDecodesToTheSamePicture) {
    // All twelve components differ, so a swapped row, column or colour channel changes the
    // expected bytes.
    const Rgb a{1, 2, 3}, b{4, 5, 6}, c{7, 8, 9}, d{10, 11, 12};
    const Bytes expected = rgb(a) + rgb(b) + rgb(c) + rgb(d);
    const struct {
        std::uint8_t descriptor;
        Bytes stored;
    } cases[] = {
        {0x20, bgr(a) + bgr(b) + bgr(c) + bgr(d)},  // top-left origin
        {0x28, bgr(a) + bgr(b) + bgr(c) + bgr(d)},  // alpha bits are not looked at
        {0x00, bgr(c) + bgr(d) + bgr(a) + bgr(b)},  // bottom-left origin
        {0x30, bgr(b) + bgr(a) + bgr(d) + bgr(c)},  // top-right origin
        {0x10, bgr(d) + bgr(c) + bgr(b) + bgr(a)},  // bottom-right origin
    };
    TempDir dir;
    for (const auto& test : cases) {
        SCOPED_TRACE(int{test.descriptor});
        test::writeFile(dir / "a.tga", tga(2, 2, test.descriptor, test.stored));
        const AttributeImage image = readAttributeImage(dir / "a.tga");
        EXPECT_EQ(image.width, 2);
        EXPECT_EQ(image.height, 2);
        EXPECT_EQ(image.pixels, expected);
    }
}

TEST(AttributeImageRead, WideBottomOriginImageKeepsRowsWhole) {
    // Rows of several pixels show a row-order mistake that a 2 x 2 picture could hide.
    TempDir dir;
    // Red carries the row and green the column. Descriptor 0x00 puts the bottom row first in the
    // file, so stored row 0 has to come out last and the expected rows run 2, 1, 0.
    Bytes stored, expected;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 5; ++column) stored += bgr({std::uint8_t(row), std::uint8_t(column), 99});
    for (int row = 2; row >= 0; --row)
        for (int column = 0; column < 5; ++column) expected += rgb({std::uint8_t(row), std::uint8_t(column), 99});
    test::writeFile(dir / "a.tga", tga(5, 3, 0x00, stored));
    EXPECT_EQ(readAttributeImage(dir / "a.tga").pixels, expected);
}

TEST(AttributeImageRead, PixelsStartAfterTheImageId) {
    TempDir dir;
    Bytes file = tga(1, 1, 0x20, "IDxyz" + bgr({200, 100, 50}));
    // Pixels now begin at 18 + 5 = 23; a reader that ignored the length would take "IDx" for the
    // pixel.
    file[0] = 5;
    test::writeFile(dir / "a.tga", file);
    EXPECT_EQ(readAttributeImage(dir / "a.tga").pixels, rgb({200, 100, 50}));
}

TEST(AttributeImageRead, TrailingBytesAreIgnored) {
    TempDir dir;
    // 8 zero bytes, 17 characters and a closing zero make the 26-byte footer of TGA 2.0. The
    // reader must ask for at least the pixel bytes, not exactly that many.
    const Bytes footer = Bytes(8, '\0') + "TRUEVISION-XFILE." + '\0';
    test::writeFile(dir / "a.tga", tga(1, 1, 0x20, bgr({1, 2, 3}) + footer));
    EXPECT_EQ(readAttributeImage(dir / "a.tga").pixels, rgb({1, 2, 3}));
}

TEST(AttributeImageRead, FailureMessages) {
    const std::string notTrueColour = "Attribute map must be an uncompressed 24-bit true-color TGA";
    const Bytes onePixel = bgr({1, 2, 3});
    // The file is 18 + 2 + 3 = 23 bytes long. With an ID length of 3 the pixels would start at 21,
    // which leaves two of the three bytes needed.
    Bytes withId = tga(1, 1, 0x20, "ab" + onePixel);
    withId[0] = 3;  // claims one more ID byte than there is room for
    // The 2 x 1 row needs 6 pixel bytes and gets 5. The 65535 x 65535 row asks for 12,884,508,675,
    // more than a 32-bit count can hold, and must still end in the truncation message.
    const struct {
        const char* name;
        Bytes file;
        std::string message;
    } cases[] = {
        {"colour map", tga(1, 1, 0x20, onePixel, 2, 24, 1), notTrueColour},
        {"run-length", tga(1, 1, 0x20, onePixel, 10), notTrueColour},
        {"32-bit", tga(1, 1, 0x20, onePixel + "x", 2, 32), notTrueColour},
        {"short header", tga(1, 1, 0x20, "").substr(0, 17), notTrueColour},
        {"no width", tga(0, 5, 0x20, onePixel), "Attribute TGA has invalid dimensions"},
        {"no height", tga(5, 0, 0x20, onePixel), "Attribute TGA has invalid dimensions"},
        {"one byte short", tga(2, 1, 0x20, onePixel + "xy"), "Attribute TGA pixel data is truncated"},
        {"image ID eats pixels", withId, "Attribute TGA pixel data is truncated"},
        {"hostile size", tga(65535, 65535, 0x20, onePixel), "Attribute TGA pixel data is truncated"},
    };
    TempDir dir;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        test::writeFile(dir / "a.tga", test.file);
        EXPECT_EQ(test::errorOf([&] { readAttributeImage(dir / "a.tga"); }), test.message);
    }
    EXPECT_EQ(test::errorOf([&] { readAttributeImage(dir / "none.tga"); }),
              "Could not open " + (dir / "none.tga").string());
}

TEST(AttributeImageWrite, ThreeByTwoLevelIsExactlyHeaderAndPixels) {
    CompiledLevel level = flatLevel(3, 2);
    // The first five palette entries and index 33, the highest the writer takes, since 34 is
    // refused further down. Six cells of three bytes after the 18-byte header give 36 bytes.
    level.attributes = {0, 1, 2, 3, 4, 33};
    const Bytes expected = tga(3, 2, 0x20, "") + bgr({0, 0, 0}) + bgr({0, 152, 0}) + bgr({126, 48, 59}) +
                           bgr({77, 77, 77}) + bgr({168, 168, 168}) + bgr({0, 255, 255});
    TempDir dir;
    writeAttributeImage(level, dir / "sub/level-attributes.tga");
    const Bytes written = test::readFile(dir / "sub/level-attributes.tga");
    EXPECT_EQ(written.size(), 36u);
    EXPECT_EQ(written, expected);
    EXPECT_EQ(encodeAttributeImage(level), expected);
}

// The image written pixel by pixel, the plain way: terrain first, then every placement in order.
Bytes referenceImage(const CompiledLevel& level) {
    // Appends one cell at a time with no bands, so the result does not depend on where the writer
    // splits its work.
    Bytes bytes = tga(level.width, level.height, 0x20, "");
    for (const char cell : level.attributes) bytes += bgr(attributePalette()[static_cast<std::uint8_t>(cell)].colour);
    for (const Placement& p : level.placements) {
        const Bytes marker = bgr(encodePlacementMarker(p));
        // Overwrites in place, so a later placement on the same cell replaces an earlier one. In a
        // 700-wide image the cell (350, 150) starts at 18 + (150 * 700 + 350) * 3 = 316068.
        // Coordinates are not checked here and must lie inside the level.
        bytes.replace(18 + (static_cast<std::size_t>(p.y) * level.width + p.x) * 3, 3, marker);
    }
    return bytes;
}

// Maps that span many of the writer's bands, rows wider than a band among them, with placements on
// the first and last cells, on every row (so on every band's edges) and several on one cell.
TEST(AttributeImageWrite, BigImagesEqualThePlainEncodingByteForByte) {
    const struct {
        std::uint16_t width;
        std::uint16_t height;
    } sizes[] = {{1, 1}, {700, 300}, {999, 263}, {65535, 3}, {3, 65535}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        CompiledLevel level = flatLevel(size.width, size.height);
        // A fixed seed gives the same cells on each run. The multiplication wraps in unsigned
        // 32-bit arithmetic, which is well defined, and the remainder keeps the cell a valid
        // palette index.
        std::uint32_t seed = 12345;
        for (char& cell : level.attributes) {
            seed = seed * 1103515245 + 12345;
            cell = static_cast<char>((seed >> 16) % paletteSize);
        }
        const std::int32_t w = size.width;
        const std::int32_t h = size.height;
        // In the 1 x 1 case these cells all coincide at (0, 0) and the loop below adds one more on
        // top, so the result depends entirely on painting in order.
        level.placements = {
            placement(PlacementKind::Gate, {4, 1, 2, 3, 1}, w - 1, h - 1),
            placement(PlacementKind::Turret, {1, 2, 3, 4, 0}, 0, 0),
            placement(PlacementKind::Object, {0, 7, 3, 3, 0}, w / 2, h / 2),
            placement(PlacementKind::Teleport, {5, 1, 200, 0, 0}, w / 2, h / 2),  // the later one wins
            placement(PlacementKind::Object, {1, 2, 0, 0, 0}, 0, 0),
        };
        // One placement per row, shifted seven columns each time and wrapped at the width, with
        // the kind cycling through 0 to 4. In the 700-wide map row 101 gets column 707 % 700 = 7
        // and kind 1.
        for (std::int32_t y = 0; y < h; ++y)
            level.placements.push_back(
                placement(static_cast<PlacementKind>(y % 5), {std::uint8_t(y), 1, 2, 3, 0}, (y * 7) % w, y));
        const Bytes expected = referenceImage(level);
        EXPECT_TRUE(encodeAttributeImage(level) == expected);
        TempDir dir;
        writeAttributeImage(level, dir / "a.tga");
        EXPECT_TRUE(test::readFile(dir / "a.tga") == expected);
    }
}

TEST(AttributeImageWrite, EveryPaletteColourReadsBack) {
    // One row as wide as the palette, with each colour at the column of its own index. `expected`
    // follows the listing order instead, so the bytes match only while the palette is listed by
    // index.
    CompiledLevel level = flatLevel(static_cast<std::uint16_t>(paletteSize), 1);
    Bytes expected;
    for (const auto& entry : attributePalette()) {
        level.attributes[entry.index] = static_cast<char>(entry.index);
        expected += rgb(entry.colour);
    }
    TempDir dir;
    writeAttributeImage(level, dir / "a.tga");
    EXPECT_EQ(readAttributeImage(dir / "a.tga").pixels, expected);
}

TEST(PlacementMarker, KnownPaintings) {
    // `readBack` differs from `written` where a value has more bits than the pixel keeps. For the
    // first turret, style 2 becomes code 3 in the low four bits of red and 15 fills the high four,
    // giving 0xF3; green is 3 + 32 * 4 = 0x83. In the high-bits row 0x1F is cut to 15 and 0x41 to
    // 1, so green is 1 * 4 = 0x04.
    const struct {
        const char* name;
        Placement written;
        Rgb marker;
        Placement readBack;
    } cases[] = {
        {"turret",
         placement(PlacementKind::Turret, {2, 15, 3, 32, 0}),
         {0xF3, 0x83, 230},
         placement(PlacementKind::Turret, {2, 15, 3, 32, 0})},
        {"turret style 9",
         placement(PlacementKind::Turret, {9, 0, 0, 0, 0}),
         {0x06, 0, 230},
         placement(PlacementKind::Turret, {6, 0, 0, 0, 0})},
        {"turret high bits",
         placement(PlacementKind::Turret, {0, 0x1F, 0, 0x41, 9}),
         {0xF0, 0x04, 230},
         placement(PlacementKind::Turret, {0, 15, 0, 1, 0})},
        {"gate",
         placement(PlacementKind::Gate, {4, 1, 2, 3, 1}),
         {0x84, 0x1E, 120},
         placement(PlacementKind::Gate, {4, 1, 2, 3, 1})},
        {"teleport",
         placement(PlacementKind::Teleport, {63, 3, 0, 0, 0}),
         {0xFF, 0, 190},
         placement(PlacementKind::Teleport, {63, 3, 0, 0, 0})},
        {"teleport target",
         placement(PlacementKind::Teleport, {5, 1, 200, 0, 0}),
         {0x45, 200, 190},
         placement(PlacementKind::Teleport, {5, 1, 200, 0, 0})},
        {"smoke",
         placement(PlacementKind::Object, {0, 7, 3, 3, 0}),
         {0, 0x7F, 180},
         placement(PlacementKind::Object, {0, 7, 3, 3, 0})},
        {"flame setting keeps 3 bits",
         placement(PlacementKind::Object, {1, 200, 0, 0, 0}),
         {1, 0, 180},
         placement(PlacementKind::Object, {1, 0, 0, 0, 0})},
        {"starting place",
         placement(PlacementKind::StartingPlace, {3, 9, 9, 9, 9}),
         {3, 0, 140},
         placement(PlacementKind::StartingPlace, {3, 0, 0, 0, 0})},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(encodePlacementMarker(test.written), test.marker);
        Placement expected = test.readBack;
        // The marker carries no position; decoding takes it from the arguments. Two different
        // numbers would show swapped coordinates.
        expected.x = 7;
        expected.y = 9;
        EXPECT_EQ(decodePlacementMarker(test.marker, 7, 9), expected);
    }
}

TEST(PlacementMarker, TurretStylePermutation) {
    // Styles 2, 3 and 4 are stored as 3, 4 and 5, and style 5 as 2. With the other values zero,
    // red holds the code alone and can be compared directly.
    const std::uint8_t codeOfStyle[] = {0, 1, 3, 4, 5, 2, 6};
    for (std::uint8_t style = 0; style < 7; ++style) {
        const Rgb marker = encodePlacementMarker(placement(PlacementKind::Turret, {style, 0, 0, 0, 0}));
        EXPECT_EQ(marker.red, codeOfStyle[style]) << int{style};
        EXPECT_EQ(decodePlacementMarker(marker, 0, 0).values[0], style);
    }
    // The inverse for all 16 codes that fit in four bits: code 2 gives style 5, and codes 7 to 15,
    // which styles 0 to 6 do not produce, read as style 6.
    const std::uint8_t styleOfCode[16] = {0, 1, 5, 2, 3, 4, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6};
    for (std::uint8_t code = 0; code < 16; ++code)
        EXPECT_EQ(decodePlacementMarker({code, 0, turretMarkerBlue}, 0, 0).values[0], styleOfCode[code]) << int{code};
}

TEST(PlacementMarker, MarkerBluesAreExactlyTheFiveKindsAndNoPaletteColour) {
    int markers = 0;
    // Counting over all 256 values and then naming five that must be markers proves there is no
    // sixth. The palette check matters because a reader tells markers from terrain by blue alone.
    for (int blue = 0; blue < 256; ++blue) markers += isMarkerBlue(static_cast<std::uint8_t>(blue));
    EXPECT_EQ(markers, 5);
    for (std::uint8_t blue : {230, 120, 180, 140, 190}) EXPECT_TRUE(isMarkerBlue(blue));
    for (const auto& entry : attributePalette()) EXPECT_FALSE(isMarkerBlue(entry.colour.blue)) << entry.name;
}

TEST(PlacementMarker, UnknownKindIsRefused) {
    Placement unknown = placement(PlacementKind::Turret, {});
    unknown.kind = 5;
    EXPECT_EQ(test::errorOf([&] { encodePlacementMarker(unknown); }), "Unknown placement type");
}

TEST(AttributeImageWrite, PlacementsArePaintedOverTerrainAndReadBack) {
    CompiledLevel level = flatLevel(4, 3, 7);
    level.placements = {
        placement(PlacementKind::Gate, {4, 1, 2, 3, 1}, 3, 0),
        placement(PlacementKind::StartingPlace, {1, 0, 0, 0, 0}, 0, 2),
        placement(PlacementKind::Turret, {1, 1, 1, 1, 0}, 1, 1),
        placement(PlacementKind::Teleport, {2, 0, 0, 0, 0}, 1, 1),  // same cell: the later one wins
    };
    TempDir dir;
    writeAttributeImage(level, dir / "a.tga");
    const AttributeImage image = readAttributeImage(dir / "a.tga");
    ASSERT_EQ(image.pixels.size(), 4u * 3u * 3u);

    std::vector<Placement> found;
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 4; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * 4 + x) * 3;
            const Rgb pixel{std::uint8_t(image.pixels[at]), std::uint8_t(image.pixels[at + 1]),
                            std::uint8_t(image.pixels[at + 2])};
            if (isMarkerBlue(pixel.blue))
                found.push_back(decodePlacementMarker(pixel, x, y));
            else
                EXPECT_EQ(pixel, (Rgb{255, 255, 255}));
        }
    // The scan meets (3, 0), then (1, 1), then (0, 2), so the order is that of position, not of
    // the level's list. Placement 2 is absent because placement 3 was painted over it.
    const std::vector<Placement> expected = {level.placements[0], level.placements[3], level.placements[1]};
    EXPECT_EQ(found, expected);
}

TEST(AttributeImageWrite, RefusalsNameTheFirstFaultAndKeepThePreviousFile) {
    const auto at = [](std::int32_t x, std::int32_t y, std::uint8_t kind = 0) {
        Placement p = placement(PlacementKind::Turret, {}, x, y);
        p.kind = kind;
        return p;
    };
    CompiledLevel shortMap = flatLevel(3, 2);
    shortMap.attributes.pop_back();
    CompiledLevel badIndex = flatLevel(3, 2);
    badIndex.attributes[4] = 34;
    badIndex.placements = {at(3, 0)};  // cells are checked before placements
    // `placements` replaces the level's own list in the loop, so the index 34 row has to pass its
    // placements again to show that cells are checked first. The unknown-kind row puts a bad kind
    // ahead of an out-of-bounds placement and expects the kind to be reported: placements are
    // checked one at a time, in order.
    const struct {
        const char* name;
        CompiledLevel level;
        std::vector<Placement> placements;
        std::string message;
    } cases[] = {
        {"short map", shortMap, {}, "Cannot save a TGA with mismatched dimensions"},
        {"index 34", badIndex, badIndex.placements, "Attribute palette index is out of range"},
        {"x = width", flatLevel(3, 2), {at(0, 0), at(3, 0)}, "Cannot save an out-of-bounds placement"},
        {"y = height", flatLevel(3, 2), {at(0, 2)}, "Cannot save an out-of-bounds placement"},
        {"negative x", flatLevel(3, 2), {at(-1, 0)}, "Cannot save an out-of-bounds placement"},
        {"negative y", flatLevel(3, 2), {at(0, -1)}, "Cannot save an out-of-bounds placement"},
        {"unknown kind", flatLevel(3, 2), {at(0, 0, 5), at(9, 9)}, "Unknown placement type"},
        {"bounds before kind", flatLevel(3, 2), {at(3, 0, 9)}, "Cannot save an out-of-bounds placement"},
    };
    TempDir dir;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        test::writeFile(dir / "a.tga", "previous");
        CompiledLevel level = test.level;
        level.placements = test.placements;
        EXPECT_EQ(test::errorOf([&] { writeAttributeImage(level, dir / "a.tga"); }), test.message);
        EXPECT_EQ(test::readFile(dir / "a.tga"), "previous");
        // A refusal for a path in a directory that does not exist yet must not leave a file there
        // either.
        EXPECT_EQ(test::errorOf([&] { writeAttributeImage(level, dir / "new/b.tga"); }), test.message);
        EXPECT_FALSE(std::filesystem::exists(dir / "new/b.tga"));
    }
}

TEST(AttributeImageWrite, UnwritableTargetKeepsThePreviousFile) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no directory permission bits";
#else
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
    TempDir dir;
    test::writeFile(dir / "a.tga", "previous");
    // Without write permission the directory takes no new entries, though a.tga itself could still
    // be opened for writing. A writer that overwrote a.tga in place would succeed here and lose
    // the old contents.
    std::filesystem::permissions(dir.path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const std::string message = test::errorOf([&] { writeAttributeImage(flatLevel(2, 2), dir / "a.tga"); });
    // Restored before the checks, since files in a directory without write permission cannot be
    // deleted afterwards.
    std::filesystem::permissions(dir.path, std::filesystem::perms::owner_all);
    EXPECT_EQ(message, "Could not create " + (dir / "a.tga").string());
    EXPECT_EQ(test::readFile(dir / "a.tga"), "previous");
#endif
}

}  // namespace
}  // namespace zam
