#include "document/undo-storage.hpp"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "document/cell-runs.hpp"

namespace zam {

namespace {

// The part of a tile that lies inside the map.
OverlayRect tileRect(const UndoStorage& storage, std::uint32_t tile) {
    const int x = static_cast<int>(tile % static_cast<std::uint32_t>(storage.tilesAcross)) * undoTileSize;
    const int y = static_cast<int>(tile / static_cast<std::uint32_t>(storage.tilesAcross)) * undoTileSize;
    return {x, y, std::min(undoTileSize, storage.width - x), std::min(undoTileSize, storage.height - y)};
}

bool isUniform(std::uint32_t copy) { return (copy & uniformTile) != 0; }
char uniformIndex(std::uint32_t copy) { return static_cast<char>(copy & 0xFFU); }

// Marks a map tile whose cells do not all hold one index; never a uniform code.
inline constexpr std::uint32_t mixedTile = 0;

// Where the row-th row of a slot starts in a step's cells.
std::size_t slotRow(std::uint32_t slot, int row) {
    return std::size_t{slot} * undoTileCells + static_cast<std::size_t>(row) * undoTileSize;
}

std::size_t mapOffset(const UndoStorage& storage, const OverlayRect& r, int row) {
    return static_cast<std::size_t>(r.y + row) * static_cast<std::size_t>(storage.width) +
           static_cast<std::size_t>(r.x);
}

// Whole tile rows are most rows: they are looked at as four words at once.
bool rowHolds(const char* row, int width, char value) {
    static_assert(undoTileSize == 32);
    if (width != undoTileSize) return runEnd(row, 0, width, value) == width;
    const std::uint64_t all = 0x0101010101010101ULL * static_cast<unsigned char>(value);
    std::uint64_t words[4];
    std::memcpy(words, row, sizeof words);
    return ((words[0] ^ all) | (words[1] ^ all) | (words[2] ^ all) | (words[3] ^ all)) == 0;
}

// Whether `count` cells from `row` all hold `value`. Long stretches go in blocks without a branch per
// word, which the compiler compares many words at a time.
bool stretchHolds(const char* row, int count, char value) {
    const std::uint64_t all = 0x0101010101010101ULL * static_cast<unsigned char>(value);
    constexpr int block = 256;
    int from = 0;
    for (; from + block <= count; from += block) {
        std::uint64_t differs = 0;
        for (int w = 0; w < block / 8; ++w) {
            std::uint64_t word;
            std::memcpy(&word, row + from + 8 * w, sizeof word);
            differs |= word ^ all;
        }
        if (differs != 0) return false;
    }
    for (; from + undoTileSize <= count; from += undoTileSize)
        if (!rowHolds(row + from, undoTileSize, value)) return false;
    return from == count || rowHolds(row + from, count - from, value);
}

// Tiles side by side in one row of tiles. Wide edits keep whole rows of tiles in order, and a run is
// looked at row by row across all its tiles: the map is read as it lies in memory, not as 32 short
// stretches of far-apart rows per tile, which costs a cache miss each.
struct TileRun {
    std::uint32_t first = 0;  // tile number of the leftmost tile
    std::size_t count = 0;
    OverlayRect area;  // the run's cells inside the map

    int left(std::size_t k) const { return static_cast<int>(k) * undoTileSize; }
    int width(std::size_t k) const { return std::min(undoTileSize, area.width - left(k)); }
    int right(std::size_t k) const { return left(k) + width(k); }
    std::uint32_t tile(std::size_t k) const { return first + static_cast<std::uint32_t>(k); }
};

TileRun tileRun(const UndoStorage& storage, std::uint32_t first, std::size_t count) {
    const OverlayRect leftmost = tileRect(storage, first);
    const int right = std::min(leftmost.x + static_cast<int>(count) * undoTileSize, storage.width);
    return {first, count, {leftmost.x, leftmost.y, right - leftmost.x, leftmost.height}};
}

// Below this many tiles, side-by-side tiles are looked at one by one: a few tiles' rows are too short
// to gain from being read together, and a lone tile takes the cheapest path. Brush strokes are such.
inline constexpr std::size_t shortestRun = 8;

// How many of `count` tiles side by side are looked at as one run.
std::size_t runPart(std::size_t count) { return count < shortestRun ? 1 : count; }

// How many entries from `from` on are looked at as one run: tiles side by side in one row of tiles.
std::size_t runLength(const UndoStorage& storage, const std::vector<std::uint32_t>& tiles, std::size_t from) {
    const auto across = static_cast<std::uint32_t>(storage.tilesAcross);
    std::size_t end = from + 1;
    while (end < tiles.size() && tiles[end] == tiles[end - 1] + 1 && tiles[end] % across != 0) ++end;
    return runPart(end - from);
}

// Side-by-side tiles [begin, end) of a run that are handled as one: a stretch of tiles compared with
// or set to one index, or a single tile compared with or exchanged with a slot.
struct TileGroup {
    std::size_t begin;
    std::size_t end;
};

// What the exchange of one kept tile with the map does.
enum class Exchange : std::uint8_t {
    none,        // the map holds the kept cells already
    setIndex,    // both are of one index: the map takes the kept one
    restore,     // the map is of one index: the kept copy is written back, the step keeps the index
    keepAndSet,  // the kept tile is of one index: the map's cells go to a new slot, the map takes the index
    swapRows,    // both are mixed: rows are swapped where they differ
};

// Buffers for looking at runs, kept across the runs of one call: a brush stroke is many short runs.
struct RunScratch {
    std::vector<char> open;
    std::vector<TileGroup> groups;
    std::vector<std::uint32_t> codes;  // the map tiles' uniform codes, or mixedTile
    std::vector<char> skip;
    std::vector<Exchange> exchanges;
    std::vector<std::uint32_t> newSlots;
    std::vector<std::size_t> keeps;
    std::vector<TileGroup> writes;
    std::vector<char> rowsDiffered;
};

// The groups of the tiles still `open`, joining neighbours expected to hold the same index.
void groupTiles(std::span<const std::uint32_t> expected, const std::vector<char>& open,
                std::vector<TileGroup>& groups) {
    groups.clear();
    for (std::size_t k = 0; k < expected.size(); ++k) {
        if (!open[k]) continue;
        if (!groups.empty() && groups.back().end == k && isUniform(expected[k]) && expected[k - 1] == expected[k]) {
            ++groups.back().end;
        } else {
            groups.push_back({k, k + 1});
        }
    }
}

// Whether the map's cells in the tile `r` equal what `code` says, a uniform code or a slot of `slots`.
bool tileEquals(const UndoStorage& storage, const OverlayRect& r, const AttributeMap& cells, std::uint32_t code,
                const Bytes& slots) {
    const auto width = static_cast<std::size_t>(r.width);
    for (int row = 0; row < r.height; ++row) {
        const char* line = cells.data() + mapOffset(storage, r, row);
        const bool same = isUniform(code) ? rowHolds(line, r.width, uniformIndex(code))
                                          : std::memcmp(slots.data() + slotRow(code, row), line, width) == 0;
        if (!same) return false;
    }
    return true;
}

// Leaves `scratch.open` set for the tiles of the run that were open and whose map cells equal what
// `expected` says, a uniform code or a slot of `slots`. The run is read row by row; tiles drop out at
// their first differing row, and reading stops when none are left.
void keepEqualOpen(const UndoStorage& storage, const TileRun& run, const AttributeMap& cells,
                   std::span<const std::uint32_t> expected, const Bytes& slots, RunScratch& scratch) {
    std::vector<char>& open = scratch.open;
    if (run.count == 1) {
        // Most runs of small edits: no grouping to do.
        if (open[0]) open[0] = tileEquals(storage, run.area, cells, expected[0], slots);
        return;
    }
    std::vector<TileGroup>& groups = scratch.groups;
    groupTiles(expected, open, groups);
    for (int row = 0; row < run.area.height && !groups.empty(); ++row) {
        const char* line = cells.data() + mapOffset(storage, run.area, row);
        bool dropped = false;
        for (const TileGroup& g : groups) {
            const std::uint32_t code = expected[g.begin];
            if (!isUniform(code)) {
                const auto width = static_cast<std::size_t>(run.width(g.begin));
                if (std::memcmp(slots.data() + slotRow(code, row), line + run.left(g.begin), width) == 0) continue;
                open[g.begin] = false;
                dropped = true;
                continue;
            }
            const int left = run.left(g.begin);
            if (stretchHolds(line + left, run.right(g.end - 1) - left, uniformIndex(code))) continue;
            for (std::size_t k = g.begin; k < g.end; ++k) {
                if (rowHolds(line + run.left(k), run.width(k), uniformIndex(code))) continue;
                open[k] = false;
                dropped = true;
            }
        }
        if (dropped) groupTiles(expected, open, groups);
    }
}

// Sets `scratch.codes` to the uniform code of each tile of the run, or mixedTile.
void findUniformCodes(const UndoStorage& storage, const TileRun& run, const AttributeMap& cells, RunScratch& scratch) {
    const char* top = cells.data() + mapOffset(storage, run.area, 0);
    std::vector<std::uint32_t>& codes = scratch.codes;
    codes.resize(run.count);
    for (std::size_t k = 0; k < run.count; ++k) codes[k] = uniformTile | static_cast<unsigned char>(top[run.left(k)]);
    scratch.open.assign(run.count, true);
    keepEqualOpen(storage, run, cells, codes, {}, scratch);
    for (std::size_t k = 0; k < run.count; ++k)
        if (!scratch.open[k]) codes[k] = mixedTile;
}

// Leaves `scratch.open` set for the step's entries from `first` on, the run's tiles, that were open
// and whose copy equals the map's cells.
void keepMatchingOpen(const UndoStorage& storage, const UndoStep& step, std::size_t first, const TileRun& run,
                      const AttributeMap& cells, RunScratch& scratch) {
    keepEqualOpen(storage, run, cells, std::span(step.copies).subspan(first, run.count), step.cells, scratch);
}

// A new slot of the step holding the map's cells in `r`.
std::uint32_t copyToNewSlot(const UndoStorage& storage, UndoStep& step, const OverlayRect& r,
                            const AttributeMap& cells) {
    const auto slot = static_cast<std::uint32_t>(step.cells.size() / undoTileCells);
    step.cells.resize(step.cells.size() + undoTileCells, '\0');
    for (int row = 0; row < r.height; ++row) {
        std::memcpy(step.cells.data() + slotRow(slot, row), cells.data() + mapOffset(storage, r, row),
                    static_cast<std::size_t>(r.width));
    }
    return slot;
}

// Appends the tile's cells as they are in the map to the step, given their uniform code or mixedTile.
void keepTile(const UndoStorage& storage, UndoStep& step, const AttributeMap& cells, std::uint32_t tile,
              std::uint32_t map) {
    step.copies.push_back(map != mixedTile ? map : copyToNewSlot(storage, step, tileRect(storage, tile), cells));
    step.tiles.push_back(tile);
}

// Reports a changed tile, joined to the one before when they are neighbours in a row.
void reportChanged(std::vector<OverlayRect>& changed, const OverlayRect& r) {
    if (!changed.empty()) {
        OverlayRect& last = changed.back();
        if (last.y == r.y && last.height == r.height && last.x + last.width == r.x) {
            last.width += r.width;
            return;
        }
    }
    changed.push_back(r);
}

// Exchanges the step's copies of the run's tiles (its entries from `first` on) with the map's cells,
// row by row across the run. `map` holds the map tiles' uniform codes; `skip`, the tiles to leave.
// A slot that a uniform map tile replaces is left unused, for compactSlots.
void exchangeRun(const UndoStorage& storage, UndoStep& step, std::size_t first, const TileRun& run, AttributeMap& cells,
                 std::vector<OverlayRect>& changed, RunScratch& scratch) {
    const std::vector<std::uint32_t>& map = scratch.codes;
    const std::vector<char>& skip = scratch.skip;
    std::vector<Exchange>& exchanges = scratch.exchanges;
    std::vector<std::uint32_t>& newSlots = scratch.newSlots;
    exchanges.resize(run.count);
    newSlots.assign(run.count, 0);
    auto slots = static_cast<std::uint32_t>(step.cells.size() / undoTileCells);
    for (std::size_t k = 0; k < run.count; ++k) {
        const std::uint32_t kept = step.copies[first + k];
        if (skip[k]) {
            exchanges[k] = Exchange::none;
        } else if (map[k] != mixedTile) {
            exchanges[k] = isUniform(kept) ? Exchange::setIndex : Exchange::restore;
        } else if (isUniform(kept)) {
            exchanges[k] = Exchange::keepAndSet;
            newSlots[k] = slots++;
        } else {
            exchanges[k] = Exchange::swapRows;
        }
    }
    step.cells.resize(std::size_t{slots} * undoTileCells, '\0');

    // Per row, the map's cells of keepAndSet tiles go to their new slots before the writes. Neighbours
    // that take the same index are one write.
    std::vector<std::size_t>& keeps = scratch.keeps;
    std::vector<TileGroup>& writes = scratch.writes;
    keeps.clear();
    writes.clear();
    for (std::size_t k = 0; k < run.count; ++k) {
        const Exchange e = exchanges[k];
        if (e == Exchange::none) continue;
        if (e == Exchange::keepAndSet) keeps.push_back(k);
        const bool sets = e == Exchange::setIndex || e == Exchange::keepAndSet;
        const bool joins = sets && !writes.empty() && writes.back().end == k && isUniform(step.copies[first + k - 1]) &&
                           step.copies[first + k - 1] == step.copies[first + k];
        if (joins) {
            ++writes.back().end;
        } else {
            writes.push_back({k, k + 1});
        }
    }
    std::vector<char>& rowsDiffered = scratch.rowsDiffered;
    rowsDiffered.assign(run.count, false);
    for (int row = 0; row < run.area.height; ++row) {
        char* line = cells.data() + mapOffset(storage, run.area, row);
        for (const std::size_t k : keeps) {
            std::memcpy(step.cells.data() + slotRow(newSlots[k], row), line + run.left(k),
                        static_cast<std::size_t>(run.width(k)));
        }
        for (const TileGroup& w : writes) {
            const std::size_t k = w.begin;
            const std::uint32_t kept = step.copies[first + k];
            char* cell = line + run.left(k);
            const auto bytes = static_cast<std::size_t>(run.width(k));
            switch (exchanges[k]) {
                case Exchange::none: break;
                case Exchange::keepAndSet:
                case Exchange::setIndex:
                    std::memset(cell, static_cast<unsigned char>(uniformIndex(kept)),
                                static_cast<std::size_t>(run.right(w.end - 1) - run.left(k)));
                    break;
                case Exchange::restore: std::memcpy(cell, step.cells.data() + slotRow(kept, row), bytes); break;
                case Exchange::swapRows: {
                    char* copy = step.cells.data() + slotRow(kept, row);
                    if (std::memcmp(copy, cell, bytes) == 0) break;
                    std::swap_ranges(copy, copy + bytes, cell);
                    rowsDiffered[k] = true;
                    break;
                }
            }
        }
    }

    for (std::size_t k = 0; k < run.count; ++k) {
        const Exchange e = exchanges[k];
        if (e == Exchange::setIndex || e == Exchange::restore) step.copies[first + k] = map[k];
        if (e == Exchange::keepAndSet) step.copies[first + k] = newSlots[k];
        if (e != Exchange::none && (e != Exchange::swapRows || rowsDiffered[k]))
            reportChanged(changed, tileRect(storage, run.tile(k)));
    }
}

// Drops the slots no kept tile uses any more, moving the others down in order.
void compactSlots(UndoStep& step) {
    std::vector<std::pair<std::uint32_t, std::size_t>> used;  // slot, kept tile
    for (std::size_t i = 0; i < step.copies.size(); ++i)
        if (!isUniform(step.copies[i])) used.emplace_back(step.copies[i], i);
    if (used.size() * undoTileCells == step.cells.size()) return;
    std::sort(used.begin(), used.end());
    for (std::size_t k = 0; k < used.size(); ++k) {
        const auto [slot, i] = used[k];
        if (slot != k)
            std::memmove(step.cells.data() + k * undoTileCells, step.cells.data() + std::size_t{slot} * undoTileCells,
                         undoTileCells);
        step.copies[i] = static_cast<std::uint32_t>(k);
    }
    step.cells.resize(used.size() * undoTileCells);
    // A step that shrank much must not keep the memory of its bigger self.
    if (step.cells.capacity() > 2 * step.cells.size()) step.cells.shrink_to_fit();
}

// What heldBytes counts of one step.
std::size_t stepBytes(const UndoStep& step) {
    return step.cells.capacity() + (step.tiles.capacity() + step.copies.capacity()) * sizeof(std::uint32_t) +
           step.parts.placements.capacity() * sizeof(Placement);
}

void closeOpenStep(UndoStorage& storage) {
    if (!storage.stepOpen) return;
    for (const std::uint32_t tile : storage.undoSteps.back().tiles) storage.inOpenStep[tile] = false;
    storage.stepOpen = false;
}

// Moves the newest step of `from` into the document and what it replaces onto `to`.
template <typename From, typename To>
bool swapStep(UndoStorage& storage, From& from, To& to, AttributeMap& cells, DocumentParts& parts,
              std::vector<OverlayRect>& changed) {
    if (from.empty()) return false;
    closeOpenStep(storage);
    UndoStep step = std::move(from.back());
    from.pop_back();
    RunScratch scratch;
    for (std::size_t i = 0; i < step.tiles.size();) {
        const TileRun run = tileRun(storage, step.tiles[i], runLength(storage, step.tiles, i));
        findUniformCodes(storage, run, cells, scratch);
        const std::vector<std::uint32_t>& map = scratch.codes;
        // A tile whose copy equals the map's cells is left as it is. Only tiles mixed on both sides need
        // their rows compared, and only when the saved state has not kept them yet.
        scratch.open.resize(run.count);
        for (std::size_t k = 0; k < run.count; ++k)
            scratch.open[k] = !storage.inSaved[run.tile(k)] && map[k] == mixedTile && !isUniform(step.copies[i + k]);
        keepMatchingOpen(storage, step, i, run, cells, scratch);
        std::vector<char>& skip = scratch.skip;
        skip = scratch.open;
        for (std::size_t k = 0; k < run.count; ++k) {
            // The saved state must keep the tile's cells before the swap changes them.
            const std::uint32_t tile = run.tile(k);
            skip[k] = skip[k] || (isUniform(step.copies[i + k]) && step.copies[i + k] == map[k]);
            if (storage.inSaved[tile] || skip[k]) continue;
            keepTile(storage, storage.saved, cells, tile, map[k]);
            storage.inSaved[tile] = true;
        }
        exchangeRun(storage, step, i, run, cells, changed, scratch);
        i += run.count;
    }
    compactSlots(step);
    std::swap(step.parts, parts);
    to.push_back(std::move(step));
    return true;
}

}  // namespace

UndoStorage makeUndoStorage(int width, int height, std::size_t maxSteps, DocumentParts savedParts) {
    UndoStorage storage;
    storage.width = width;
    storage.height = height;
    storage.tilesAcross = (width + undoTileSize - 1) / undoTileSize;
    storage.tilesDown = (height + undoTileSize - 1) / undoTileSize;
    storage.maxSteps = maxSteps;
    const auto tiles = static_cast<std::size_t>(storage.tilesAcross) * static_cast<std::size_t>(storage.tilesDown);
    storage.inOpenStep.assign(tiles, false);
    storage.inSaved.assign(tiles, false);
    storage.saved.parts = std::move(savedParts);
    return storage;
}

std::size_t openUndoStep(UndoStorage& storage, DocumentParts before) {
    closeOpenStep(storage);
    if (storage.maxSteps == 0) return 0;
    // No buffers are recycled from dropped steps: a small step must not keep a big one's memory.
    std::size_t dropped = 0;
    if (storage.undoSteps.size() >= storage.maxSteps) {
        dropped += stepBytes(storage.undoSteps.front());
        storage.undoSteps.pop_front();
    }
    UndoStep step;
    step.parts = std::move(before);
    storage.undoSteps.push_back(std::move(step));
    for (const UndoStep& redo : storage.redoSteps) dropped += stepBytes(redo);
    storage.redoSteps.clear();
    storage.stepOpen = true;
    return dropped;
}

void captureCells(UndoStorage& storage, const AttributeMap& cells, OverlayRect rect) {
    const int left = std::max(rect.x, 0);
    const int top = std::max(rect.y, 0);
    const int right = std::min(rect.x + rect.width, storage.width);
    const int bottom = std::min(rect.y + rect.height, storage.height);
    if (right <= left || bottom <= top) return;
    const auto wanted = [&](std::uint32_t tile) {
        return (storage.stepOpen && !storage.inOpenStep[tile]) || !storage.inSaved[tile];
    };
    const auto firstColumn = static_cast<std::uint32_t>(left / undoTileSize);
    RunScratch scratch;
    const auto lastColumn = static_cast<std::uint32_t>((right - 1) / undoTileSize);
    for (int tileRow = top / undoTileSize; tileRow <= (bottom - 1) / undoTileSize; ++tileRow) {
        const std::uint32_t rowStart =
            static_cast<std::uint32_t>(tileRow) * static_cast<std::uint32_t>(storage.tilesAcross);
        for (std::uint32_t column = firstColumn; column <= lastColumn;) {
            if (!wanted(rowStart + column)) {
                ++column;
                continue;
            }
            std::uint32_t end = column + 1;
            while (end <= lastColumn && wanted(rowStart + end)) ++end;
            end = column + static_cast<std::uint32_t>(runPart(end - column));
            const TileRun run = tileRun(storage, rowStart + column, end - column);
            findUniformCodes(storage, run, cells, scratch);
            const std::vector<std::uint32_t>& codes = scratch.codes;
            for (std::size_t k = 0; k < run.count; ++k) {
                const std::uint32_t tile = run.tile(k);
                if (storage.stepOpen && !storage.inOpenStep[tile]) {
                    keepTile(storage, storage.undoSteps.back(), cells, tile, codes[k]);
                    storage.inOpenStep[tile] = true;
                }
                if (!storage.inSaved[tile]) {
                    keepTile(storage, storage.saved, cells, tile, codes[k]);
                    storage.inSaved[tile] = true;
                }
            }
            column = end;
        }
    }
}

bool undoStep(UndoStorage& storage, AttributeMap& cells, DocumentParts& parts, std::vector<OverlayRect>& changed) {
    return swapStep(storage, storage.undoSteps, storage.redoSteps, cells, parts, changed);
}

bool redoStep(UndoStorage& storage, AttributeMap& cells, DocumentParts& parts, std::vector<OverlayRect>& changed) {
    return swapStep(storage, storage.redoSteps, storage.undoSteps, cells, parts, changed);
}

bool cellsMatchSaved(UndoStorage& storage, const AttributeMap& cells) {
    UndoStep& saved = storage.saved;
    std::size_t kept = 0;
    bool match = true;
    const auto settle = [&](std::size_t i, bool equal) {
        if (equal) {
            storage.inSaved[saved.tiles[i]] = false;
            return;
        }
        match = false;
        saved.tiles[kept] = saved.tiles[i];
        saved.copies[kept] = saved.copies[i];
        ++kept;
    };
    RunScratch scratch;
    for (std::size_t i = 0; i < saved.tiles.size();) {
        const std::size_t count = runLength(storage, saved.tiles, i);
        // The saved state holds many lone tiles, most of them found different in their first rows.
        if (count == 1) {
            settle(i, tileEquals(storage, tileRect(storage, saved.tiles[i]), cells, saved.copies[i], saved.cells));
            ++i;
            continue;
        }
        const TileRun run = tileRun(storage, saved.tiles[i], count);
        scratch.open.assign(count, true);
        keepMatchingOpen(storage, saved, i, run, cells, scratch);
        for (std::size_t k = 0; k < count; ++k, ++i) settle(i, scratch.open[k]);
    }
    saved.tiles.resize(kept);
    saved.copies.resize(kept);
    compactSlots(saved);
    return match;
}

std::size_t markSaved(UndoStorage& storage, DocumentParts parts) {
    for (const std::uint32_t tile : storage.saved.tiles) storage.inSaved[tile] = false;
    // The saved cells of a big edit go with their storage, not only their contents: moved out, not
    // assigned over, which would keep the buffer.
    const UndoStep released = std::exchange(storage.saved, UndoStep());
    storage.saved.parts = std::move(parts);
    ++storage.savedGeneration;
    return stepBytes(released);
}

std::size_t heldBytes(const UndoStorage& storage) {
    std::size_t total = stepBytes(storage.saved);
    for (const UndoStep& step : storage.undoSteps) total += stepBytes(step);
    for (const UndoStep& step : storage.redoSteps) total += stepBytes(step);
    return total;
}

}  // namespace zam
