#include "editing/region-clipboard.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "attribute-palette.hpp"
#include "document/cell-runs.hpp"
#include "fresh-memory.hpp"

namespace zam {

namespace {

void put16(Bytes& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// Each run of one index across the rows of a rectangle, handed to `take` as its index and length; a run
// goes on from the end of one row into the next.
template <typename Take>
void forEachRun(const char* first, std::size_t pitch, int width, int height, Take&& take) {
    char value = 0;
    std::uint64_t length = 0;
    for (int row = 0; row < height; ++row) {
        const char* line = first + static_cast<std::size_t>(row) * pitch;
        for (int x = 0; x < width;) {
            const int end = runEnd(line, x, width, line[x]);
            if (length != 0 && line[x] != value) {
                take(value, length);
                length = 0;
            }
            value = line[x];
            length += static_cast<std::uint64_t>(end - x);
            x = end;
        }
    }
    if (length != 0) take(value, length);
}

// The most bytes one run takes: its index, then its length in seven-bit digits, lowest first.
constexpr std::size_t largestRun = 1 + 10;

char* putRun(char* at, char value, std::uint64_t length) {
    *at++ = value;
    for (; length >= 0x80; length >>= 7) *at++ = static_cast<char>((length & 0x7F) | 0x80);
    *at++ = static_cast<char>(length);
    return at;
}

// Room for at least `size` bytes in `out`, its first `used` kept. The new memory is faulted in at once,
// a call for all its pages rather than a trap for each.
void makeRoom(Bytes& out, std::size_t used, std::size_t size) {
    if (out.size() >= size) return;
    Bytes bigger = prefaultedBytes(std::max(size, 2 * out.size()));
    std::memcpy(bigger.data(), out.data(), used);
    out = std::move(bigger);
}

// The runs of a rectangle appended to `out`, in one pass: most maps' runs take a small part of their
// cells' size, which is where the room starts.
void putRuns(Bytes& out, const char* first, std::size_t pitch, int width, int height) {
    std::size_t used = out.size();
    const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    makeRoom(out, used, used + std::max<std::size_t>(cells / 32, 4096));
    forEachRun(first, pitch, width, height, [&](char value, std::uint64_t length) {
        makeRoom(out, used, used + largestRun);
        used = static_cast<std::size_t>(putRun(out.data() + used, value, length) - out.data());
    });
    out.resize(used);
}

void putHeader(Bytes& out, int width, int height, std::size_t placements) {
    out += regionMagic;
    put16(out, regionVersion);
    put16(out, static_cast<std::uint32_t>(width));
    put16(out, static_cast<std::uint32_t>(height));
    put16(out, static_cast<std::uint32_t>(placements));
}

void putPlacement(Bytes& out, const Placement& placement, int left, int top) {
    put16(out, static_cast<std::uint32_t>(placement.x - left));
    put16(out, static_cast<std::uint32_t>(placement.y - top));
    out += static_cast<char>(placement.kind);
    for (const std::uint8_t value : placement.values) out += static_cast<char>(value);
}

// Reads what the bytes hold from the front, refusing to read past their end.
struct Reader {
    std::string_view bytes;
    std::size_t at = 0;

    bool has(std::size_t count) const { return bytes.size() - at >= count; }
    std::uint8_t byte() { return static_cast<std::uint8_t>(bytes[at++]); }
    std::uint16_t word() {
        const std::uint16_t low = byte();
        return static_cast<std::uint16_t>(low | (byte() << 8));
    }
    // A run's length, at most `limit`; none past the end or beyond the limit.
    std::optional<std::uint64_t> length(std::uint64_t limit) {
        if (has(1) && static_cast<std::uint8_t>(bytes[at]) < 0x80) {
            // Most runs are shorter than 128 cells: one digit.
            const std::uint64_t value = byte();
            if (value > limit) return std::nullopt;
            return value;
        }
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (!has(1)) return std::nullopt;
            const std::uint8_t digit = byte();
            value |= std::uint64_t{digit & 0x7FU} << shift;
            if (value > limit) return std::nullopt;
            if ((digit & 0x80U) == 0) return value;
        }
        return std::nullopt;
    }
};

// Writes a run of cells. Most runs of a map are short: a few word stores cost less than a call.
void fillRun(char* at, std::size_t length, char value) {
    if (length > 64) {
        std::memset(at, static_cast<unsigned char>(value), length);
        return;
    }
    if (length < 8) {
        for (std::size_t i = 0; i < length; ++i) at[i] = value;
        return;
    }
    const std::uint64_t word = 0x0101010101010101ULL * static_cast<unsigned char>(value);
    for (std::size_t i = 0; i + 8 <= length; i += 8) std::memcpy(at + i, &word, sizeof word);
    std::memcpy(at + length - 8, &word, sizeof word);
}

}  // namespace

Bytes encodeRegion(const CompiledLevel& level, const OverlayRect& rect) {
    Bytes out;
    std::size_t count = 0;
    for (const Placement& placement : level.placements) count += standsIn(placement, rect) ? 1 : 0;
    putHeader(out, rect.width, rect.height, count);
    for (const Placement& placement : level.placements)
        if (standsIn(placement, rect)) putPlacement(out, placement, rect.x, rect.y);
    putRuns(out,
            level.attributes.data() + static_cast<std::size_t>(rect.y) * level.width + static_cast<std::size_t>(rect.x),
            level.width, rect.width, rect.height);
    return out;
}

Bytes encodeBlock(const RegionBlock& block) {
    Bytes out;
    putHeader(out, block.width, block.height, block.placements.size());
    for (const Placement& placement : block.placements) putPlacement(out, placement, 0, 0);
    putRuns(out, block.cells.data(), static_cast<std::size_t>(block.width), block.width, block.height);
    return out;
}

std::optional<RegionBlock> decodeRegion(std::string_view bytes, Bytes reuse) {
    Reader in{bytes};
    if (!in.has(regionHeaderSize) || bytes.substr(0, regionMagic.size()) != regionMagic) return std::nullopt;
    in.at = regionMagic.size();
    if (in.word() != regionVersion) return std::nullopt;
    RegionBlock block;
    block.width = in.word();
    block.height = in.word();
    const std::size_t count = in.word();
    const std::size_t cells = static_cast<std::size_t>(block.width) * static_cast<std::size_t>(block.height);
    if (cells == 0 || cells > maxRegionCells || count > maxPlacements) return std::nullopt;
    if (!in.has(count * regionPlacementSize)) return std::nullopt;
    block.placements.resize(count);
    for (Placement& placement : block.placements) {
        placement.x = in.word();
        placement.y = in.word();
        placement.kind = in.byte();
        for (std::uint8_t& value : placement.values) value = in.byte();
        if (placement.x >= block.width || placement.y >= block.height || !hasKnownKind(placement)) return std::nullopt;
    }
    // The runs are checked before the block's memory is asked for, so a few hostile bytes cost nothing.
    const std::size_t runsStart = in.at;
    for (std::size_t filled = 0; filled < cells;) {
        if (!in.has(1) || in.byte() >= paletteSize) return std::nullopt;
        const auto length = in.length(cells - filled);
        if (!length || *length == 0) return std::nullopt;
        filled += *length;
    }
    if (in.has(1)) return std::nullopt;
    block.cells = std::move(reuse);
    if (block.cells.capacity() < cells) block.cells = prefaultedBytes(cells);
    block.cells.resize(cells);
    in.at = runsStart;
    char* cell = block.cells.data();
    for (std::size_t filled = 0; filled < cells;) {
        const char value = static_cast<char>(in.byte());
        const auto length = static_cast<std::size_t>(*in.length(cells - filled));
        fillRun(cell + filled, length, value);
        filled += length;
    }
    return block;
}

}  // namespace zam
