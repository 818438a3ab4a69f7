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
std::uint8_t turnedCell(std::uint8_t cell) {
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

constexpr int turnTile = 128;  // two lines of a row at a time; both squares fit the first-level cache

#if defined(__SSE2__)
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
#endif

#if defined(__SSE2__)
// Which of sixteen cells are at most `most`, as all ones.
__m128i atMost(__m128i cells, std::uint8_t most) {
    return _mm_cmpeq_epi8(_mm_min_epu8(cells, _mm_set1_epi8(static_cast<char>(most))), cells);
}

// turnedCell for a quarter turn, sixteen cells at once, as what each directional index adds: water
// (11 to 18) up +6, down +2, left and right -4; air (21 to 24) up +3, down +1, left and right -2.
__m128i quarterTurnedCells(__m128i cells) {
    const __m128i water = _mm_sub_epi8(cells, _mm_set1_epi8(11));
    const __m128i air = _mm_sub_epi8(cells, _mm_set1_epi8(21));
    const auto with = [](__m128i mask, int add) { return _mm_and_si128(mask, _mm_set1_epi8(static_cast<char>(add))); };
    __m128i add = _mm_add_epi8(with(atMost(water, 7), -4), with(atMost(water, 3), 6));
    add = _mm_add_epi8(add, with(atMost(water, 1), 4));
    add = _mm_add_epi8(add, _mm_add_epi8(with(atMost(air, 3), -2), with(atMost(air, 1), 3)));
    add = _mm_add_epi8(add, with(atMost(air, 0), 2));
    return _mm_add_epi8(cells, add);
}

// One row of a tile in from the block, its cells mapped on the way.
void readTurned(std::uint8_t* row, const std::uint8_t* source) {
    for (int at = 0; at < turnTile; at += 16)
        _mm_store_si128(reinterpret_cast<__m128i*>(row + at),
                        quarterTurnedCells(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + at))));
}

// One turned row of a tile out to the block. Its rows are far apart, so they would only push each
// other out of the cache: where the row is aligned it goes straight to memory, whole lines at a time.
void writeAround(std::uint8_t* target, const std::uint8_t* row) {
    if ((reinterpret_cast<std::uintptr_t>(target) & 15) != 0) {
        std::memcpy(target, row, turnTile);
        return;
    }
    for (int at = 0; at < turnTile; at += 16)
        _mm_stream_si128(reinterpret_cast<__m128i*>(target + at),
                         _mm_load_si128(reinterpret_cast<const __m128i*>(row + at)));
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
// rows are `height` long. A block's rows are mostly a power of two apart, so the rows of a tile meet
// in one set of the cache and push each other out: each whole tile is copied into a small square and
// mapped on the way, turned there, and its turned rows streamed out, every line read and written once.
void turnCellsClockwise(const RegionBlock& block, Bytes& turned) {
    const auto* source = reinterpret_cast<const std::uint8_t*>(block.cells.data());
    auto* target = reinterpret_cast<std::uint8_t*>(turned.data());
    const auto width = static_cast<std::size_t>(block.width);
    const auto height = static_cast<std::size_t>(block.height);
#if defined(__SSE2__)
    constexpr std::size_t tile = turnTile;
    alignas(16) std::uint8_t rows[tile * tile];
    alignas(16) std::uint8_t columns[tile * tile];
#endif
    for (int top = 0; top < block.height; top += turnTile) {
        const int bottom = std::min(top + turnTile, block.height);
        for (int left = 0; left < block.width; left += turnTile) {
            const int right = std::min(left + turnTile, block.width);
#if defined(__SSE2__)
            if (bottom - top == turnTile && right - left == turnTile) {
                for (std::size_t r = 0; r < tile; ++r)
                    readTurned(rows + r * tile, source + (static_cast<std::size_t>(top) + r) * width + left);
                for (std::size_t down = 0; down < tile; down += 16)
                    for (std::size_t across = 0; across < tile; across += 16)
                        turnSixteen(rows + down * tile + across, tile, columns + across * tile + (tile - 16 - down),
                                    tile);
                for (std::size_t c = 0; c < tile; ++c)
                    writeAround(target + (static_cast<std::size_t>(left) + c) * height +
                                    (height - tile - static_cast<std::size_t>(top)),
                                columns + c * tile);
                continue;
            }
#endif
            turnCellsOneByOne(source, width, height, target, top, bottom, left, right);
        }
    }
#if defined(__SSE2__)
    _mm_sfence();  // the streamed rows reach memory before anyone reads the block
#endif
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
            if (scratch.capacity() < block.cells.size()) {
                // Huge pages where the system offers them: the turn's columns of cells touch a page each.
                scratch = Bytes();
                scratch.reserve(block.cells.size());
                prefaultFreshMemory(scratch.data(), block.cells.size());
            }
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
