#pragma once

namespace zam {

// Searches along one row of cells. Positions are cell offsets from `row`; a map row is at most maxLevelSide
// cells long. Runs of one index are long in most maps, so the searches look at eight cells at a time.

// The first position from `from` on (before `end`) whose cell does not hold `value`; `end` when none.
int runEnd(const char* row, int from, int end, char value);

// The start of the run of `value` that ends just before `end`, reaching back at most to position 0.
int runStart(const char* row, int end, char value);

// The first position from `from` on (before `end`) whose cell holds `value`; `end` when none.
int nextHolding(const char* row, int from, int end, char value);

}  // namespace zam
