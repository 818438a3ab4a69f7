#include "editing/region-clipboard.hpp"

#include "attribute-palette.hpp"
#include "document/cell-runs.hpp"

namespace zam {

namespace {

void put16(Bytes& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// Runs of one index across the rows they are handed, written out when the index changes.
struct RunWriter {
    Bytes& out;
    char value = 0;
    std::uint64_t length = 0;

    void add(char index, std::uint64_t count) {
        if (count == 0) return;
        if (length != 0 && index != value) flush();
        value = index;
        length += count;
    }

    void flush() {
        if (length == 0) return;
        out += value;
        for (std::uint64_t rest = length;; rest >>= 7) {
            const auto digit = static_cast<char>(rest & 0x7F);
            if (rest < 0x80) {
                out += digit;
                break;
            }
            out += static_cast<char>(digit | 0x80);
        }
        length = 0;
    }

    void addRow(const char* row, int width) {
        for (int x = 0; x < width;) {
            const int end = runEnd(row, x, width, row[x]);
            add(row[x], static_cast<std::uint64_t>(end - x));
            x = end;
        }
    }
};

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

}  // namespace

Bytes encodeRegion(const CompiledLevel& level, const OverlayRect& rect) {
    Bytes out;
    std::size_t count = 0;
    for (const Placement& placement : level.placements) count += standsIn(placement, rect) ? 1 : 0;
    putHeader(out, rect.width, rect.height, count);
    for (const Placement& placement : level.placements)
        if (standsIn(placement, rect)) putPlacement(out, placement, rect.x, rect.y);
    RunWriter runs{out};
    for (int row = rect.y; row < rect.y + rect.height; ++row)
        runs.addRow(
            level.attributes.data() + static_cast<std::size_t>(row) * level.width + static_cast<std::size_t>(rect.x),
            rect.width);
    runs.flush();
    return out;
}

Bytes encodeBlock(const RegionBlock& block) {
    Bytes out;
    putHeader(out, block.width, block.height, block.placements.size());
    for (const Placement& placement : block.placements) putPlacement(out, placement, 0, 0);
    RunWriter runs{out};
    for (int row = 0; row < block.height; ++row)
        runs.addRow(block.cells.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(block.width),
                    block.width);
    runs.flush();
    return out;
}

std::optional<RegionBlock> decodeRegion(std::string_view bytes) {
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
        if (placement.x >= block.width || placement.y >= block.height) return std::nullopt;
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
    // Reserved, then written once: fresh memory is the cost here, not the runs.
    block.cells.reserve(cells);
    in.at = runsStart;
    while (block.cells.size() < cells) {
        const char value = static_cast<char>(in.byte());
        block.cells.append(static_cast<std::size_t>(*in.length(cells - block.cells.size())), value);
    }
    return block;
}

}  // namespace zam
