/*
 * Finds where a run of one value ends, where it starts and where the value next occurs in a row of
 * cells. The two run searches compare eight cells at once with a word filled with the value, then
 * finish cell by cell, so they read nothing outside the given range.
 */
#include "document/cell-runs.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

namespace zam {

namespace {

std::uint64_t repeated(char value) { return 0x0101010101010101ULL * static_cast<unsigned char>(value); }

}  // namespace

int runEnd(const char* row, int from, int end, char value) {
    const std::uint64_t all = repeated(value);
    for (std::uint64_t word = 0; from + 8 <= end; from += 8) {
        std::memcpy(&word, row + from, sizeof word);
        if (word != all) {
            // The first cell that differs is the lowest byte of the difference, on a little-endian machine.
            if constexpr (std::endian::native == std::endian::little) return from + std::countr_zero(word ^ all) / 8;
            break;
        }
    }
    while (from < end && row[from] == value) ++from;
    return from;
}

int runStart(const char* row, int end, char value) {
    const std::uint64_t all = repeated(value);
    for (std::uint64_t word = 0; end >= 8; end -= 8) {
        std::memcpy(&word, row + end - 8, sizeof word);
        if (word != all) break;
    }
    while (end > 0 && row[end - 1] == value) --end;
    return end;
}

int nextHolding(const char* row, int from, int end, char value) {
    // An inverted range would otherwise turn into a huge length when cast to size_t.
    if (from >= end) return end;
    const void* found =
        std::memchr(row + from, static_cast<unsigned char>(value), static_cast<std::size_t>(end - from));
    return found ? static_cast<int>(static_cast<const char*>(found) - row) : end;
}

}  // namespace zam
