/*
 * Turns rectangles of a level into bytes and back, and checks that damaged bytes give no block.
 * Levels go through encodeRegion and decodeRegion, with copyBlock supplying the expected block;
 * encodeBlock must reproduce the same bytes from the decoded block. The bytes are a fixed-size
 * header, fixed-size placements, then runs of a cell value and a length. Other tests pin the size
 * and exact bytes of those runs, so a change of format shows up here even if both directions still
 * agree.
 */
#include "editing/region-clipboard.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace zam {
namespace {

CompiledLevel sampleLevel() {
    CompiledLevel level;
    level.width = 12;
    level.height = 9;
    level.attributes.assign(12 * 9, '\1');
    // Every fifth cell breaks the run of ones; the remainder keeps values below 34, the first one
    // decodeRegion refuses. Cell 30 gets 30, cell 35 gets 1.
    for (std::size_t i = 0; i < level.attributes.size(); i += 5) level.attributes[i] = static_cast<char>(i % 34);
    Placement turret;
    turret.x = 4;
    turret.y = 3;
    turret.values = {1, 2, 3, 4, 0};
    Placement teleport;
    teleport.kind = static_cast<std::uint8_t>(PlacementKind::Teleport);
    teleport.x = 6;
    teleport.y = 5;
    teleport.values = {2, 1, 7, 0, 9};
    Placement outside = turret;
    outside.x = 0;
    level.placements = {turret, outside, teleport};
    return level;
}

TEST(RegionClipboard, ARegionComesBackAsItsBlock) {
    const CompiledLevel level = sampleLevel();
    // Columns 3 to 7 and rows 2 to 7: the placements at (4, 3) and (6, 5) fall inside, the one at
    // (0, 3) does not, hence two below.
    const OverlayRect rect{3, 2, 5, 6};
    const Bytes bytes = encodeRegion(level, rect);
    EXPECT_EQ(bytes.substr(0, 4), "ZRGN");
    const auto block = decodeRegion(bytes);
    ASSERT_TRUE(block);
    EXPECT_EQ(*block, copyBlock(level, rect));
    EXPECT_EQ(block->placements.size(), 2U);
    EXPECT_EQ(encodeBlock(*block), bytes);
}

// Every run one cell long: the bytes outgrow any first guess at their size many times over.
TEST(RegionClipboard, AMapOfSingleCellRunsComesBackWhole) {
    CompiledLevel level;
    level.width = 300;
    level.height = 201;
    for (int i = 0; i < level.width * level.height; ++i) level.attributes += static_cast<char>(i % 2 == 0 ? 3 : 4);
    const OverlayRect whole{0, 0, level.width, level.height};
    const Bytes bytes = encodeRegion(level, whole);
    // Each of the 60300 cells costs a value byte and a one-byte length, 120600 bytes after the
    // header.
    EXPECT_EQ(bytes.size(), regionHeaderSize + 2 * level.attributes.size());
    const auto block = decodeRegion(bytes);
    ASSERT_TRUE(block);
    EXPECT_EQ(*block, copyBlock(level, whole));
    EXPECT_EQ(encodeBlock(*block), bytes);
}

// Memory lent by an earlier block, bigger or smaller and holding other cells, changes nothing read.
TEST(RegionClipboard, LentMemoryReadsTheSame) {
    const CompiledLevel level = sampleLevel();
    const OverlayRect rect{1, 1, 11, 8};
    const Bytes bytes = encodeRegion(level, rect);
    // The rectangle has 11 x 8 = 88 cells, so the sizes are none, too few, exact and too many.
    for (const std::size_t lent : {std::size_t{0}, std::size_t{7}, std::size_t{88}, std::size_t{500}}) {
        const auto block = decodeRegion(bytes, Bytes(lent, '\x21'));
        ASSERT_TRUE(block);
        EXPECT_EQ(*block, copyBlock(level, rect)) << lent;
    }
}

TEST(RegionClipboard, AWholeUniformMapIsAFewBytes) {
    CompiledLevel level;
    level.width = 4000;
    level.height = 3000;
    level.attributes.assign(4000U * 3000U, '\7');
    const Bytes bytes = encodeRegion(level, {0, 0, 4000, 3000});
    // One run of 12,000,000 cells: a value byte and four length digits of seven bits each, since
    // the length lies between 2^21 and 2^28.
    EXPECT_LE(bytes.size(), regionHeaderSize + 6);
    const auto block = decodeRegion(bytes);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->cells, level.attributes);
}

TEST(RegionClipboard, EveryShortenedCopyIsRefused) {
    const Bytes bytes = encodeRegion(sampleLevel(), {0, 0, 12, 9});
    // From no bytes at all up to one byte short, so cuts fall in the header, the placements and
    // the runs.
    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(decodeRegion(std::string_view(bytes).substr(0, size))) << size;
}

// Low byte first, overwriting in place so that the total length stays the same; both bytes must
// already exist.
void put16(Bytes& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

TEST(RegionClipboard, ForeignOrInconsistentBytesAreRefused) {
    // A 2 x 2 block with one placement at (1, 1) and the cells 3, 3, 3, 5.
    RegionBlock block;
    block.width = 2;
    block.height = 2;
    block.cells = {3, 3, 3, 5};
    block.placements.resize(1);
    block.placements[0].x = 1;
    block.placements[0].y = 1;
    const Bytes good = encodeBlock(block);
    // The unspoiled bytes must be accepted, or the refusals below would prove nothing.
    ASSERT_TRUE(decodeRegion(good));
    const std::size_t runs = regionHeaderSize + regionPlacementSize;
    // Three cells of 3, then one of 5; the cases below rely on these offsets, with lengths at runs
    // + 1 and runs + 3.
    ASSERT_EQ(good.substr(runs), (Bytes{3, 3, 5, 1}));
    const std::pair<const char*, std::function<void(Bytes&)>> cases[] = {
        {"another magic", [](Bytes& b) { b[0] = 'X'; }},
        {"another version", [](Bytes& b) { put16(b, 4, 2); }},
        {"no width", [](Bytes& b) { put16(b, 6, 0); }},
        {"no height", [](Bytes& b) { put16(b, 8, 0); }},
        {"more placements than a level holds", [](Bytes& b) { put16(b, 10, 1025); }},
        {"a placement counted but missing", [](Bytes& b) { put16(b, 10, 2); }},
        {"a placement off the block", [](Bytes& b) { put16(b, regionHeaderSize, 2); }},
        {"a placement below the block", [](Bytes& b) { put16(b, regionHeaderSize + 2, 2); }},
        {"a placement of no known kind", [](Bytes& b) { b[regionHeaderSize + 4] = 5; }},
        {"no palette index", [=](Bytes& b) { b[runs] = 34; }},
        {"a run of nothing", [=](Bytes& b) { b[runs + 1] = 0; }},
        {"runs short of the block", [=](Bytes& b) { b[runs + 1] = 2; }},
        {"runs past the block", [=](Bytes& b) { b[runs + 3] = 2; }},
        {"a trailing byte", [](Bytes& b) { b += '\0'; }},
        {"a length that never ends", [=](Bytes& b) { b.replace(runs + 1, 1, Bytes(12, '\x80')); }},
        {"beyond what a block may hold",
         [](Bytes& b) {
             // 65535 x 65535 is 4,294,836,225 cells, more than a signed 32-bit count can hold.
             put16(b, 6, 65535);
             put16(b, 8, 65535);
         }},
        {"nothing", [](Bytes& b) { b.clear(); }},
    };
    for (const auto& [name, spoil] : cases) {
        // A fresh copy for each case, so damage never adds up.
        Bytes bytes = good;
        spoil(bytes);
        EXPECT_FALSE(decodeRegion(bytes)) << name;
    }
}

// Length digits hold seven bits each, lowest first, with 0x80 set on all but the last: 87 + 4 x
// 128 = 599.
TEST(RegionClipboard, LongRunsTakeSeveralDigits) {
    RegionBlock block;
    block.width = 300;
    block.height = 2;
    block.cells.assign(600, '\2');
    block.cells[599] = 4;
    const Bytes bytes = encodeBlock(block);
    // 599 = 0x257: digits 0x57 | 0x80, 0x04.
    EXPECT_EQ(bytes.substr(regionHeaderSize), (Bytes{2, '\xD7', 4, 4, 1}));
    // An empty optional never equals a block, so a refusal fails here too.
    EXPECT_EQ(decodeRegion(bytes), block);
}

}  // namespace
}  // namespace zam
