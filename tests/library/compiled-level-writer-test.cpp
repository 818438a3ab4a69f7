/*
 * Checks that levels are turned into the exact bytes of a .lev file and read back unchanged.
 * Expected bytes are written out by hand for small levels and config blocks; for attribute runs a
 * plain cell-by-cell encoder is the reference for the whole-map encoder, for feeding in pieces and
 * for two joined coders. Refused levels must give their message and leave no file behind. The
 * round trips decode with the reader's functions, so they hold only while both sides agree on the
 * layout.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <stdexcept>

#include "compiled-level-file.hpp"
#include "compiled-level-writer.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

// The run-length code cell by cell, the plain way, to hold the word-at-a-time encoder against.
Bytes referenceEncode(std::string_view cells) {
    Bytes out;
    const auto emit = [&](unsigned index, unsigned length) {
        out.push_back(static_cast<char>(index * 4 + length % 4));
        out.push_back(static_cast<char>(length / 4));
    };
    unsigned index = static_cast<std::uint8_t>(cells[0]);
    unsigned length = 0;
    for (const char c : cells) {
        const unsigned cell = static_cast<std::uint8_t>(c);
        if (cell != index || length == 1023) {
            emit(index, length);
            index = cell;
            length = 0;
        }
        ++length;
    }
    emit(index, length);
    return out + "\xFF\xFF";
}

TEST(CompiledLevelWriter, SmallestGgLevelByteForByte) {
    // Header and config take 34 + 924 = 958 bytes and the dimensions 4 more. With no parallax the
    // last two offsets are both 962.
    Bytes expected = Bytes("ZAM level file v1.4\r\n\x1A") + Bytes(12, '\0');
    test::putU32(expected, 22, 958);
    test::putU32(expected, 26, 962);
    test::putU32(expected, 30, 962);
    Bytes config(924, '\0');
    config.replace(0, 9, "Anonymous");
    const std::uint8_t rules[] = {0, 10, 10, 80, 90, 170, 0, 10, 10, 10, 10, 0, 0, 1};
    for (std::size_t i = 0; i < std::size(rules); ++i) config[256 + i] = static_cast<char>(rules[i]);
    config.replace(270, 9, "the earth");
    config.replace(398, 4, "\x01\x14\x14\x14");
    config.replace(404, 2, "\x39\x30");  // 12345
    expected += config;
    // Width 1 and height 1, a placement count of 0, then one cell of index 1 as 0x05 0x00 and the
    // end pair, which is written even though the map is already full.
    expected += Bytes("\x01\x00\x01\x00", 4) + Bytes(4, '\0') + Bytes("\x05\x00\xFF\xFF", 4);
    ASSERT_EQ(expected.size(), 970u);

    const CompiledLevel level = test::ggLevel(1, 1, 1);
    EXPECT_EQ(encodeLevel(level), expected);
    test::TempDir dir;
    writeLevel(level, dir / "one.lev");
    EXPECT_EQ(test::readFile(dir / "one.lev"), expected);
}

TEST(CompiledLevelWriter, GgLevelStoresDimensionsInsteadOfAJpeg) {
    CompiledLevel level = test::ggLevel(300, 200);
    // The JPEG is set to show that it is left out: just 300 = 0x012C and 200 = 0x00C8 follow the
    // config, low byte first, so both later offsets are 962.
    level.visualJpeg = test::jpegHeaderOnly(300, 200);
    const Bytes file = encodeLevel(level);
    EXPECT_EQ(file.substr(958, 4), Bytes("\x2C\x01\xC8\x00", 4));
    EXPECT_EQ(test::getU32(file, 26), 962u);
    EXPECT_EQ(test::getU32(file, 30), 962u);
    EXPECT_EQ(file.size(), 962 + 4 + encodeAttributes(level.attributes).size());
}

TEST(CompiledLevelWriter, EncodesRuns) {
    struct Case {
        Bytes cells;
        Bytes section;
    };
    // 2500 cells split into 1023 + 1023 + 454, and 454 = 113 * 4 + 2 makes the last run of index 1
    // 0x06 0x71. With 1024 cells a single one is left over, 0x05 0x00.
    const Case cases[] = {
        {Bytes(2500, '\x01'), Bytes("\x07\xFF\x07\xFF\x06\x71\xFF\xFF", 8)},
        {Bytes(1023, '\x01'), Bytes("\x07\xFF\xFF\xFF", 4)},
        {Bytes(1024, '\x01'), Bytes("\x07\xFF\x05\x00\xFF\xFF", 6)},
        {Bytes(2046, '\x00'), Bytes("\x03\xFF\x03\xFF\xFF\xFF", 6)},
        {Bytes("\x21\x21\x00\x21", 4), Bytes("\x86\x00\x01\x00\x85\x00\xFF\xFF", 8)},
        {Bytes(9, '\x02') + Bytes(7, '\x03'), Bytes("\x09\x02\x0F\x01\xFF\xFF", 6)},
    };
    for (const auto& [cells, section] : cases) EXPECT_EQ(encodeAttributes(cells), section) << cells.size() << " cells";
}

TEST(CompiledLevelWriter, WordScanPiecesAndJoinedCodersAgreeWithCellByCellEncoding) {
    std::mt19937 random(20240611);
    for (int round = 0; round < 200; ++round) {
        // Stretches of every length around the word size and the run limit, at every alignment.
        Bytes cells;
        const std::size_t target = 1 + random() % 5000;
        while (cells.size() < target) {
            const std::size_t choice = random() % 10;
            // Seven in ten stretches have 1 to 20 cells, two in ten 1000 to 1059, and one in ten
            // 2046, exactly two full runs. The last stretch may go past the target, so later steps
            // use cells.size().
            const std::size_t length = choice < 7 ? 1 + random() % 20 : (choice < 9 ? 1000 + random() % 60 : 2046);
            cells.append(length, static_cast<char>(random() % 34));
        }
        ASSERT_EQ(encodeAttributes(cells), referenceEncode(cells)) << "round " << round;
        ASSERT_EQ(decodeAttributes(encodeAttributes(cells), 0, cells.size()), cells) << "round " << round;

        // Fed in pieces of any size, empty ones included, a stretch running on across pieces.
        const auto feed = [&](AttributeRunCoder& coder, std::string_view part) {
            for (std::size_t at = 0; at < part.size();) {
                // A piece may have 0 cells; `at` then stays where it is and the next draw tries
                // again. The minimum keeps the last piece inside the part.
                const std::size_t piece =
                    std::min<std::size_t>(random() % 3 == 0 ? random() % 3 : random() % 1500, part.size() - at);
                codeCells(coder, part.substr(at, piece));
                at += piece;
            }
        };
        AttributeRunCoder coder;
        feed(coder, cells);
        ASSERT_EQ(finishRunCoding(coder), referenceEncode(cells)) << "round " << round << " in pieces";

        // Split anywhere, the ends included, between a coder and one that follows it, then joined.
        const std::size_t split = random() % (cells.size() + 1);
        AttributeRunCoder first;
        AttributeRunCoder next;
        // Set before any cells are fed. This coder cannot know how many cells of its first stretch
        // still belong to the run before it: 1000 cells and 1000 more of the same index must come
        // out as 1023 + 977, not as 1000 + 1000, and that is settled by the join.
        next.follows = true;
        feed(first, std::string_view(cells).substr(0, split));
        feed(next, std::string_view(cells).substr(split));
        joinRunCoding(first, next);
        ASSERT_EQ(finishRunCoding(first), referenceEncode(cells)) << "round " << round << " split at " << split;
    }
}

TEST(CompiledLevelWriter, RefusesIndicesBeyondThePalette) {
    // 0x21 is index 33, the last valid one, and 0x22 is 34.
    const char* const outOfRange = "Attribute palette index is out of range";
    // Inside the first word, deep in a long stretch, and as the very last cell.
    for (const std::size_t at : {std::size_t{0}, std::size_t{3}, std::size_t{1500}, std::size_t{4095}}) {
        Bytes cells(4096, '\x21');
        cells[at] = '\x22';
        EXPECT_EQ(test::errorOf([&] { encodeAttributes(cells); }), outOfRange) << at;
    }
    EXPECT_EQ(test::errorOf([] { encodeAttributes(Bytes(1, '\xFF')); }), outOfRange);
    EXPECT_EQ(test::errorOf([] { encodeAttributes(""); }), "Cannot encode an empty attribute map");

    // In pieces: the first cell of a piece that breaks a stretch is checked too.
    AttributeRunCoder coder;
    codeCells(coder, Bytes(5, '\x21'));
    EXPECT_EQ(test::errorOf([&] { codeCells(coder, "\x21\x22"); }), outOfRange);
    // An empty piece is accepted; the error comes on finishing a coder that was never given a
    // cell.
    AttributeRunCoder empty;
    codeCells(empty, "");
    EXPECT_EQ(test::errorOf([&] { finishRunCoding(empty); }), "Cannot encode an empty attribute map");
}

TEST(CompiledLevelWriter, EncodesTheConfigBlock) {
    LevelConfig config;
    config.maker = "Zo\xC3\xAB";
    config.email = "z@example.org";
    config.rules.parallax = true;
    config.rules.disableRunningWater = true;
    config.gg.shape = false;
    config.gg.randomSeed = 0x01020304;
    config.gg.signTexts = {{"one", "two"}, {"three", ""}};
    const Bytes block = encodeConfig(config);
    ASSERT_EQ(block.size(), 924u);
    // The UTF-8 bytes C3 AB become the single Latin-1 byte EB, and zeros follow the text.
    EXPECT_EQ(block.substr(0, 5), Bytes("Zo\xEB\0\0", 5));
    EXPECT_EQ(block.substr(128, 14), Bytes("z@example.org\0", 14));
    EXPECT_EQ(block.substr(256, 14), Bytes("\x01\x0A\x0A\x50\x5A\xAA\x01\x0A\x0A\x0A\x0A\x00\x00\x00", 14));
    // Two zero bytes at 402 and 403 separate the densities from the seed, which starts at 404 with
    // its lowest byte first.
    EXPECT_EQ(block.substr(398, 10), Bytes("\x00\x14\x14\x14\x00\x00\x04\x03\x02\x01", 10));
    EXPECT_EQ(block.substr(408, 32), Bytes("one") + Bytes(13, '\0') + "two" + Bytes(13, '\0'));
    EXPECT_EQ(block.substr(440, 32), Bytes("three") + Bytes(27, '\0'));
    EXPECT_EQ(block.substr(472, 920 - 472), Bytes(920 - 472, '\0'));
    EXPECT_EQ(block.substr(920), Bytes("\x02\0\0\0", 4));
    // Read back, the block gives the same config.
    EXPECT_EQ(decodeConfig(block, 0), config);
}

// The writer keeps room for a terminator, so 127 of 128 bytes and 15 of 16 are the most it takes,
// although decodeConfig also reads a full field without one. The euro sign is U+20AC, beyond the
// last Latin-1 character U+00FF.
TEST(CompiledLevelWriter, ConfigFailures) {
    struct Case {
        std::function<void(LevelConfig&)> change;
        const char* message;
    };
    const Case cases[] = {
        {[](LevelConfig& c) { c.gg.signTexts.resize(17); }, "A level can contain at most 16 sign-text records"},
        {[](LevelConfig& c) { c.maker = Bytes(128, 'm'); }, "Level string exceeds its legacy field capacity"},
        {[](LevelConfig& c) { c.gg.theme = Bytes(128, 't'); }, "Level string exceeds its legacy field capacity"},
        {[](LevelConfig& c) {
             c.gg.signTexts = {{"", Bytes(16, 's')}};
         },
         "Level string exceeds its legacy field capacity"},
        {[](LevelConfig& c) { c.email = "\xE2\x82\xAC"; }, "Legacy level strings only support Latin-1"},
    };
    for (const auto& [change, message] : cases) {
        LevelConfig config;
        change(config);
        EXPECT_EQ(test::errorOf([&] { encodeConfig(config); }), message);
    }
    LevelConfig full;
    full.gg.signTexts.assign(16, {Bytes(15, 'a'), Bytes(15, 'b')});
    full.maker = Bytes(127, 'm');
    EXPECT_EQ(decodeConfig(encodeConfig(full), 0), full);
}

// The whole level is checked before encoding: a maker that is too long gives the message of that
// check, not the one from encodeConfig. A placement at x = -1 is refused here, while the reader
// accepts it.
TEST(CompiledLevelWriter, RefusesInvalidLevelsBeforeWriting) {
    struct Case {
        std::function<void(CompiledLevel&)> change;
        const char* message;
    };
    const Case cases[] = {
        {[](CompiledLevel& l) { l = CompiledLevel{}; }, "Level dimensions must be non-zero"},
        {[](CompiledLevel& l) {
             l.placements = {{-1, 0, 3, {}}};
         },
         "Placement lies outside the attribute map"},
        {[](CompiledLevel& l) { l.attributes.pop_back(); }, "Attribute count does not match level dimensions"},
        {[](CompiledLevel& l) { l.config.maker = Bytes(128, 'm'); }, "Maker exceeds its 127 character limit"},
    };
    test::TempDir dir;
    for (const auto& [change, message] : cases) {
        CompiledLevel level = test::ggLevel(4, 4);
        change(level);
        EXPECT_EQ(test::errorOf([&] { writeLevel(level, dir / "refused.lev"); }), message);
        EXPECT_FALSE(std::filesystem::exists(dir / "refused.lev"));
    }
    // Warnings (here: no starting place) do not stop the writer.
    EXPECT_NO_THROW(writeLevel(test::ggLevel(4, 4), dir / "warned.lev"));
}

// The visual JPEG has the size of the map because the reader takes the dimensions of a normal
// level from it. The fixed seed makes repeated calls return the same cells.
CompiledLevel normalLevel() {
    CompiledLevel level;
    level.width = 40;
    level.height = 30;
    level.visualJpeg = test::encodeJpeg(40, 30);
    level.parallaxJpeg = test::encodeJpeg(20, 10, {1, 2, 3});
    level.config.rules.parallax = true;
    level.config.maker = "M\xC3\xA4ker";
    level.config.rules.gravityTenths = 25;
    level.config.gg.signTexts = {{"hello", "world"}};
    level.placements = {
        {0, 0, 3, {2, 0, 0, 0, 0}},
        {39, 29, 0, {6, 15, 3, 32, 0}},
        {10, 5, 4, {0, 1, 0, 0, 0}},
        {11, 5, 1, {4, 1, 3, 3, 1}},
    };
    std::mt19937 random(7);
    for (std::size_t cell = 0; cell < 40 * 30;) {
        const std::size_t length = 1 + random() % 30;
        level.attributes.append(length, static_cast<char>(random() % 34));
        cell += length;
    }
    // The loop can end up to 29 cells past 1200, but the attribute count must equal width times
    // height.
    level.attributes.resize(40 * 30);
    return level;
}

TEST(CompiledLevelWriter, RoundTripsThroughTheReader) {
    test::TempDir dir;
    const CompiledLevel normal = normalLevel();
    writeLevel(normal, dir / "normal.lev");
    EXPECT_EQ(readLevel(dir / "normal.lev"), normal);

    const Bytes file = test::readFile(dir / "normal.lev");
    EXPECT_EQ(file, encodeLevel(normal));
    const std::size_t placements = test::getU32(file, 30);
    EXPECT_EQ(test::getU32(file, 26), 958 + normal.visualJpeg.size());
    EXPECT_EQ(placements, 958 + normal.visualJpeg.size() + normal.parallaxJpeg.size());
    // The count of 4, then x and y of 0, kind 3 and the first value 2. The last 10 zeros are the
    // other four values and six padding bytes.
    EXPECT_EQ(file.substr(placements, 4 + 20), Bytes("\x04\0\0\0", 4) + Bytes(8, '\0') + "\x03\x02" + Bytes(10, '\0'));
    // The second record starts after 4 count bytes and one record of 20: x is 0x27 = 39 and y is
    // 0x1D = 29.
    EXPECT_EQ(file.substr(placements + 24, 20),
              Bytes("\x27\0\0\0\x1D\0\0\0\x00\x06\x0F\x03\x20\x00", 14) + Bytes(6, '\0'));

    CompiledLevel gg = test::ggLevel(300, 200, 32);
    gg.visualJpeg = "dropped";
    gg.attributes[12345] = 33;
    writeLevel(gg, dir / "gg.lev");
    EXPECT_EQ(test::readFile(dir / "gg.lev"), encodeLevel(gg));
    // The file holds no visual JPEG for a GG level, so the level read back has an empty one.
    gg.visualJpeg.clear();
    EXPECT_EQ(readLevel(dir / "gg.lev"), gg);
}

TEST(CompiledLevelWriter, WritesRepeatablyAndCreatesDirectories) {
    test::TempDir dir;
    const CompiledLevel level = normalLevel();
    writeLevel(level, dir / "a/b/level.lev");
    writeLevel(level, dir / "again.lev");
    EXPECT_EQ(test::readFile(dir / "a/b/level.lev"), test::readFile(dir / "again.lev"));
    // Writes over the larger file that is already there, which must then read back as the new
    // level.
    writeLevel(test::ggLevel(2, 2), dir / "again.lev");
    EXPECT_EQ(readLevel(dir / "again.lev"), test::ggLevel(2, 2));
}

}  // namespace
}  // namespace zam
