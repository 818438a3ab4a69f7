/*
 * Checks how two level files are compared byte by byte, both as the LevelComparison returned by
 * compareLevels and as the text and exit code of the compare command. The inputs are synthetic:
 * zero bytes with a section offset at byte 30, a record count at that offset and 20-byte records
 * after the count. compareBytes writes each pair to disk and sends it down both routes.
 * Differences in bytes 14 to 19 of a record are padding, so they count as raw but not as
 * meaningful.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "command-line.hpp"
#include "level-comparison.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

// Zero bytes with a placement section of `count` records declared at `sectionOffset`.
Bytes withPlacementSection(std::size_t size, std::uint32_t sectionOffset, std::uint32_t count) {
    Bytes bytes(size, '\0');
    test::putU32(bytes, 30, sectionOffset);
    // The 4ull makes the sum 64 bits wide. With 32 bits, 0xFFFFFFFD + 4 would wrap to 1, pass the
    // test and send the write far outside the buffer. When the section lies past the end, no count
    // is stored.
    if (sectionOffset + 4ull <= size) test::putU32(bytes, sectionOffset, count);
    return bytes;
}

void flip(Bytes& bytes, std::initializer_list<std::size_t> offsets) {
    // XOR with a nonzero value changes a byte whatever it held, so each listed offset is sure to
    // differ. Listing an offset twice would restore it, and offsets must lie inside the buffer
    // because the index is not checked.
    for (const std::size_t offset : offsets) bytes[offset] = static_cast<char>(bytes[offset] ^ 0x5A);
}

struct Compared {
    LevelComparison result;
    std::string printed;
    int exitCode;
};

Compared compareBytes(const Bytes& left, const Bytes& right) {
    const test::TempDir dir;
    test::writeFile(dir / "left.lev", left);
    test::writeFile(dir / "right.lev", right);
    Compared compared{compareLevels(dir / "left.lev", dir / "right.lev"), {}, 0};
    std::ostringstream out, err;
    compared.exitCode = runCompiler({"compare", (dir / "left.lev").string(), (dir / "right.lev").string()}, out, err);
    compared.printed = out.str();
    EXPECT_EQ(err.str(), "");
    return compared;
}

TEST(CompareLevels, PrintsCountsAndOnlyMeaningfulOffsets) {
    // Records from 1004, padding at record bytes 14 to 19; two differences outside padding.
    const Bytes left = withPlacementSection(4200, 1000, 100);
    Bytes right = left;
    // Record 0 starts at 1004, which puts its padding at 1018 to 1023, and record 1 has 1038 to
    // 1043. Record 99 starts at 2984, so 3003 is the last padding byte of the section. That leaves
    // 302 (0x12e) and 416 (0x1a0).
    flip(right, {302, 416, 1018, 1023, 1038, 1043, 3003});
    const Compared compared = compareBytes(left, right);
    EXPECT_EQ(compared.printed,
              "left bytes: 4200\n"
              "right bytes: 4200\n"
              "raw differences: 7\n"
              "meaningful differences: 2\n"
              "first meaningful offsets: 0x12e 0x1a0\n");
    EXPECT_EQ(compared.exitCode, 1);
}

TEST(CompareLevels, CountsAndListsTable) {
    // The records start at 104, 124 and 144 and the section ends at 164. The padding is therefore
    // 118 to 123, 138 to 143 and 158 to 163.
    const Bytes level = withPlacementSection(200, 100, 3);
    struct Case {
        const char* name;
        Bytes left;
        Bytes right;
        LevelComparison expected;
    };
    Bytes paddingOnly = level;
    flip(paddingOnly, {118, 123, 138, 158, 163});
    // Bytes beyond the shorter file count as raw and meaningful differences, but their offsets are
    // not listed.
    Bytes oneExtraByte = level + "x";
    Bytes recordBytes = level;
    flip(recordBytes, {104, 117, 124, 164});  // first and last data bytes of records, and past the last record
    // At 14 bytes the files have no section offset field, so nothing can be excused as padding.
    // The two differ only in their last byte, at offset 13.
    Bytes shortLeft = "short file abc";
    Bytes shortRight = "short file abd";
    // The section offset field takes bytes 30 to 33, so 33 bytes is one too few to hold it. All 33
    // differences are meaningful, yet the list stops at 32 entries and leaves out offset 32.
    Bytes zerosLeft(33, '\0');
    Bytes zerosRight(33, '\x01');
    const std::vector<Case> cases = {
        {"identical", level, level, {200, 200, 0, 0, {}}},
        {"padding only", level, paddingOnly, {200, 200, 5, 0, {}}},
        {"one extra byte", level, oneExtraByte, {200, 201, 1, 1, {}}},
        {"extra bytes on the left", oneExtraByte + "yz", level, {203, 200, 3, 3, {}}},
        {"record data is meaningful", level, recordBytes, {200, 200, 4, 4, {104, 117, 124, 164}}},
        {"shorter than a header", shortLeft, shortRight, {14, 14, 1, 1, {13}}},
        {"33 bytes differ everywhere",
         zerosLeft,
         zerosRight,
         {33, 33, 33, 33,
          [] {
              std::vector<std::uint64_t> offsets;
              for (std::uint64_t i = 0; i < 32; ++i) offsets.push_back(i);
              return offsets;
          }()}},
        {"empty files", "", "", {0, 0, 0, 0, {}}},
    };
    for (const auto& testCase : cases) {
        const Compared compared = compareBytes(testCase.left, testCase.right);
        EXPECT_EQ(compared.result, testCase.expected) << testCase.name;
        // The exit code follows the meaningful count, so files that differ only in padding still
        // give 0.
        EXPECT_EQ(compared.exitCode, testCase.expected.meaningfulDifferences != 0 ? 1 : 0) << testCase.name;
    }
}

TEST(CompareLevels, EachFileUsesItsOwnPlacementSection) {
    Bytes left = withPlacementSection(200, 100, 2);   // padding 118-123 and 138-143
    Bytes right = withPlacementSection(200, 120, 2);  // padding 138-143 and 158-163
    // Padding in either file is enough to excuse an offset. That is why 120 is only a raw
    // difference, although the right file keeps its record count there.
    flip(left, {118, 130, 138});
    // Differences: 30 and 100 (both files' section fields), 118 (left padding), 120 (the right count,
    // left padding), 130 (padding in neither), 138 (padding in both).
    const Compared compared = compareBytes(left, right);
    EXPECT_EQ(compared.result, (LevelComparison{200, 200, 6, 3, {30, 100, 130}}));
    EXPECT_EQ(compared.printed,
              "left bytes: 200\nright bytes: 200\nraw differences: 6\nmeaningful differences: 3\n"
              "first meaningful offsets: 0x1e 0x64 0x82\n");
}

TEST(CompareLevels, ListsTheFirst32OfForty) {
    const Bytes left = withPlacementSection(1000, 500, 0);
    Bytes right = left;
    // A count of 0 means no records and hence no padding, so all 40 changes are meaningful. They
    // run from 600 to 873, inside the 1000 bytes.
    for (std::size_t i = 0; i < 40; ++i) right[600 + i * 7] = 'x';
    const Compared compared = compareBytes(left, right);
    EXPECT_EQ(compared.result.meaningfulDifferences, 40u);
    ASSERT_EQ(compared.result.firstMeaningfulOffsets.size(), 32u);
    EXPECT_EQ(compared.result.firstMeaningfulOffsets.front(), 600u);
    EXPECT_EQ(compared.result.firstMeaningfulOffsets.back(), 600u + 31 * 7);
    EXPECT_NE(compared.printed.find("first meaningful offsets: 0x258 0x25f "), std::string::npos);
    EXPECT_NE(compared.printed.find(" 0x331\n"), std::string::npos);  // 600 + 31 * 7 = 817
    EXPECT_EQ(compared.printed.find("0x338"), std::string::npos);     // the 33rd is not listed
}

TEST(CompareLevels, SectionFieldsNear32BitsDoNotWrap) {
    struct Case {
        const char* name;
        std::uint32_t sectionOffset;
        std::uint32_t count;
        std::uint64_t meaningful;  // of the differences at 20 (header) and 58 (first record's byte 14)
    };
    // 0x0CCCCCCD records of 20 bytes span 4294967300 bytes, which 32 bits would cut down to 4. The
    // section would then end at 48 and byte 58 would no longer be padding, giving 2 meaningful
    // differences instead of 1. A count far larger than the file must still excuse the padding
    // that does lie inside it.
    const std::vector<Case> cases = {
        {"section offset at the 32-bit limit lies past the end", 0xFFFFFFFF, 0, 2},
        {"section offset whose sum with 4 wraps in 32 bits", 0xFFFFFFFD, 0, 2},
        {"count whose record span is 2^32 + 4", 40, 0x0CCCCCCD, 1},
        {"largest count", 40, 0xFFFFFFFF, 1},
    };
    for (const auto& testCase : cases) {
        Bytes left = withPlacementSection(100, testCase.sectionOffset, testCase.count);
        Bytes right = left;
        flip(right, {20, 58});
        const Compared compared = compareBytes(left, right);
        EXPECT_EQ(compared.result.rawDifferences, 2u) << testCase.name;
        EXPECT_EQ(compared.result.meaningfulDifferences, testCase.meaningful) << testCase.name;
    }
}

TEST(CompareLevels, ReadsTheLeftFileFirst) {
    const test::TempDir dir;
    std::ostringstream out, err;
    const auto left = dir / "left.lev";
    const auto right = dir / "right.lev";
    EXPECT_EQ(runCompiler({"compare", left.string(), right.string()}, out, err), 1);
    EXPECT_EQ(err.str(), "error: Could not open " + left.string() + "\n");
    EXPECT_EQ(out.str(), "");
    test::writeFile(left, "L");
    // Both calls share the streams, so the first message must be cleared or it would stand in
    // front of the second.
    err.str("");
    EXPECT_EQ(runCompiler({"compare", left.string(), right.string()}, out, err), 1);
    EXPECT_EQ(err.str(), "error: Could not open " + right.string() + "\n");
}

}  // namespace
}  // namespace zam
