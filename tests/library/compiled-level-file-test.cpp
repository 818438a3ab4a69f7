/*
 * Builds .lev files byte by byte and checks what reading them gives: a level, a summary or an
 * error message. LevelFile joins the sections and writes their offsets, small helpers then damage
 * single bytes or sections, and readBytes and summaryOf pass the result through a temporary file
 * to the two path-based readers. The broken files run through both readers, which must report the
 * same message. The later tests call the attribute, text and JPEG decoders directly on short byte
 * strings.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <algorithm>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>

#include "compiled-level-file.hpp"
#include "path-text.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

Bytes u16(std::uint16_t value) {
    Bytes b(2, '\0');
    test::putU16(b, 0, value);
    return b;
}

Bytes u32(std::uint32_t value) {
    Bytes b(4, '\0');
    test::putU32(b, 0, value);
    return b;
}

// Packs one run into two bytes: the first holds the index times 4 plus the low two bits of the
// length, the second the length divided by 4. Index 33 with 5 cells gives 33 * 4 + 1 = 0x85 and
// then 0x01. The second byte ends at 255, so a run holds at most 255 * 4 + 3 = 1023 cells, and
// callers must not ask for more.
Bytes pair(unsigned index, unsigned run) {
    return {static_cast<char>(index * 4 + run % 4), static_cast<char>(run / 4)};
}

// Ends the run list. Read as a run it would be index 63 with 1023 cells, and 63 lies outside the
// 34 palette entries, so no valid run looks like it.
const Bytes endPair = "\xFF\xFF";

// Lays out 20 bytes: x and y in 4 bytes each, the kind, five values and six padding bytes. The
// cast to unsigned keeps the bits of a negative coordinate, so x = -1 is stored as FF FF FF FF.
Bytes record(std::int32_t x, std::int32_t y, std::uint8_t kind, std::array<std::uint8_t, 5> values, char padding = 0) {
    Bytes r = u32(static_cast<std::uint32_t>(x)) + u32(static_cast<std::uint32_t>(y));
    r.push_back(static_cast<char>(kind));
    for (const auto v : values) r.push_back(static_cast<char>(v));
    return r + Bytes(6, padding);
}

// The sections of a .lev file, assembled with consistent offsets; tests break what they need afterwards.
struct LevelFile {
    // All zeros is a usable config: the mode byte at 269 then means a normal level. Tests set
    // single bytes by their offset in this block.
    Bytes config = Bytes(configBlockSize, '\0');
    Bytes main;
    Bytes parallax;
    Bytes placements = u32(0);
    Bytes attributes;

    // The header is 19 magic bytes, three marker bytes and three 4-byte offsets, 34 in all; with
    // the 924-byte config the main payload starts at 958. An offset is the size of the output just
    // before its section is appended, so the order of these statements decides the values. The
    // attributes have no offset of their own and directly follow the placements.
    Bytes assemble() const {
        Bytes out = Bytes(levelMagic) + "\r\n\x1A" + Bytes(12, '\0') + config;
        test::putU32(out, 22, static_cast<std::uint32_t>(out.size()));
        out += main;
        test::putU32(out, 26, static_cast<std::uint32_t>(out.size()));
        out += parallax;
        test::putU32(out, 30, static_cast<std::uint32_t>(out.size()));
        return out + placements + attributes;
    }
};

// Byte 269 selects GG mode, whose main payload is width and height as two 16-bit values instead of
// a JPEG.
LevelFile ggFile(std::uint16_t width, std::uint16_t height, Bytes attributes) {
    LevelFile file;
    file.config[269] = 1;
    file.main = u16(width) + u16(height);
    file.attributes = std::move(attributes);
    return file;
}

CompiledLevel readBytes(std::string_view bytes) {
    test::TempDir dir;
    test::writeFile(dir / "level.lev", bytes);
    return readLevel(dir / "level.lev");
}

std::string readFailure(std::string_view bytes) {
    return test::errorOf([&] { readBytes(bytes); });
}

LevelSummary summaryOf(std::string_view bytes) {
    test::TempDir dir;
    test::writeFile(dir / "level.lev", bytes);
    return readLevelSummary(dir / "level.lev");
}

std::string summaryFailure(std::string_view bytes) {
    return test::errorOf([&] { summaryOf(bytes); });
}

TEST(CompiledLevelFile, ReadsTheSmallestGgLevel) {
    const Bytes file = ggFile(1, 1, pair(1, 1) + endPair).assemble();
    // 34 header + 924 config + 4 dimensions + 4 placement count + 4 attribute bytes. The parallax
    // is empty but still has an offset, 958 + 4 = 962.
    ASSERT_EQ(file.size(), 970u);
    EXPECT_EQ(test::getU32(file, 26), 962u);
    const CompiledLevel level = readBytes(file);
    EXPECT_EQ(level.config.mode, LevelMode::Gg);
    EXPECT_EQ(level.width, 1);
    EXPECT_EQ(level.height, 1);
    EXPECT_EQ(level.attributes, "\x01");
    EXPECT_TRUE(level.visualJpeg.empty());
    EXPECT_TRUE(level.parallaxJpeg.empty());
    EXPECT_TRUE(level.placements.empty());
}

TEST(CompiledLevelFile, ReadsANormalLevelWithParallaxAndPlacements) {
    // A small visual payload, and one that is most of the file (its memory becomes the payload's).
    for (const Bytes& visual : {test::jpegHeaderOnly(3, 2), test::jpegHeaderOnly(3, 2) + Bytes(5000, '\x5A')}) {
        SCOPED_TRACE(visual.size());
        LevelFile file;
        file.main = visual;
        file.parallax = test::jpegHeaderOnly(2, 1);
        file.config[256] = 1;
        // Padding bytes are not part of the level.
        file.placements = u32(2) + record(-1, 7, 4, {63, 3, 9, 0, 0}, 'x') + record(2, 1, 200, {1, 2, 3, 4, 5});
        // Five cells of index 33 and one of index 0 make the 6 cells of a 3 by 2 map. What follows
        // the end pair must not be read as further runs.
        file.attributes = pair(33, 5) + pair(0, 1) + endPair + "trailing bytes are ignored";
        const CompiledLevel level = readBytes(file.assemble());
        EXPECT_EQ(level.config.mode, LevelMode::Normal);
        EXPECT_TRUE(level.config.rules.parallax);
        EXPECT_EQ(level.width, 3);
        EXPECT_EQ(level.height, 2);
        EXPECT_EQ(level.visualJpeg, visual);
        EXPECT_EQ(level.parallaxJpeg, test::jpegHeaderOnly(2, 1));
        const std::vector<Placement> expected{{-1, 7, 4, {63, 3, 9, 0, 0}}, {2, 1, 200, {1, 2, 3, 4, 5}}};
        EXPECT_EQ(level.placements, expected);
        EXPECT_EQ(level.attributes, Bytes("\x21\x21\x21\x21\x21\x00", 6));
        EXPECT_EQ(level, decodeLevel(file.assemble()));
    }
}

TEST(CompiledLevelFile, GgLevelKeepsItsParallaxPayload) {
    LevelFile file = ggFile(2, 1, pair(4, 2) + endPair);
    file.parallax = "not checked here";
    file.config[256] = 1;
    // A GG level's main payload ends at 962, so the parallax starts there.
    const CompiledLevel level = readBytes(file.assemble());
    EXPECT_EQ(level.parallaxJpeg, "not checked here");
}

TEST(CompiledLevelFile, DecodesEveryConfigField) {
    Bytes block(configBlockSize, '\0');
    const Bytes maker(128, 'm');  // a full field has no terminator and is still read whole
    block.replace(0, 128, maker);
    block.replace(128, 5, "a\xE9@b\0", 5);
    // These fill bytes 256 to 269 in order. The two flags hold 7 and 9 and still read as true, and
    // the mode 5 still reads as GG, so comparing with exactly 1 would fail here.
    const std::uint8_t scalars[] = {7, 11, 12, 1, 2, 3, 9, 21, 22, 23, 24, 25, 26, 5};
    for (std::size_t i = 0; i < std::size(scalars); ++i) block[256 + i] = static_cast<char>(scalars[i]);
    block.replace(270, 4, "moon");
    block[398] = 0;
    block[399] = 31;
    block[400] = 32;
    block[401] = 33;
    test::putU32(block, 404, 0xDEADBEEF);
    block.replace(408, 5, "first");
    block.replace(424, 6, "second");
    // Sign texts start at 408 and take 32 bytes a slot, two halves of 16. Slot 15 starts at 408 +
    // 480 = 888 and ends at 920, where the count follows.
    block.replace(408 + 32 * 15, 4, "last");
    block[920] = static_cast<char>(200);  // never more than the 16 slots the block has

    const LevelConfig config = decodeConfig(Bytes(34, '\0') + block, 34);
    EXPECT_EQ(config.maker, maker);
    EXPECT_EQ(config.email, "a\xC3\xA9@b");
    const LevelRules expectedRules{true, 11, 12, {1, 2, 3}, true, 21, 22, 23, 24, 25, 26};
    EXPECT_EQ(config.rules, expectedRules);
    EXPECT_EQ(config.mode, LevelMode::Gg);
    EXPECT_EQ(config.gg.theme, "moon");
    EXPECT_FALSE(config.gg.shape);
    EXPECT_EQ(config.gg.repairDensity, 31);
    EXPECT_EQ(config.gg.stuffDensity, 32);
    EXPECT_EQ(config.gg.signDensity, 33);
    EXPECT_EQ(config.gg.randomSeed, 0xDEADBEEFu);
    ASSERT_EQ(config.gg.signTexts.size(), 16u);
    EXPECT_EQ(config.gg.signTexts[0], (SignText{"first", "second"}));
    EXPECT_EQ(config.gg.signTexts[1], SignText{});
    EXPECT_EQ(config.gg.signTexts[15].first, "last");
}

TEST(CompiledLevelFile, ConfigMustFitAfterItsOffset) {
    // There is room for exactly one block after 34 bytes, so 35 is one byte too far. The last
    // offset is the largest size_t: adding 924 to it wraps round to 923, so a check that added
    // first would let it through.
    const Bytes bytes(34 + configBlockSize, '\0');
    EXPECT_NO_THROW(decodeConfig(bytes, 34));
    for (const std::size_t offset : {std::size_t{35}, bytes.size(), bytes.size() + 1, std::size_t(-1)})
        EXPECT_EQ(test::errorOf([&] { decodeConfig(bytes, offset); }), "Level config is truncated") << offset;
}

// Offset 3 leaves exactly two bytes and offset 1 exactly four, the last positions that work. With
// the huge offsets a sum would wrap: 0xFFFFFFFFFFFFFFFF + 2 becomes 1, which looks as if it were
// inside the five bytes.
TEST(CompiledLevelFile, LittleEndianReadsStopAtTheEnd) {
    const Bytes bytes("\x01\x02\x03\x04\x05", 5);
    EXPECT_EQ(loadLittleEndian16(bytes, 3), 0x0504);
    EXPECT_EQ(loadLittleEndian32(bytes, 1), 0x05040302u);
    const char* const short16 = "Unexpected end of data while reading uint16";
    const char* const short32 = "Unexpected end of data while reading uint32";
    EXPECT_EQ(test::errorOf([&] { loadLittleEndian16(bytes, 4); }), short16);
    EXPECT_EQ(test::errorOf([&] { loadLittleEndian16(bytes, 0xFFFFFFFFFFFFFFFFull); }), short16);
    EXPECT_EQ(test::errorOf([&] { loadLittleEndian32(bytes, 2); }), short32);
    EXPECT_EQ(test::errorOf([&] { loadLittleEndian32(bytes, 0xFFFFFFFFFFFFFFFEull); }), short32);
}

// `file` is a function, so the bytes are built when a test runs and not while the parameters are
// registered. `name` becomes the end of the test's name and has to be unique within the suite.
struct FailureCase {
    const char* name;
    std::function<Bytes()> file;
    const char* message;
};

// Takes the file by value, so patching the shared smallGg leaves it unchanged for the other cases.
Bytes withU32(Bytes file, std::size_t offset, std::uint32_t value) {
    test::putU32(file, offset, value);
    return file;
}

// Needs endPair to be initialised already, which holds because objects at namespace scope in one
// source file are initialised in order of definition.
const Bytes smallGg = ggFile(1, 1, pair(1, 1) + endPair).assemble();

Bytes gg(std::uint16_t w, std::uint16_t h, Bytes rle) { return ggFile(w, h, std::move(rle)).assemble(); }

Bytes normalWithMain(Bytes main) {
    LevelFile file;
    file.main = std::move(main);
    file.attributes = pair(1, 1) + endPair;
    return file.assemble();
}

Bytes withPlacements(Bytes placements) {
    LevelFile file = ggFile(1, 1, pair(1, 1) + endPair);
    file.placements = std::move(placements);
    return file.assemble();
}

class ReadFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(ReadFailure, NamesTheFirstBrokenCheck) {
    EXPECT_EQ(readFailure(GetParam().file()), GetParam().message);
    EXPECT_EQ(summaryFailure(GetParam().file()), GetParam().message);
}

const char* const notLevel = "Not a ZAM v1.4 level";
const char* const badOffsets = "Level contains invalid section offsets";
const char* const badPlacements = "Level placement section is malformed";
const char* const badIndex = "Level RLE contains an invalid palette index";
const char* const runTooLong = "Level RLE run exceeds attribute dimensions";
const char* const notFilled = "Level RLE does not fill its declared dimensions";

// Many values sit just past a limit. 957 bytes is one less than header and config need. A
// placement offset of 967 leaves 3 of the 4 count bytes in a file of 970, and 0xFFFFFFFE + 4 would
// wrap to 2 in 32 bits. 0x88 0x01 is index 34 with 4 cells, the first index beyond the palette;
// 0xFE 0x01 is index 63 with 6 cells, not an end pair. Runs of 3 and 2 make 5 cells where a 2 by 2
// map has 4.
INSTANTIATE_TEST_SUITE_P(
    CompiledLevelFile, ReadFailure,
    testing::Values(
        FailureCase{"Empty", [] { return Bytes(); }, notLevel},
        FailureCase{"ShortByOne", [] { return smallGg.substr(0, 957); }, notLevel},
        FailureCase{"WrongMagic", [] { return Bytes("ZAM level file v1.3") + smallGg.substr(19); }, notLevel},
        FailureCase{"WrongEndOfFileMark", [] { return smallGg.substr(0, 21) + "\x1B" + smallGg.substr(22); }, notLevel},
        FailureCase{"MainOffset959", [] { return withU32(smallGg, 22, 959); }, badOffsets},
        FailureCase{"ParallaxBeforeMain", [] { return withU32(smallGg, 26, 957); }, badOffsets},
        FailureCase{"PlacementsBeforeParallax", [] { return withU32(smallGg, 30, 961); }, badOffsets},
        FailureCase{"CountFieldPastEnd", [] { return withU32(smallGg, 30, 967); }, badOffsets},
        FailureCase{"PlacementOffsetNear4G", [] { return withU32(smallGg, 30, 0xFFFFFFFE); }, badOffsets},
        FailureCase{"BothOffsetsNear4G", [] { return withU32(withU32(smallGg, 26, 0xFFFFFFFF), 30, 0xFFFFFFFF); },
                    badOffsets},
        FailureCase{"GgPayloadOfFiveBytes",
                    [] {
                        LevelFile file = ggFile(1, 1, pair(1, 1) + endPair);
                        // The extra byte goes in before assemble, so the offsets stay consistent
                        // and the payload length of 5 is what is wrong.
                        file.main += '\0';
                        return file.assemble();
                    },
                    "GG level dimensions payload is malformed"},
        FailureCase{"NormalEmptyPayload", [] { return normalWithMain(""); }, "Asset is not a JPEG file"},
        FailureCase{"NormalPngPayload", [] { return normalWithMain("\x89PNG\r\n\x1A\n...."); },
                    "Asset is not a JPEG file"},
        FailureCase{"NormalJpegWithoutFrame", [] { return normalWithMain(Bytes("\xFF\xD8\xFF\xD9\0\0", 6)); },
                    "JPEG dimensions could not be recovered"},
        FailureCase{"Count1025", [] { return withPlacements(u32(1025) + Bytes(1025 * 20, '\0')); }, badPlacements},
        FailureCase{"CountAll32Bits", [] { return withPlacements(u32(0xFFFFFFFF)); }, badPlacements},
        FailureCase{"RecordCutShort", [] { return withPlacements(u32(2) + record(0, 0, 3, {})); }, badPlacements},
        FailureCase{"Index34", [] { return gg(4, 1, Bytes("\x88\x01", 2) + endPair); }, badIndex},
        FailureCase{"EndCodeIsOnlyFF", [] { return gg(4, 1, Bytes("\xFE\x01", 2) + endPair); }, badIndex},
        FailureCase{"ZeroRun", [] { return gg(1, 1, Bytes("\x04\x00", 2) + pair(1, 1) + endPair); }, runTooLong},
        FailureCase{"RunPastLastCell", [] { return gg(2, 2, pair(1, 3) + pair(1, 2) + endPair); }, runTooLong},
        FailureCase{"OneCellShort", [] { return gg(2, 2, pair(1, 3) + endPair); }, notFilled},
        FailureCase{"NoSectionAtAll", [] { return gg(1, 1, ""); }, notFilled},
        FailureCase{"OddTrailingByte", [] { return gg(1, 1, "\x04"); }, notFilled}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// The summary holds exactly what a full read would report: sizes, counts, and the cells per index.
TEST(CompiledLevelFile, SummaryCountsWhatTheFullReadHolds) {
    std::mt19937 random(7);
    Bytes runs;
    std::uint64_t cells = 0;
    for (; cells < 300 * 200;) {
        // About a third of the runs may be up to 1023 cells long, the rest up to 9. The minimum
        // cuts the last one to what is left, so the total is exactly 60000 cells and the map is
        // filled.
        const unsigned run =
            std::min<unsigned>(1 + random() % (random() % 3 == 0 ? 1023 : 9), static_cast<unsigned>(300 * 200 - cells));
        runs += pair(random() % 34, run);
        cells += run;
    }
    LevelFile normal;
    normal.config[0] = 'M';
    normal.config[256] = 1;
    normal.main = test::jpegHeaderOnly(300, 200);
    normal.parallax = test::jpegHeaderOnly(30, 20) + "tail";
    normal.placements = u32(2) + record(4, 5, 3, {1, 0, 0, 0, 0}) + record(7, 8, 0, {1, 2, 3, 4, 0});
    normal.attributes = runs + endPair + "junk after the end";

    const Bytes files[] = {smallGg, gg(300, 200, runs + endPair), normal.assemble()};
    for (const Bytes& file : files) {
        const CompiledLevel level = readBytes(file);
        const LevelSummary summary = summaryOf(file);
        EXPECT_EQ(summary.config, level.config);
        EXPECT_EQ(summary.width, level.width);
        EXPECT_EQ(summary.height, level.height);
        EXPECT_EQ(summary.visualJpegBytes, level.visualJpeg.size());
        EXPECT_EQ(summary.parallaxJpegBytes, level.parallaxJpeg.size());
        EXPECT_EQ(summary.placementCount, level.placements.size());
        EXPECT_EQ(summary.cellCount, level.attributes.size());
        PaletteCounts counts{};
        for (const char cell : level.attributes) ++counts[static_cast<unsigned char>(cell)];
        EXPECT_EQ(summary.paletteCounts, counts);
    }
}

// 1024 is the highest count allowed, as 1025 is refused. The attribute check shows that the
// section behind 4 + 1024 * 20 bytes of placements is still found.
TEST(CompiledLevelFile, AcceptsTheFullPlacementCount) {
    Bytes records = u32(1024);
    for (int i = 0; i < 1024; ++i) records += record(i, 0, 3, {1, 0, 0, 0, 0});
    const CompiledLevel level = readBytes(withPlacements(records));
    ASSERT_EQ(level.placements.size(), 1024u);
    EXPECT_EQ(level.placements.back(), (Placement{1023, 0, 3, {1, 0, 0, 0, 0}}));
    EXPECT_EQ(level.attributes, "\x01");
}

TEST(CompiledLevelFile, MissingFileNamesThePath) {
    test::TempDir dir;
    try {
        readLevel(dir / "absent.lev");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Could not open " + (dir / "absent.lev").string());
    }
}

TEST(CompiledLevelFile, RunsAcrossTheFullIndexAndLengthRange) {
    // 0x87 0x01 is index 33 with 7 cells: the largest valid first byte.
    EXPECT_EQ(readBytes(gg(7, 1, Bytes("\x87\x01", 2) + endPair)).attributes, Bytes(7, '\x21'));
    // Runs continue across row ends, the longest run is 1023 cells, and the end pair is optional when
    // the runs fill the map exactly.
    const CompiledLevel level = readBytes(gg(1023, 2, pair(2, 1023) + pair(0, 1023)));
    EXPECT_EQ(level.attributes, Bytes(1023, '\x02') + Bytes(1023, '\0'));
    // The same runs hold 2046 cells, two short of 1024 * 2 = 2048. Without an end pair the data
    // may stop only where the map is full.
    EXPECT_EQ(readFailure(gg(1024, 2, pair(2, 1023) + pair(0, 1023))), notFilled);
}

// Caps this process's address space for one scope, so a reader that allocated what a file merely
// claims would fail with an allocation error instead of the expected message.
#ifdef _WIN32
// Windows has no address space limit of this kind: the cases still run, their cost unchecked.
struct AddressSpaceCap {
    explicit AddressSpaceCap(std::uint64_t) {}
};
#else
struct AddressSpaceCap {
    rlimit previous{};
    explicit AddressSpaceCap(rlim_t extraBytes) {
        getrlimit(RLIMIT_AS, &previous);
        // Memory already mapped counts against the limit, so the cap has to be the current size
        // plus the extra bytes. VmSize is given in kB, hence the factor of 1024 below.
        std::ifstream status("/proc/self/status");
        std::string key;
        rlim_t sizeKb = 0;
        while (status >> key)
            if (key == "VmSize:" && status >> sizeKb) break;
        rlimit capped = previous;
        capped.rlim_cur = sizeKb * 1024 + extraBytes;
        // This never raises the soft limit: a stricter one already in force stays. The hard limit
        // is left alone, because an ordinary process could not raise it again and the destructor
        // has to restore the old values.
        if (previous.rlim_cur == RLIM_INFINITY || capped.rlim_cur < previous.rlim_cur) setrlimit(RLIMIT_AS, &capped);
    }
    ~AddressSpaceCap() { setrlimit(RLIMIT_AS, &previous); }
};
#endif

// 65535 * 65535 cells at one byte each would take about 4 GiB, far over the cap of 256 MiB, so the
// reader must find out from the runs that the map cannot be filled before it reserves that memory.
// The fullest case holds 31000 cells: 0x07 0x07 is index 1 with 3 + 28 = 31 cells, a thousand
// times over.
TEST(CompiledLevelFile, HostileDimensionsCostNoMemory) {
    struct Case {
        Bytes section;
        const char* message;
    };
    // The checks inside the stream still come first, as they would for an honest map.
    const Case cases[] = {
        {pair(1, 1) + endPair, notFilled},
        {pair(1, 1023) + pair(1, 1023) + pair(1, 7), notFilled},
        {pair(1, 1) + Bytes("\x88\x01", 2) + endPair, badIndex},
        {pair(1, 1) + Bytes("\x04\x00", 2), runTooLong},
        {Bytes(2 * 1000, '\x07') + endPair, notFilled},
    };
    for (const auto& [section, message] : cases) {
        const Bytes file = gg(65535, 65535, section);
        // Created after the file is built and released at the end of each round, so building the
        // next file is not limited.
        const AddressSpaceCap cap(256u << 20);
        EXPECT_EQ(readFailure(file), message);
    }
}

// Offset 2 skips the "xx". 0xFFFFFFFF + 2 would become 1 if it were cut to 32 bits and land inside
// the data; taken whole it lies past the end and no run is found. Asking for 0 cells succeeds even
// there, since nothing has to be filled.
TEST(CompiledLevelFile, DecodesSectionsDirectly) {
    const Bytes bytes = "xx" + pair(5, 3) + pair(6, 1) + endPair;
    EXPECT_EQ(decodeAttributes(bytes, 2, 4), "\x05\x05\x05\x06");
    EXPECT_EQ(test::errorOf([&] { decodeAttributes(bytes, 0xFFFFFFFFull + 2, 4); }), notFilled);
    EXPECT_EQ(decodeAttributes(bytes, 0xFFFFFFFFull + 2, 0), "");
}

TEST(CompiledLevelFile, DecodesLatin1Fields) {
    struct Case {
        Bytes field;
        std::size_t capacity;
        std::string text;
    };
    // Text ends at the first zero byte or at the capacity, whichever comes first. Bytes from 0x80
    // up become two UTF-8 bytes, so the result can be longer than the field.
    const Case cases[] = {
        {Bytes("A\xE9\0B", 4), 4, "A\xC3\xA9"},
        {"abc", 3, "abc"},      // full field, no terminator
        {"abcdef", 4, "abcd"},  // never past the capacity
        {Bytes(16, '\0'), 16, ""},
        {"\x7F\x80\xFF", 3, "\x7F\xC2\x80\xC3\xBF"},
    };
    for (const auto& [field, capacity, text] : cases) EXPECT_EQ(decodeLatin1Field(field, capacity), text) << field;
}

TEST(CompiledLevelFile, ProbesJpegFrames) {
    const Bytes app0 = Bytes("\xFF\xE0\x00\x10", 4) + Bytes(14, 'j');
    // The length 0x0011 = 17 counts its own two bytes but not the marker. Seven of the 17 are
    // spelled out, so 10 filler bytes follow. Height comes before width: 0x01E0 = 480, then 0x0280
    // = 640.
    const Bytes sof0 = Bytes("\xFF\xC0\x00\x11\x08\x01\xE0\x02\x80", 9) + Bytes(17 - 7, '\x01');
    const Bytes soi = "\xFF\xD8";
    EXPECT_EQ(probeJpegSize(soi + app0 + sof0), (JpegSize{640, 480}));

    // A huffman table segment holding frame-like bytes is skipped whole.
    const Bytes dht = Bytes("\xFF\xC4\x00\x09\xFF\xC0\x00\x11\x08\x00\x01", 11);
    EXPECT_EQ(probeJpegSize(soi + dht + sof0), (JpegSize{640, 480}));
    // Fill bytes, stray data, restart markers and a too-short frame segment on the way.
    const Bytes detour = Bytes("\xFF\xFF\xFF\xD0\x12\xFF\xC2\x00\x04\x00\x01", 11);
    EXPECT_EQ(probeJpegSize(soi + detour + sof0), (JpegSize{640, 480}));
    // Other frame kinds count too: progressive (C2) and lossless (C3).
    for (const char kind : {'\xC2', '\xC3', '\xCF'}) {
        Bytes frame = sof0;
        frame[1] = kind;
        EXPECT_EQ(probeJpegSize(soi + frame), (JpegSize{640, 480})) << int(static_cast<unsigned char>(kind));
    }
    // C8 and CC lie in the same marker range but start no frame: C8 is reserved and CC defines
    // arithmetic coding. No other segment is left to take a size from.
    for (const char notFrame : {'\xC8', '\xCC'}) {
        Bytes frame = sof0;
        frame[1] = notFrame;
        EXPECT_EQ(test::errorOf([&] { probeJpegSize(soi + frame); }), "JPEG dimensions could not be recovered");
    }
    EXPECT_EQ(probeJpegSize(test::encodeJpeg(37, 21)), (JpegSize{37, 21}));
}

TEST(CompiledLevelFile, JpegStartIsTheStartOfImageMarker) {
    const std::pair<Bytes, bool> cases[] = {
        {"", false},         {"\xFF", false},     {"\xFF\xD8", true}, {"\xFF\xD8\xFF\xE0", true},
        {"\xD8\xFF", false}, {"\xFF\xD9", false}, {"\x89PNG", false},
    };
    for (const auto& [bytes, jpeg] : cases) EXPECT_EQ(hasJpegStart(bytes), jpeg) << testing::PrintToString(bytes);
}

// FF D8 FF is refused as no JPEG at all although it begins with the right marker, while longer
// data with that start gets as far as the search for a frame and fails with the other message.
TEST(CompiledLevelFile, ProbeFailures) {
    const Bytes frame = Bytes("\xFF\xC0\x00\x11\x08\x01\xE0\x02\x80", 9) + Bytes(10, '\x01');
    struct Case {
        Bytes jpeg;
        const char* message;
    };
    const char* const notJpeg = "Asset is not a JPEG file";
    const char* const lost = "JPEG dimensions could not be recovered";
    const Case cases[] = {
        {"\xFF\xD8\xFF", notJpeg},
        {"\x89PNG\r\n\x1A\n\0\0\0\rIHDR", notJpeg},
        {"\xFF\xD9\xFF\xC0\0\0\0", notJpeg},
        {"\xFF\xD8\xFF\xE0\0", lost},                          // shorter than six bytes
        {"\xFF\xD8" + frame.substr(0, 12), lost},              // cut inside the frame segment
        {Bytes("\xFF\xD8\xFF\xE0\x00\x01", 6) + frame, lost},  // segment length below 2
        {"\xFF\xD8\xFF\xFF\xFF\xFF", lost},                    // fill bytes up to the end
        {Bytes("\xFF\xD8\xFF\xE0\x00\x02\xFF\xD9", 8), lost},  // ends before any frame
    };
    // For the same input probeJpegSize throws and findJpegSize returns nullopt, so callers can
    // choose either without getting a different verdict.
    for (const Case& c : cases) {
        EXPECT_EQ(test::errorOf([&] { probeJpegSize(c.jpeg); }), c.message) << testing::PrintToString(c.jpeg);
        EXPECT_EQ(findJpegSize(c.jpeg), std::nullopt) << testing::PrintToString(c.jpeg);
    }
    EXPECT_EQ(findJpegSize("\xFF\xD8" + frame), (JpegSize{640, 480}));
}

// A file named just lev has no extension and does not match. The names pass through pathFromText
// because one of them has letters outside ASCII.
TEST(CompiledLevelPath, IsRecognisedByItsExtensionInAnyCase) {
    const std::pair<const char*, bool> cases[] = {
        {"/p/LEVEL.LEV", true},           {"/p/cave.lev", true},      {"/p/cave.Lev", true},
        {"/p/cave.json", false},          {"/p/cave.txt", false},     {"/p/lev", false},
        {"/p/cave.videvodo.json", false}, {"/é ü ß/höhle.LEV", true},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(isCompiledLevelPath(pathFromText(path)), expected) << path;
}

}  // namespace
}  // namespace zam
