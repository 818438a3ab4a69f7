#include "objects/region-transform.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "fresh-memory.hpp"
#include "placement-slots.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#include <tmmintrin.h>
#endif

namespace zam {

namespace {

// Palette indices of the directional attributes, by power (water) or alone (air): up, right, down, left.
constexpr std::array<std::array<std::uint8_t, 4>, 3> directionalAttributes{{
    {11, 17, 13, 15},  // water, power 1
    {12, 18, 14, 16},  // water, power 2
    {21, 24, 22, 23},  // air stream
}};

// A quarter index (0 up, 1 right, 2 down, 3 left) after the turn.
int turnedQuarter(int quarter, RegionTurn turn) {
    switch (turn) {
        case RegionTurn::FlipLeftRight: return quarter % 2 == 1 ? 4 - quarter : quarter;
        case RegionTurn::FlipTopBottom: return quarter % 2 == 0 ? (quarter + 2) % 4 : quarter;
        case RegionTurn::QuarterClockwise: return (quarter + 1) % 4;
    }
    return quarter;
}

// A direction of `count` steps a full circle, 0 to the right, growing clockwise: a left-right flip
// mirrors it about the vertical, a top-bottom flip about the horizontal, a quarter turn adds a quarter.
int turnedStep(int step, int count, RegionTurn turn) {
    switch (turn) {
        case RegionTurn::FlipLeftRight: return (count + count / 2 - step) % count;
        case RegionTurn::FlipTopBottom: return (count - step) % count;
        case RegionTurn::QuarterClockwise: return (step + count / 4) % count;
    }
    return step;
}

// Water (11 to 18, its power in the low bit) and air streams (21 to 24) name their quarter in two
// bits: 0 up, 1 down, 2 left, 3 right. The quarter after the turn, from those bits alone.
template <RegionTurn turn>
constexpr std::uint8_t turnedQuarterCode(std::uint8_t code) {
    const auto vertical = static_cast<std::uint8_t>(code >> 1);  // 0 for up and down, 1 for left and right
    switch (turn) {
        case RegionTurn::FlipLeftRight: return static_cast<std::uint8_t>(code ^ vertical);
        case RegionTurn::FlipTopBottom: return static_cast<std::uint8_t>(code ^ (vertical ^ 1));
        case RegionTurn::QuarterClockwise:
            return static_cast<std::uint8_t>(((vertical ^ 1) << 1) | ((code ^ vertical ^ 1) & 1));
    }
    return code;
}

// A cell's index after the turn, without a branch or a table, so that the compiler maps many cells
// at once: most cells are not directional and keep their index. A flip exchanges two quarters: water
// from `waterFrom` and air from `airFrom` on, whose codes differ in one bit.
template <RegionTurn turn>
constexpr std::uint8_t turnedCell(std::uint8_t cell) {
    if constexpr (turn == RegionTurn::QuarterClockwise) {
        const auto water = static_cast<std::uint8_t>(cell - 11);
        const auto air = static_cast<std::uint8_t>(cell - 21);
        const auto turnedWater = static_cast<std::uint8_t>(
            11 + (water & 1) + 2 * turnedQuarterCode<turn>(static_cast<std::uint8_t>((water >> 1) & 3)));
        const auto turnedAir =
            static_cast<std::uint8_t>(21 + turnedQuarterCode<turn>(static_cast<std::uint8_t>(air & 3)));
        const std::uint8_t kept = air < 4 ? turnedAir : cell;
        return water < 8 ? turnedWater : kept;
    } else {
        constexpr std::uint8_t waterFrom = turn == RegionTurn::FlipLeftRight ? 15 : 11;  // left or up
        constexpr std::uint8_t airFrom = turn == RegionTurn::FlipLeftRight ? 23 : 21;
        const auto water = static_cast<std::uint8_t>(cell - waterFrom);
        const auto air = static_cast<std::uint8_t>(cell - airFrom);
        const std::uint8_t kept = air < 2 ? static_cast<std::uint8_t>(airFrom + (air ^ 1)) : cell;
        return water < 4 ? static_cast<std::uint8_t>(waterFrom + (water ^ 2)) : kept;
    }
}

template <RegionTurn turn>
void turnCells(std::uint8_t* cells, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) cells[i] = turnedCell<turn>(cells[i]);
}

void turnCells(std::uint8_t* cells, std::size_t count, RegionTurn turn) {
    switch (turn) {
        case RegionTurn::FlipLeftRight: turnCells<RegionTurn::FlipLeftRight>(cells, count); break;
        case RegionTurn::FlipTopBottom: turnCells<RegionTurn::FlipTopBottom>(cells, count); break;
        case RegionTurn::QuarterClockwise: turnCells<RegionTurn::QuarterClockwise>(cells, count); break;
    }
}

#if defined(__SSE2__) && defined(__GNUC__)
#define ZAM_SHUFFLED_TURN 1

// Whether the processor has the byte lookup the fast paths take (any x86-64 processor of the last
// fifteen years); without it every cell goes one at a time.
bool hasByteShuffle() { return __builtin_cpu_supports("ssse3"); }

// What a turn adds to the cells 11 to 26, the directional ones and those between.
template <RegionTurn turn>
constexpr std::array<std::uint8_t, 16> turnAdditions = [] {
    std::array<std::uint8_t, 16> add{};
    for (std::size_t i = 0; i < add.size(); ++i) {
        const auto cell = static_cast<std::uint8_t>(11 + i);
        add[i] = static_cast<std::uint8_t>(turnedCell<turn>(cell) - cell);
    }
    return add;
}();

template <RegionTurn turn>
[[gnu::target("ssse3")]] __m128i additionsOf() {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(turnAdditions<turn>.data()));
}

// turnedCell for sixteen cells at once by one table lookup: a cell from 11 to 26 looks up what it adds;
// any other is pushed past 127, for which the lookup gives 0.
[[gnu::target("ssse3")]] __m128i turnedSixteen(__m128i cells, __m128i additions) {
    const __m128i slot = _mm_adds_epu8(_mm_sub_epi8(cells, _mm_set1_epi8(11)), _mm_set1_epi8(0x70));
    return _mm_add_epi8(cells, _mm_shuffle_epi8(additions, slot));
}

__m128i loadSixteen(const std::uint8_t* from) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)); }

void storeSixteen(std::uint8_t* to, __m128i cells) { _mm_storeu_si128(reinterpret_cast<__m128i*>(to), cells); }

// In place: each row reversed and mapped sixteen cells at a time from both ends, the middle one by one.
[[gnu::target("ssse3")]] void flipRowsLeftRightShuffled(std::uint8_t* cells, std::size_t width, std::size_t height) {
    const __m128i additions = additionsOf<RegionTurn::FlipLeftRight>();
    const __m128i reversed = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    for (std::size_t row = 0; row < height; ++row) {
        std::uint8_t* line = cells + row * width;
        std::size_t left = 0;
        std::size_t right = width;
        for (; right - left >= 32; left += 16, right -= 16) {
            // A row's two ends are each a short stream of their own, which the processor does not see
            // coming: the next row's are fetched a line ahead.
            if (row + 1 < height && (left & 63) == 0) {
                _mm_prefetch(reinterpret_cast<const char*>(line + width + left), _MM_HINT_T0);
                _mm_prefetch(reinterpret_cast<const char*>(line + width + right - 16), _MM_HINT_T0);
            }
            const __m128i front = turnedSixteen(_mm_shuffle_epi8(loadSixteen(line + left), reversed), additions);
            const __m128i back = turnedSixteen(_mm_shuffle_epi8(loadSixteen(line + right - 16), reversed), additions);
            storeSixteen(line + left, back);
            storeSixteen(line + right - 16, front);
        }
        std::reverse(line + left, line + right);
        turnCells<RegionTurn::FlipLeftRight>(line + left, right - left);
    }
}

// In place: mirrored rows exchanged and mapped sixteen cells at a time; the middle row of an odd
// height is its own mirror, so both stores write the same mapped cells.
[[gnu::target("ssse3")]] void flipRowsTopBottomShuffled(std::uint8_t* cells, std::size_t width, std::size_t height) {
    const __m128i additions = additionsOf<RegionTurn::FlipTopBottom>();
    for (std::size_t top = 0, bottom = height - 1; top <= bottom && bottom < height; ++top, --bottom) {
        std::uint8_t* upper = cells + top * width;
        std::uint8_t* lower = cells + bottom * width;
        std::size_t at = 0;
        for (; at + 16 <= width; at += 16) {
            const __m128i fromUpper = turnedSixteen(loadSixteen(upper + at), additions);
            const __m128i fromLower = turnedSixteen(loadSixteen(lower + at), additions);
            storeSixteen(upper + at, fromLower);
            storeSixteen(lower + at, fromUpper);
        }
        for (; at < width; ++at) {
            const std::uint8_t fromUpper = upper[at];
            const std::uint8_t fromLower = lower[at];
            upper[at] = turnedCell<RegionTurn::FlipTopBottom>(fromLower);
            lower[at] = turnedCell<RegionTurn::FlipTopBottom>(fromUpper);
        }
    }
}
#else
bool hasByteShuffle() { return false; }
#endif

// Reverses a row in place eight cells at a time from both ends: each word's bytes reversed and the
// words exchanged.
void reverseRow(std::uint8_t* line, std::size_t width) {
    std::size_t left = 0;
    std::size_t right = width;
    for (; right - left >= 16; left += 8, right -= 8) {
        std::uint64_t front;
        std::uint64_t back;
        std::memcpy(&front, line + left, sizeof front);
        std::memcpy(&back, line + right - 8, sizeof back);
        front = __builtin_bswap64(front);
        back = __builtin_bswap64(back);
        std::memcpy(line + left, &back, sizeof back);
        std::memcpy(line + right - 8, &front, sizeof front);
    }
    std::reverse(line + left, line + right);
}

// In place: each row reversed and its cells mapped while it is in the cache.
void flipRowsLeftRight(RegionBlock& block) {
    auto* cells = reinterpret_cast<std::uint8_t*>(block.cells.data());
    const auto width = static_cast<std::size_t>(block.width);
#if defined(ZAM_SHUFFLED_TURN)
    if (hasByteShuffle()) return flipRowsLeftRightShuffled(cells, width, static_cast<std::size_t>(block.height));
#endif
    for (int row = 0; row < block.height; ++row) {
        std::uint8_t* line = cells + static_cast<std::size_t>(row) * width;
        reverseRow(line, width);
        turnCells(line, width, RegionTurn::FlipLeftRight);
    }
}

// In place: mirrored rows exchanged, then both mapped while they are in the cache.
void flipRowsTopBottom(RegionBlock& block) {
    auto* cells = reinterpret_cast<std::uint8_t*>(block.cells.data());
    const auto width = static_cast<std::size_t>(block.width);
#if defined(ZAM_SHUFFLED_TURN)
    if (hasByteShuffle()) return flipRowsTopBottomShuffled(cells, width, static_cast<std::size_t>(block.height));
#endif
    for (int top = 0, bottom = block.height - 1; top <= bottom; ++top, --bottom) {
        std::uint8_t* upper = cells + static_cast<std::size_t>(top) * width;
        std::uint8_t* lower = cells + static_cast<std::size_t>(bottom) * width;
        if (upper != lower) {
            std::swap_ranges(upper, upper + width, lower);
            turnCells(lower, width, RegionTurn::FlipTopBottom);
        }
        turnCells(upper, width, RegionTurn::FlipTopBottom);
    }
}

#if defined(ZAM_SHUFFLED_TURN)
constexpr int turnTile = 128;  // a tile's turned square fits the first-level cache

// Sixteen rows of sixteen cells, read from the bottom row up, come out as sixteen columns: column x of
// the rows, its cells from the bottom row to the top, which is row x of the turned block.
void turnSixteen(const std::uint8_t* source, std::size_t sourcePitch, std::uint8_t* target, std::size_t targetPitch) {
    __m128i rows[16];
    for (int r = 0; r < 16; ++r)
        rows[r] =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + static_cast<std::size_t>(15 - r) * sourcePitch));
    __m128i a[16];
    for (int r = 0; r < 8; ++r) {
        a[2 * r] = _mm_unpacklo_epi8(rows[2 * r], rows[2 * r + 1]);
        a[2 * r + 1] = _mm_unpackhi_epi8(rows[2 * r], rows[2 * r + 1]);
    }
    __m128i b[16];
    for (int r = 0; r < 4; ++r) {
        for (int h = 0; h < 2; ++h) {
            b[4 * r + 2 * h] = _mm_unpacklo_epi16(a[4 * r + h], a[4 * r + 2 + h]);
            b[4 * r + 2 * h + 1] = _mm_unpackhi_epi16(a[4 * r + h], a[4 * r + 2 + h]);
        }
    }
    __m128i c[16];
    for (int r = 0; r < 2; ++r) {
        for (int q = 0; q < 4; ++q) {
            c[8 * r + 2 * q] = _mm_unpacklo_epi32(b[8 * r + q], b[8 * r + 4 + q]);
            c[8 * r + 2 * q + 1] = _mm_unpackhi_epi32(b[8 * r + q], b[8 * r + 4 + q]);
        }
    }
    for (int e = 0; e < 8; ++e) {
        const __m128i low = _mm_unpacklo_epi64(c[e], c[8 + e]);
        const __m128i high = _mm_unpackhi_epi64(c[e], c[8 + e]);
        std::uint8_t* lowRow = target + static_cast<std::size_t>(2 * e) * targetPitch;
        std::uint8_t* highRow = target + static_cast<std::size_t>(2 * e + 1) * targetPitch;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lowRow), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(highRow), high);
    }
}

// One turned row of a tile out to the block, mapped on the way. Its rows are far apart, so they would
// only push each other out of the cache: where the row is aligned it goes straight to memory, whole
// lines at a time.
[[gnu::target("ssse3")]] void writeTurned(std::uint8_t* target, const std::uint8_t* row, __m128i additions) {
    const bool aligned = (reinterpret_cast<std::uintptr_t>(target) & 15) == 0;
    for (int at = 0; at < turnTile; at += 16) {
        const __m128i cells = turnedSixteen(_mm_load_si128(reinterpret_cast<const __m128i*>(row + at)), additions);
        if (aligned)
            _mm_stream_si128(reinterpret_cast<__m128i*>(target + at), cells);
        else
            _mm_storeu_si128(reinterpret_cast<__m128i*>(target + at), cells);
    }
}

// The whole tiles of a block turned: each tile's sixteen-cell squares read straight from the block and
// turned into one small square, which is mapped and streamed out row by row, so every line of the block
// is read once and every line of the turned one written once. The tiles of a band go left to right, so
// that the rows of a tile, read sixteen cells at a time, are still in the cache for the next sixteen.
[[gnu::target("ssse3")]] void turnWholeTiles(const std::uint8_t* source, std::size_t width, std::size_t height,
                                             std::uint8_t* target) {
    const __m128i additions = additionsOf<RegionTurn::QuarterClockwise>();
    constexpr std::size_t tile = turnTile;
    alignas(16) std::uint8_t square[tile * tile];
    for (std::size_t top = 0; top + tile <= height; top += tile) {
        const std::uint8_t* band = source + top * width;
        for (std::size_t left = 0; left + tile <= width; left += tile) {
            for (std::size_t down = 0; down < tile; down += 16)
                for (std::size_t across = 0; across < tile; across += 16)
                    turnSixteen(band + down * width + left + across, width, square + across * tile + (tile - 16 - down),
                                tile);
            for (std::size_t c = 0; c < tile; ++c)
                writeTurned(target + (left + c) * height + (height - tile - top), square + c * tile, additions);
        }
    }
    _mm_sfence();  // the streamed rows reach memory before anyone reads the block
}
#endif

// The cells of rows [top, bottom) and columns [left, right), one at a time.
void turnCellsOneByOne(const std::uint8_t* source, std::size_t width, std::size_t height, std::uint8_t* target, int top,
                       int bottom, int left, int right) {
    for (int x = left; x < right; ++x) {
        std::uint8_t* line = target + static_cast<std::size_t>(x) * height + (height - 1);
        for (int y = top; y < bottom; ++y)
            *(line - y) = turnedCell<RegionTurn::QuarterClockwise>(
                source[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)]);
    }
}

// The cell at (x, y) of a width x height block lands at (height - 1 - y, x) of the turned one, whose
// rows are `height` long. Whole tiles go through the tile turn where the processor has the byte lookup
// it needs (any x86-64 processor of the last fifteen years); the rest of the block, and all of it elsewhere, one
// cell at a time.
void turnCellsClockwise(const RegionBlock& block, Bytes& turned) {
    const auto* source = reinterpret_cast<const std::uint8_t*>(block.cells.data());
    auto* target = reinterpret_cast<std::uint8_t*>(turned.data());
    const auto width = static_cast<std::size_t>(block.width);
    const auto height = static_cast<std::size_t>(block.height);
    int tiledWidth = 0;
    int tiledHeight = 0;
#if defined(ZAM_SHUFFLED_TURN)
    if (hasByteShuffle()) {
        turnWholeTiles(source, width, height, target);
        tiledWidth = block.width / turnTile * turnTile;
        tiledHeight = block.height / turnTile * turnTile;
    }
#endif
    turnCellsOneByOne(source, width, height, target, 0, tiledHeight, tiledWidth, block.width);
    turnCellsOneByOne(source, width, height, target, tiledHeight, block.height, 0, block.width);
}

}  // namespace

std::uint8_t turnedAttribute(std::uint8_t index, RegionTurn turn) {
    for (const auto& ring : directionalAttributes) {
        const auto found = std::ranges::find(ring, index);
        if (found != ring.end())
            return ring[static_cast<std::size_t>(turnedQuarter(static_cast<int>(found - ring.begin()), turn))];
    }
    return index;
}

std::uint8_t turnedTurretDirection(std::uint8_t direction, RegionTurn turn) {
    if (direction == 0 || direction > turretDirectionCount) return direction;
    return static_cast<std::uint8_t>(turnedStep(direction - 1, turretDirectionCount, turn) + 1);
}

std::uint8_t turnedSmokeDirection(std::uint8_t direction, RegionTurn turn) {
    constexpr int eighths = 8;
    if (direction >= eighths) return direction;
    return static_cast<std::uint8_t>(turnedStep(direction, eighths, turn));
}

std::uint8_t turnedGateFacing(std::uint8_t facing, RegionTurn turn) {
    constexpr int quarters = 4;
    if (facing >= quarters) return facing;
    return static_cast<std::uint8_t>(turnedStep(facing, quarters, turn));
}

Placement turnedPlacement(const Placement& placement, RegionTurn turn, int width, int height) {
    Placement turned = placement;
    switch (turn) {
        case RegionTurn::FlipLeftRight: turned.x = width - 1 - placement.x; break;
        case RegionTurn::FlipTopBottom: turned.y = height - 1 - placement.y; break;
        case RegionTurn::QuarterClockwise:
            turned.x = height - 1 - placement.y;
            turned.y = placement.x;
            break;
    }
    auto& values = turned.values;
    if (isTurret(placement)) {
        values[turretSlot::direction] = turnedTurretDirection(values[turretSlot::direction], turn);
    } else if (isGate(placement)) {
        values[gateSlot::facing] = turnedGateFacing(values[gateSlot::facing], turn);
        if (turn != RegionTurn::QuarterClockwise) values[gateSlot::mirrored] = values[gateSlot::mirrored] == 0 ? 1 : 0;
    } else if (placement.kind == static_cast<std::uint8_t>(PlacementKind::Object) &&
               values[objectSlot::type] == static_cast<std::uint8_t>(ObjectType::SmokeGenerator)) {
        values[objectSlot::smokeDirection] = turnedSmokeDirection(values[objectSlot::smokeDirection], turn);
    }
    return turned;
}

void turnBlock(RegionBlock& block, RegionTurn turn, Bytes& scratch) {
    switch (turn) {
        case RegionTurn::FlipLeftRight: flipRowsLeftRight(block); break;
        case RegionTurn::FlipTopBottom: flipRowsTopBottom(block); break;
        case RegionTurn::QuarterClockwise:
            // Huge pages where the system offers them: the turn's columns of cells touch a page each.
            if (scratch.capacity() < block.cells.size()) scratch = prefaultedBytes(block.cells.size());
            scratch.resize(block.cells.size());
            turnCellsClockwise(block, scratch);
            std::swap(block.cells, scratch);
            break;
    }
    for (Placement& placement : block.placements)
        placement = turnedPlacement(placement, turn, block.width, block.height);
    if (turn == RegionTurn::QuarterClockwise) std::swap(block.width, block.height);
}

}  // namespace zam
