/*
 * Checks how sprite bytes become pixel blocks, from single tinted colours up to an archive read
 * from a game directory. The tests build archives in memory by joining the output of entry, pass
 * them to readSpriteArchive and compare the stored blocks with direct calls of convertPlainPixels
 * or tintTurretGraphic. Those two conversions are thus the yardstick for the reader, and they are
 * pinned in turn by literal colours and by ReferenceTint, a second form of the tint written out
 * here. Tests share no state, but the order of entries within an archive matters, since a later
 * entry replaces an earlier one.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cmath>
#include <filesystem>

#include "sprite-archive.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

// Type byte a turret entry must carry to be loaded; a turret number under another type is ignored.
constexpr std::uint8_t turretType = 9;

// Pixels (blue, green, red) of a w x h graphic, each byte a function of its position and a seed.
Bytes pattern(int width, int height, int seed) {
    Bytes bgr(static_cast<std::size_t>(width * height * 3), '\0');
    // The seed shifts the start of the sequence: seed 1 gives 101, 138, 175 and seed 2 gives 202,
    // 239, 20. Neighbouring bytes differ, so swapped channels or mixed-up entries show in a
    // comparison.
    for (std::size_t i = 0; i < bgr.size(); ++i)
        bgr[i] = static_cast<char>((i * 37 + static_cast<std::size_t>(seed) * 101) % 256);
    return bgr;
}

// Returns one entry as its own byte string, so that tests can join entries with + and cut or patch
// them. The pixel bytes must number width times height times 3, or std::invalid_argument is
// thrown.
Bytes entry(std::uint8_t type, std::uint16_t graphic, std::uint16_t width, std::uint16_t height, const Bytes& bgr) {
    Bytes bytes;
    appendGraphicEntry(bytes, type, graphic, width, height, bgr);
    return bytes;
}

bool allEmpty(const SpriteArchive& archive) {
    for (const auto& style : archive.turrets)
        for (const auto& team : style)
            for (const PixelBlock& frame : team)
                if (!frame.empty()) return false;
    return archive.gates[0].empty() && archive.gates[1].empty();
}

// Counts filled slots over styles, teams and frames. One turret graphic fills a slot per team, so
// a single loaded graphic counts 4, not 1.
int loadedTurretSlots(const SpriteArchive& archive) {
    int loaded = 0;
    for (const auto& style : archive.turrets)
        for (const auto& team : style)
            for (const PixelBlock& frame : team) loaded += frame.empty() ? 0 : 1;
    return loaded;
}

// The tint as first written down: 256-entry curves, sums in integers, square roots in doubles.
struct ReferenceTint {
    // Filled by referenceTint. Channels and outputs both run red, green, blue, while pixels arrive
    // as blue, green, red.
    int curves[3][3][256];  // [source channel][output][x]

    std::array<std::uint8_t, 4> operator()(std::uint8_t b, std::uint8_t g, std::uint8_t r) const {
        // Dropping the low three bits leaves 32 levels per channel. A pixel such as (5, 6, 7)
        // becomes zero throughout and is transparent before a curve is read.
        const int in[3] = {r & 0xF8, g & 0xF8, b & 0xF8};
        if (in[0] == 0 && in[1] == 0 && in[2] == 0) return {0, 0, 0, 0};
        int v[3];
        for (int o = 0; o < 3; ++o) {
            long sum = 0;
            // The channels combine as the root of the sum of squares, not as a plain sum. With
            // only red set, the result is the red curve itself; with several set it can pass 255,
            // hence the clamp before the cast to a byte.
            for (int c = 0; c < 3; ++c) sum += static_cast<long>(curves[c][o][in[c]]) * curves[c][o][in[c]];
            v[o] = std::min(static_cast<int>(std::sqrt(static_cast<double>(sum))), 255);
        }
        // Tested before the low bits are masked off. Green has the lower bound, so (5, 5, 5) stays
        // opaque and then masks to black, while (2, 2, 2) turns transparent.
        if (v[0] < 8 && v[1] < 4 && v[2] < 8) return {0, 0, 0, 0};
        return {static_cast<std::uint8_t>(v[0] & 0xF8), static_cast<std::uint8_t>(v[1] & 0xF8),
                static_cast<std::uint8_t>(v[2] & 0xF8), 255};
    }
};

// Builds the nine curves for one style and team. A curve climbs from 0 to its target at the knee
// and from there heads for 256 at the top; a knee of 256 leaves one straight line. Both arguments
// index plain arrays, so style must be 0 to 6 and team 0 to 3.
ReferenceTint referenceTint(int style, int team) {
    struct Row {
        int knees[3], tops[3], greens[3], blues[3], scale;
    };
    const Row rows[7] = {
        {{180, 230, 180}, {290, 310, 290}, {96, 96, 96}, {64, 64, 64}, 128},
        {{180, 180, 180}, {290, 290, 290}, {128, 64, 64}, {64, 64, 64}, 128},
        {{180, 190, 160}, {290, 255, 255}, {104, 124, 225}, {64, 64, 64}, 128},
        {{180, 256, 180}, {290, 290, 290}, {96, 96, 96}, {64, 64, 64}, 128},
        {{200, 256, 180}, {255, 255, 290}, {128, 128, 128}, {64, 64, 64}, 128},
        {{220, 220, 220}, {290, 300, 300}, {128, 128, 64}, {128, 128, 96}, 128},
        {{170, 256, 180}, {255, 400, 290}, {170, 172, 112}, {64, 64, 64}, 140},
    };
    const int teams[4][3] = {{48, 144, 176}, {80, 176, 80}, {200, 64, 64}, {248, 248, 128}};
    const Row& row = rows[style];
    int targets[3][3];
    for (int o = 0; o < 3; ++o) {
        // The shift divides by 128, so a scale of 128 keeps the team colour. Scale 140 in the last
        // row lifts 200 to 218 and 248 to 271; past its knee, a curve with target 271 falls
        // towards 256 instead of rising.
        targets[0][o] = (teams[team][o] * row.scale) >> 7;
        targets[1][o] = row.greens[o];
        targets[2][o] = row.blues[o];
    }
    ReferenceTint tint{};
    for (int c = 0; c < 3; ++c) {
        const int k = row.knees[c];
        const int t = row.tops[c];
        for (int o = 0; o < 3; ++o) {
            const int w = targets[c][o];
            // For x 176, target 200 and knee 180 this gives 50062 >> 8 = 195, which the mask turns
            // into the 192 of the first worked example.
            for (int x = 0; x < std::min(k, 256); ++x) tint.curves[c][o][x] = (x * w * 256 / k) >> 8;
            for (int x = k; x < 256; ++x) tint.curves[c][o][x] = w + ((x - k) * (256 - w)) / std::max(t - k, 1);
        }
    }
    return tint;
}

std::array<std::uint8_t, 4> texel(const PixelBlock& block, std::size_t i) {
    return {block.rgba[4 * i], block.rgba[4 * i + 1], block.rgba[4 * i + 2], block.rgba[4 * i + 3]};
}

// The graphic number picks the style, 0 in the six cases. With blue 16 the blue target of 64 gives
// 16 * 64 / 180 = 5 in each output: green reaches 4, so the pixel is opaque, and masking makes it
// black. With blue 8 the outputs are 2 and the pixel is transparent.
TEST(TurretTint, WorkedExamples) {
    struct Case {
        std::array<std::uint8_t, 3> bgr;
        std::uint16_t graphic;
        int team;
        std::array<std::uint8_t, 4> rgba;
    };
    for (const Case& c : {
             Case{{0, 0, 176}, 13500, 2, {192, 56, 56, 255}}, Case{{0, 0, 176}, 13531, 0, {40, 136, 168, 255}},
             Case{{0, 0, 176}, 13500, 9, {240, 240, 120, 255}},  // teams above 4 take team 4's colour
             Case{{5, 6, 7}, 13500, 1, {0, 0, 0, 0}},            // below 8 in every channel
             Case{{8, 0, 0}, 13500, 1, {0, 0, 0, 0}},            // tinted too dark
             Case{{16, 0, 0}, 13500, 1, {0, 0, 0, 255}},         // dark, but green reaches 4: opaque black
         }) {
        const Bytes bgr{static_cast<char>(c.bgr[0]), static_cast<char>(c.bgr[1]), static_cast<char>(c.bgr[2])};
        const PixelBlock tinted = tintTurretGraphic(bgr, 1, 1, c.graphic, c.team);
        EXPECT_EQ(tinted.width, 1);
        EXPECT_EQ(tinted.height, 1);
        EXPECT_EQ(texel(tinted, 0), c.rgba) << int{c.bgr[0]} << "," << int{c.bgr[1]} << "," << int{c.bgr[2]};
    }
    // 13532 is one past the last number of its range, so there is no style to tint with.
    EXPECT_THROW(tintTurretGraphic(Bytes(3, '\x10'), 1, 1, 13532, 0), std::invalid_argument);
}

// Every colour the tint can tell apart, for every style and team, against the tint as first written down.
TEST(TurretTint, EveryQuantisedColourMatchesTheReferenceForEveryStyleAndTeam) {
    Bytes bgr;
    // Steps of 8 give 32 levels per channel and 32768 pixels, passed on as 32 wide and 1024 high.
    // Pixel i has blue i / 1024 * 8, green i / 32 % 32 * 8 and red i % 32 * 8, which turns a
    // reported index back into a colour.
    for (int b = 0; b < 256; b += 8)
        for (int g = 0; g < 256; g += 8)
            for (int r = 0; r < 256; r += 8) {
                // Low bits set on some pixels: they must not count.
                const int low = (b + g + r) / 8 % 8;
                bgr += {static_cast<char>(b | low), static_cast<char>(g), static_cast<char>(r | (7 - low))};
            }
    for (int style = 0; style < turretStyleCount; ++style) {
        for (int team = 0; team < teamCount; ++team) {
            const PixelBlock tinted = tintTurretPixels(makeTurretTint(style, team), bgr, 32, 32 * 32);
            const ReferenceTint reference = referenceTint(style, team);
            int mismatches = 0;
            // Stops after five differences per style and team, since one wrong curve could
            // otherwise flood the log with thousands of failures.
            for (std::size_t i = 0; i < bgr.size() / 3 && mismatches < 5; ++i) {
                const auto expected =
                    reference(static_cast<std::uint8_t>(bgr[3 * i]), static_cast<std::uint8_t>(bgr[3 * i + 1]),
                              static_cast<std::uint8_t>(bgr[3 * i + 2]));
                if (texel(tinted, i) != expected) {
                    ++mismatches;
                    ADD_FAILURE() << "style " << style << " team " << team << " pixel " << i;
                }
            }
        }
    }
}

TEST(SpriteArchive, TurretRangesAndLookups) {
    struct Range {
        std::uint16_t graphic;
        std::optional<int> style;
    };
    // 13500 and 13531 are the two ends of style 0, with a number just outside on either side.
    // Styles do not follow the order of the numbers: 13000 is style 1, but 12000 is style 6.
    for (const Range& r : {Range{13500, 0}, Range{13531, 0}, Range{13532, std::nullopt}, Range{13499, std::nullopt},
                           Range{13000, 1}, Range{12531, 2}, Range{11000, 3}, Range{11515, 4}, Range{14031, 5},
                           Range{12000, 6}, Range{10500, std::nullopt}, Range{58, std::nullopt}}) {
        EXPECT_EQ(turretStyleOf(r.graphic), r.style) << r.graphic;
    }

    struct Key {
        std::array<std::uint8_t, 5> values;
        TurretSpriteKey key;
    };
    // Directions count from 1: 1 gives frame 0 and 32 gives frame 31. Direction 0 shares frame 0,
    // and 33 stays at 31. Style 9 and team 7 are likewise held at 6 and 3, so the key stays inside
    // the turret array. The second value has no part in it.
    for (const Key& k :
         {Key{{0, 0, 0, 0, 0}, {0, 0, 0}}, Key{{3, 5, 2, 1, 0}, {3, 2, 0}}, Key{{6, 0, 3, 32, 0}, {6, 3, 31}},
          Key{{9, 0, 7, 33, 0}, {6, 3, 31}}, Key{{1, 0, 1, 17, 0}, {1, 1, 16}}}) {
        EXPECT_EQ(turretSpriteKey(Placement{0, 0, 0, k.values}), k.key) << int{k.values[3]};
    }

    struct Gate {
        std::uint8_t facing;
        std::uint8_t mirrored;
        int turns;
        int graphic;
    };
    // Facing wraps at four, so 6 gives two quarter turns; a mirror value other than 0, such as 4,
    // picks graphic 1.
    for (const Gate& g : {Gate{0, 0, 0, 0}, Gate{1, 1, 1, 1}, Gate{3, 0, 3, 0}, Gate{6, 4, 2, 1}}) {
        const Placement gate{0, 0, 1, {0, 0, 0, g.facing, g.mirrored}};
        EXPECT_EQ(gateQuarterTurns(gate), g.turns) << int{g.facing};
        EXPECT_EQ(gateGraphicIndex(gate), g.graphic) << int{g.mirrored};
    }
}

TEST(SpriteArchive, ACompleteArchiveKeepsGatesAndTurretFramesAndIgnoresTheRest) {
    const Bytes gate = pattern(6, 3, 1);
    const Bytes mirrored = pattern(3, 6, 2);
    const Bytes basic = pattern(4, 5, 3);
    const Bytes laser = pattern(5, 4, 4);
    // Graphic 58 fills gate 0 and 59 fills gate 1. A turret number splits into style and frame, so
    // 12031 lands in style 6, frame 31.
    Bytes archive = entry(0, 58, 6, 3, gate) + entry(1, 59, 3, 6, mirrored) + entry(turretType, 13500, 4, 5, basic) +
                    entry(turretType, 12031, 5, 4, laser);
    // Ignored: another type for a gate or a turret, a number past a turret range, another graphic.
    archive += entry(2, 58, 2, 2, pattern(2, 2, 5)) + entry(0, 13501, 2, 2, pattern(2, 2, 6)) +
               entry(turretType, 58, 2, 2, pattern(2, 2, 9)) + entry(turretType, 13532, 2, 2, pattern(2, 2, 7)) +
               entry(turretType, 500, 2, 2, pattern(2, 2, 8)) + entry(0, 60, 0, 0, {});

    const SpriteArchive sprites = readSpriteArchive(archive);
    EXPECT_EQ(sprites.gates[0], convertPlainPixels(gate, 6, 3));
    EXPECT_EQ(sprites.gates[1], convertPlainPixels(mirrored, 3, 6));
    EXPECT_EQ(sprites.gates[1].width, 3);
    EXPECT_EQ(sprites.gates[1].height, 6);
    for (int team = 0; team < teamCount; ++team) {
        EXPECT_EQ(sprites.turrets[0][team][0], tintTurretGraphic(basic, 4, 5, 13500, team)) << team;
        EXPECT_EQ(sprites.turrets[6][team][31], tintTurretGraphic(laser, 5, 4, 12031, team)) << team;
    }
    // Two turret graphics times four teams; a higher count would mean that an entry meant to be
    // ignored was stored.
    EXPECT_EQ(loadedTurretSlots(sprites), 8);
    EXPECT_NE(sprites.turrets[0][0][0], sprites.turrets[0][2][0]);  // team colours differ

    EXPECT_TRUE(allEmpty(readSpriteArchive({})));
}

TEST(SpriteArchive, PlainPixelsAreCopiedWithPureBlackTransparent) {
    // The second pixel has blue at 1 and stays opaque: unlike the tint, this conversion keeps low
    // bits and has no bound for dark colours.
    const Bytes bgr{'\x00', '\x00', '\x00', '\x01', '\x00', '\x00', '\x10', '\x20', '\x30', '\xFF', '\xFF', '\xFF'};
    const PixelBlock block = convertPlainPixels(bgr, 2, 2);
    EXPECT_EQ(block.rgba,
              (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 1, 255, 0x30, 0x20, 0x10, 255, 255, 255, 255, 255}));
}

TEST(SpriteArchive, ALaterEntryReplacesAnEarlierOne) {
    const Bytes first = pattern(2, 2, 1);
    const Bytes second = pattern(3, 1, 2);
    // The two gate entries have different types but one graphic number: the number picks the slot,
    // the type merely admits the entry. The sizes differ too, so a replacement that kept the old
    // width would show.
    const SpriteArchive sprites =
        readSpriteArchive(entry(0, 58, 2, 2, first) + entry(turretType, 11007, 2, 2, first) +
                          entry(1, 58, 3, 1, second) + entry(turretType, 11007, 3, 1, second));
    EXPECT_EQ(sprites.gates[0], convertPlainPixels(second, 3, 1));
    EXPECT_EQ(sprites.turrets[3][1][7], tintTurretGraphic(second, 3, 1, 11007, 1));
    EXPECT_EQ(loadedTurretSlots(sprites), 4);
}

// An archive cut at every offset of its last entry: inside the graphic number, the skipped bytes,
// the width or the height it fails; after that it keeps what was loaded before.
TEST(SpriteArchive, AnArchiveEndingInsideAnEntry) {
    const Bytes complete = entry(0, 58, 2, 2, pattern(2, 2, 1));
    const Bytes last = entry(turretType, 13500, 3, 2, pattern(3, 2, 2));
    // The first 19 bytes are type 1, graphic number 2, skipped 12, width 2 and height 2. Cuts at
    // 19 and 20 fall in the two bytes between height and pixels and end the reading quietly. A cut
    // of 0 is left out because that archive ends between entries.
    for (std::size_t cut = 1; cut < last.size(); ++cut) {
        const Bytes archive = complete + last.substr(0, cut);
        if (cut < 19) {
            EXPECT_EQ(test::errorOf([&] { readSpriteArchive(archive); }), "Unexpected end of all3.gfx") << cut;
        } else {
            const SpriteArchive sprites = readSpriteArchive(archive);
            EXPECT_EQ(sprites.gates[0], convertPlainPixels(pattern(2, 2, 1), 2, 2)) << cut;
            EXPECT_EQ(loadedTurretSlots(sprites), 0) << cut;
        }
    }
    EXPECT_EQ(loadedTurretSlots(readSpriteArchive(complete + last)), 4);
    // A lone type byte: the graphic number is missing.
    EXPECT_EQ(test::errorOf([] { readSpriteArchive(Bytes(1, '\x09')); }), "Unexpected end of all3.gfx");
}

// Width and height of up to 65535 claim nearly 13 GB of pixels; the claim is checked against the
// bytes left before anything is allocated, and the reading ends as for any short entry.
TEST(SpriteArchive, AHugeSizeClaimEndsTheReadingWithoutAllocatingIt) {
    const Bytes gate = pattern(2, 2, 1);
    Bytes archive = entry(0, 58, 2, 2, gate) + entry(turretType, 13500, 1, 1, pattern(1, 1, 2));
    // Built as a true 1 x 1 entry first, because entry refuses pixels that do not match the size;
    // the claim is then written over width and height.
    Bytes huge = entry(turretType, 13000, 1, 1, pattern(1, 1, 3));
    test::putU16(huge, 15, 65535);
    test::putU16(huge, 17, 65535);
    archive += huge + entry(1, 59, 2, 2, gate);
    const SpriteArchive sprites = readSpriteArchive(archive);
    EXPECT_FALSE(sprites.gates[0].empty());
    EXPECT_TRUE(sprites.gates[1].empty());  // after the huge entry: never reached
    EXPECT_EQ(loadedTurretSlots(sprites), 4);
    EXPECT_TRUE(sprites.turrets[1][0][0].empty());
}

TEST(SpriteArchive, EntriesOfNoSizeLeaveTheirSlotEmpty) {
    // The second entry for 58 has width 0 and clears the gate loaded just before it. The third has
    // height 0: one zero dimension is enough.
    const SpriteArchive sprites =
        readSpriteArchive(entry(0, 58, 2, 2, pattern(2, 2, 1)) + entry(0, 58, 0, 5, {}) + entry(0, 59, 7, 0, {}));
    EXPECT_TRUE(sprites.gates[0].empty());
    EXPECT_EQ(sprites.gates[0].width, 0);
    EXPECT_TRUE(sprites.gates[1].empty());
}

TEST(SpriteArchive, LoadingFromTheGameInstallation) {
    test::TempDir dir;
    EXPECT_TRUE(allEmpty(loadSpriteArchive(dir.path)));  // no archive: markers only

    const Bytes bytes = entry(1, 59, 2, 1, pattern(2, 1, 4)) + entry(turretType, 14005, 1, 1, pattern(1, 1, 5));
    test::writeFile(dir / "data/all3.gfx", bytes);
    const SpriteArchive sprites = loadSpriteArchive(dir.path);
    EXPECT_EQ(sprites.gates[1], convertPlainPixels(pattern(2, 1, 4), 2, 1));
    EXPECT_FALSE(sprites.turrets[5][3][5].empty());

    // Two bytes hold the type and half of the graphic number. A file that exists but is cut short
    // raises the error, while a missing one does not.
    test::writeFile(dir / "data/all3.gfx", bytes.substr(0, 2));
    EXPECT_EQ(test::errorOf([&] { loadSpriteArchive(dir.path); }), "Unexpected end of all3.gfx");

    std::filesystem::remove(dir / "data/all3.gfx");
    // A directory under the archive's name counts as no archive.
    std::filesystem::create_directories(dir / "data/all3.gfx");
    EXPECT_TRUE(allEmpty(loadSpriteArchive(dir.path)));

#ifndef _WIN32  // Windows has no FIFOs
    // Opening a FIFO without a writer would never return.
    std::filesystem::remove(dir / "data/all3.gfx");
    ASSERT_EQ(::mkfifo((dir / "data/all3.gfx").c_str(), 0600), 0);
    EXPECT_TRUE(allEmpty(loadSpriteArchive(dir.path)));
#endif
}

TEST(SpriteArchive, EntriesAreWrittenInTheArchiveLayout) {
    const Bytes bytes = entry(9, 0x1234, 2, 1, "abcdef");
    EXPECT_EQ(bytes.size(), 21u + 6u);
    EXPECT_EQ(bytes[0], '\x09');
    EXPECT_EQ(bytes.substr(1, 2), "\x34\x12");
    EXPECT_EQ(bytes.substr(3, 12), Bytes(12, '\0'));
    // The length is given because the text holds zero bytes; without it the string would end after
    // its first byte.
    EXPECT_EQ(bytes.substr(15, 4), Bytes("\x02\x00\x01\x00", 4));
    EXPECT_EQ(bytes.substr(21), "abcdef");
    EXPECT_THROW(entry(9, 1, 2, 2, "abc"), std::invalid_argument);
}

}  // namespace
}  // namespace zam
