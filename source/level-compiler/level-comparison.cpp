/*
 * Compares two level files byte by byte and tells differences in placement padding from those that
 * matter. compareLevels reads both files, has paddingAreaOf locate the placement records in each,
 * and sorts every differing offset by asking both areas. printComparison writes the counts and
 * bases the exit code on the meaningful ones alone, so files that differ just in padding count as
 * equal.
 */
#include "level-comparison.hpp"

#include <algorithm>
#include <string_view>

#include "compiled-level-file.hpp"
#include "file-bytes.hpp"

namespace zam {
namespace {

// The placement section as one file declares it; the offsets and count come straight from the
// file, so everything stays in 64 bits where values near 2^32 cannot wrap.
struct PaddingArea {
    bool present = false;
    std::uint64_t recordsStart = 0;
    std::uint64_t recordsEnd = 0;

    // The remainder is the byte's position within its record; positions from
    // placementPaddingOffset to the record's end are padding.
    bool contains(std::uint64_t offset) const {
        return present && offset >= recordsStart && offset < recordsEnd &&
               (offset - recordsStart) % placementRecordSize >= placementPaddingOffset;
    }
};

PaddingArea paddingAreaOf(std::string_view bytes) {
    PaddingArea area;
    // A file too short for the header, or for the count its header points to, gets an area that
    // contains nothing, so its differences are not excused on its account.
    if (bytes.size() < levelHeaderSize) return area;
    const std::uint64_t sectionOffset = loadLittleEndian32(bytes, placementOffsetField);
    if (sectionOffset + 4 > bytes.size()) return area;
    area.present = true;
    // The 4-byte count comes before the records: a section at 100 has its count at 100 to 103 and
    // its first record at 104.
    area.recordsStart = sectionOffset + 4;
    // A large declared count may put this end past the file's; compareLevels asks just for offsets
    // that both files have.
    area.recordsEnd = area.recordsStart + placementRecordSize * loadLittleEndian32(bytes, sectionOffset);
    return area;
}

}  // namespace

LevelComparison compareLevels(const std::filesystem::path& left, const std::filesystem::path& right) {
    const Bytes leftFile = readFileBytes(left, maxLevelFileBytes);
    const Bytes rightFile = readFileBytes(right, maxLevelFileBytes);
    LevelComparison result;
    result.leftBytes = leftFile.size();
    result.rightBytes = rightFile.size();
    const PaddingArea leftPadding = paddingAreaOf(leftFile);
    const PaddingArea rightPadding = paddingAreaOf(rightFile);
    const std::uint64_t shared = std::min(result.leftBytes, result.rightBytes);
    for (std::uint64_t offset = 0; offset < shared; ++offset) {
        if (leftFile[offset] == rightFile[offset]) continue;
        ++result.rawDifferences;
        // Padding in either file is enough to excuse the offset, which matters when their sections
        // lie at different places.
        if (leftPadding.contains(offset) || rightPadding.contains(offset)) continue;
        ++result.meaningfulDifferences;
        if (result.firstMeaningfulOffsets.size() < maxListedOffsets) result.firstMeaningfulOffsets.push_back(offset);
    }
    // Bytes that one file has beyond the other count as meaningful but are not listed: 100 against
    // 103 bytes adds 3 to both counts and no offset.
    const std::uint64_t extra = std::max(result.leftBytes, result.rightBytes) - shared;
    result.rawDifferences += extra;
    result.meaningfulDifferences += extra;
    return result;
}

int printComparison(const LevelComparison& comparison, std::ostream& out) {
    out << "left bytes: " << comparison.leftBytes << "\n"
        << "right bytes: " << comparison.rightBytes << "\n"
        << "raw differences: " << comparison.rawDifferences << "\n"
        << "meaningful differences: " << comparison.meaningfulDifferences << "\n";
    if (!comparison.firstMeaningfulOffsets.empty()) {
        out << "first meaningful offsets:" << std::hex;
        for (const std::uint64_t offset : comparison.firstMeaningfulOffsets) out << " 0x" << offset;
        // Back to decimal, since the stream belongs to the caller and std::hex would persist.
        out << std::dec << "\n";
    }
    return comparison.meaningfulDifferences != 0 ? 1 : 0;
}

}  // namespace zam
