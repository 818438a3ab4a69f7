#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <vector>

namespace zam {

inline constexpr std::size_t maxListedOffsets = 32;

// Byte-wise comparison of two files; "meaningful" leaves out placement record padding.
struct LevelComparison {
    std::uint64_t leftBytes = 0;
    std::uint64_t rightBytes = 0;
    std::uint64_t rawDifferences = 0;
    std::uint64_t meaningfulDifferences = 0;
    std::vector<std::uint64_t> firstMeaningfulOffsets;  // at most maxListedOffsets, ascending

    bool operator==(const LevelComparison&) const = default;
};

// Reads the left file, then the right one; any file at all, nothing about its format is checked.
LevelComparison compareLevels(const std::filesystem::path& left, const std::filesystem::path& right);

// The `compare` command: prints the counts and listed offsets, returns 1 when a meaningful difference exists.
int printComparison(const LevelComparison& comparison, std::ostream& out);

}  // namespace zam
