/*
 * Keeps the undo history as copies of the tiles an edit touches, not of the whole map. An edit
 * opens a step with openUndoStep and passes each rectangle to captureCells before writing to it.
 * Undo and redo swap a step's tiles and parts with the live ones, so the same step then serves the
 * opposite direction. Beside the steps, a saved record holds touched tiles as they were at the
 * last save, for cellsMatchSaved. The flags inOpenStep and inSaved mirror the tile lists of the
 * open step and the saved record, and must change together with them.
 */
#include "undo-storage.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "cell-runs.hpp"

namespace zam {

namespace {

// The part of a tile that lies inside the map.
OverlayRect tileRect(const UndoStorage& storage, std::uint32_t tile) {
    // Tiles are numbered row by row: with four across, tile 6 is column 2 of row 1, so its corner
    // is cell (64, 32). On a map 100 cells wide the last column starts at 96 and is cut to 4
    // cells.
    const int x = static_cast<int>(tile % static_cast<std::uint32_t>(storage.tilesAcross)) * undoTileSize;
    const int y = static_cast<int>(tile / static_cast<std::uint32_t>(storage.tilesAcross)) * undoTileSize;
    return {x, y, std::min(undoTileSize, storage.width - x), std::min(undoTileSize, storage.height - y)};
}

// A copy is either a slot number into the step's cells or, with the uniformTile bit set, the index
// itself in the low eight bits. Uniform tiles thus need no cells at all.
bool isUniform(std::uint32_t copy) { return (copy & uniformTile) != 0; }
char uniformIndex(std::uint32_t copy) { return static_cast<char>(copy & 0xFFU); }

// Where the row-th row of a slot starts in a step's cells.
std::size_t slotRow(std::uint32_t slot, int row) {
    // Slots have full size even for tiles cut by the map's edge, so their rows lie undoTileSize
    // apart, while rows in the map lie storage.width apart.
    return std::size_t{slot} * undoTileCells + static_cast<std::size_t>(row) * undoTileSize;
}

std::size_t mapOffset(const UndoStorage& storage, const OverlayRect& r, int row) {
    return static_cast<std::size_t>(r.y + row) * static_cast<std::size_t>(storage.width) + static_cast<std::size_t>(r.x);
}

// Whole tile rows are most rows: they are looked at as four words at once.
bool rowHolds(const char* row, int width, char value) {
    // The four words below cover exactly 32 cells, so another tile size would need another count.
    static_assert(undoTileSize == 32);
    if (width != undoTileSize) return runEnd(row, 0, width, value) == width;
    // The product repeats the byte in all eight places, 7 becoming 0x0707070707070707. The cast
    // keeps a negative char from spoiling the upper bytes.
    const std::uint64_t all = 0x0101010101010101ULL * static_cast<unsigned char>(value);
    std::uint64_t words[4];
    std::memcpy(words, row, sizeof words);
    // XOR leaves zero bits only where the cells agree, so one differing cell anywhere makes the
    // combined word non-zero.
    return ((words[0] ^ all) | (words[1] ^ all) | (words[2] ^ all) | (words[3] ^ all)) == 0;
}

void setRow(char* row, int width, char value) {
    if (width == undoTileSize) {
        std::memset(row, static_cast<unsigned char>(value), undoTileSize);
    } else {
        std::memset(row, static_cast<unsigned char>(value), static_cast<std::size_t>(width));
    }
}

// uniformTile | the index when every cell of the map in `r` holds it; none otherwise.
std::optional<std::uint32_t> uniformCode(const UndoStorage& storage, const OverlayRect& r, const AttributeMap& cells) {
    // The first cell names the only index the tile could hold throughout, so `r` must not be
    // empty.
    const char value = cells[mapOffset(storage, r, 0)];
    for (int row = 0; row < r.height; ++row)
        if (!rowHolds(cells.data() + mapOffset(storage, r, row), r.width, value)) return std::nullopt;
    // Without the cast a negative char would extend its sign over the flag and the bits between.
    return uniformTile | static_cast<unsigned char>(value);
}

// A new slot of the step holding the map's cells in `r`.
std::uint32_t copyToNewSlot(const UndoStorage& storage, UndoStep& step, const OverlayRect& r, const AttributeMap& cells) {
    // Slots are only ever appended, so the next number is the count so far; this relies on the
    // cells always being a whole number of slots.
    const auto slot = static_cast<std::uint32_t>(step.cells.size() / undoTileCells);
    // Growing may move the buffer, so pointers into step.cells taken before this call no longer
    // hold.
    step.cells.resize(step.cells.size() + undoTileCells, '\0');
    for (int row = 0; row < r.height; ++row) {
        std::memcpy(step.cells.data() + slotRow(slot, row), cells.data() + mapOffset(storage, r, row),
                    static_cast<std::size_t>(r.width));
    }
    return slot;
}

// Writes a copy over the map's cells in `r`.
void restoreCopy(const UndoStorage& storage, const UndoStep& step, std::uint32_t copy, const OverlayRect& r,
                 AttributeMap& cells) {
    for (int row = 0; row < r.height; ++row) {
        char* map = cells.data() + mapOffset(storage, r, row);
        if (isUniform(copy)) {
            setRow(map, r.width, uniformIndex(copy));
        } else {
            std::memcpy(map, step.cells.data() + slotRow(copy, row), static_cast<std::size_t>(r.width));
        }
    }
}

// Appends the tile's cells as they are in the map to the step; `uniform` is their uniform code when
// already known.
void keepTile(const UndoStorage& storage, UndoStep& step, const AttributeMap& cells, std::uint32_t tile,
              std::optional<std::uint32_t> uniform) {
    const OverlayRect r = tileRect(storage, tile);
    // The tiles and copies lists run in parallel: entry i of one belongs to entry i of the other.
    step.copies.push_back(uniform ? *uniform : copyToNewSlot(storage, step, r, cells));
    step.tiles.push_back(tile);
}

void keepTile(const UndoStorage& storage, UndoStep& step, const AttributeMap& cells, std::uint32_t tile) {
    keepTile(storage, step, cells, tile, uniformCode(storage, tileRect(storage, tile), cells));
}

// Whether the step's copy of its i-th tile equals the map's cells there.
bool tileMatches(const UndoStorage& storage, const UndoStep& step, std::size_t i, const AttributeMap& cells) {
    const OverlayRect r = tileRect(storage, step.tiles[i]);
    const std::uint32_t copy = step.copies[i];
    for (int row = 0; row < r.height; ++row) {
        const char* map = cells.data() + mapOffset(storage, r, row);
        const bool same = isUniform(copy) ? rowHolds(map, r.width, uniformIndex(copy))
                                          : std::memcmp(step.cells.data() + slotRow(copy, row), map,
                                                        static_cast<std::size_t>(r.width)) == 0;
        if (!same) return false;
    }
    return true;
}

// Exchanges the step's copy of its i-th tile with the map's cells; whether any cell changed. A slot
// that a uniform map tile replaces is left unused, for compactSlots.
bool exchangeTile(const UndoStorage& storage, UndoStep& step, std::size_t i, AttributeMap& cells) {
    const OverlayRect r = tileRect(storage, step.tiles[i]);
    const std::uint32_t kept = step.copies[i];
    // The map's form is settled before anything is written, since it decides how the tile will be
    // stored in the step.
    const std::optional<std::uint32_t> map = uniformCode(storage, r, cells);
    if (map) {
        // Equal codes mean both sides are uniform with the same index. A slot number never equals
        // a code, as it lacks the flag bit.
        if (*map == kept) return false;
        restoreCopy(storage, step, kept, r, cells);
        step.copies[i] = *map;
        return true;
    }
    if (isUniform(kept)) {
        // The map's cells must be copied out before the restore overwrites them.
        step.copies[i] = copyToNewSlot(storage, step, r, cells);
        restoreCopy(storage, step, kept, r, cells);
        return true;
    }
    // Both sides hold real cells here, so they trade places row by row within the existing slot,
    // and rows already equal are left alone.
    bool changed = false;
    for (int row = 0; row < r.height; ++row) {
        char* copy = step.cells.data() + slotRow(kept, row);
        char* cell = cells.data() + mapOffset(storage, r, row);
        const auto width = static_cast<std::size_t>(r.width);
        if (std::memcmp(copy, cell, width) == 0) continue;
        std::swap_ranges(copy, copy + width, cell);
        changed = true;
    }
    return changed;
}

// Drops the slots no kept tile uses any more, moving the others down in order.
void compactSlots(UndoStep& step) {
    std::vector<std::pair<std::uint32_t, std::size_t>> used;  // slot, kept tile
    for (std::size_t i = 0; i < step.copies.size(); ++i)
        if (!isUniform(step.copies[i])) used.emplace_back(step.copies[i], i);
    if (used.size() * undoTileCells == step.cells.size()) return;
    // In slot order each slot moves to its own place or a lower one, so no move overwrites a slot
    // still to be moved. Slots 0, 2 and 3 become 0, 1 and 2.
    std::sort(used.begin(), used.end());
    for (std::size_t k = 0; k < used.size(); ++k) {
        const auto [slot, i] = used[k];
        if (slot != k) std::memmove(step.cells.data() + k * undoTileCells, step.cells.data() + std::size_t{slot} * undoTileCells, undoTileCells);
        step.copies[i] = static_cast<std::uint32_t>(k);
    }
    step.cells.resize(used.size() * undoTileCells);
    // A step that shrank much must not keep the memory of its bigger self.
    if (step.cells.capacity() > 2 * step.cells.size()) step.cells.shrink_to_fit();
}

void captureTile(UndoStorage& storage, const AttributeMap& cells, std::uint32_t tile) {
    // Only the first capture of a tile counts: a later one would keep cells the edit has already
    // changed. The two records are judged apart, as a tile may be in the saved one from an earlier
    // step and still be new to this step.
    const bool toStep = storage.stepOpen && !storage.inOpenStep[tile];
    const bool toSaved = !storage.inSaved[tile];
    if (!toStep && !toSaved) return;
    // Worked out once, for use by both records.
    const std::optional<std::uint32_t> uniform = uniformCode(storage, tileRect(storage, tile), cells);
    if (toStep) {
        keepTile(storage, storage.undoSteps.back(), cells, tile, uniform);
        storage.inOpenStep[tile] = true;
    }
    if (toSaved) {
        keepTile(storage, storage.saved, cells, tile, uniform);
        storage.inSaved[tile] = true;
    }
}

void closeOpenStep(UndoStorage& storage) {
    if (!storage.stepOpen) return;
    // Clearing just the step's own tiles keeps the cost to the size of the step, not of the map.
    // The open step must still be the last of undoSteps here.
    for (const std::uint32_t tile : storage.undoSteps.back().tiles) storage.inOpenStep[tile] = false;
    storage.stepOpen = false;
}

// Moves the newest step of `from` into the document and what it replaces onto `to`.
template <typename From, typename To>
bool swapStep(UndoStorage& storage, From& from, To& to, AttributeMap& cells, DocumentParts& parts,
              std::vector<OverlayRect>& changed) {
    if (from.empty()) return false;
    // This has to come before the pop, which could take the open step away while its flags are
    // still set.
    closeOpenStep(storage);
    UndoStep step = std::move(from.back());
    from.pop_back();
    for (std::size_t i = 0; i < step.tiles.size(); ++i) {
        // The saved state must keep the tile's cells before the swap changes them.
        const std::uint32_t tile = step.tiles[i];
        // A tile outside the saved record still has its saved cells in the map. If the step's copy
        // equals them too, nothing would change, so the tile is neither recorded nor exchanged.
        if (!storage.inSaved[tile]) {
            if (tileMatches(storage, step, i, cells)) continue;
            keepTile(storage, storage.saved, cells, tile);
            storage.inSaved[tile] = true;
        }
        // Rectangles are appended for tiles that really changed; what the caller's list already
        // held stays.
        if (exchangeTile(storage, step, i, cells)) changed.push_back(tileRect(storage, tile));
    }
    compactSlots(step);
    // The document takes the step's parts and the step keeps the replaced ones, ready for the way
    // back.
    std::swap(step.parts, parts);
    to.push_back(std::move(step));
    return true;
}

}  // namespace

UndoStorage makeUndoStorage(int width, int height, std::size_t maxSteps, DocumentParts savedParts) {
    UndoStorage storage;
    storage.width = width;
    storage.height = height;
    // Rounded up so a partial tile at the edge counts: a width of 100 gives 131 / 32 = 4 tiles.
    storage.tilesAcross = (width + undoTileSize - 1) / undoTileSize;
    storage.tilesDown = (height + undoTileSize - 1) / undoTileSize;
    storage.maxSteps = maxSteps;
    const auto tiles = static_cast<std::size_t>(storage.tilesAcross) * static_cast<std::size_t>(storage.tilesDown);
    storage.inOpenStep.assign(tiles, false);
    storage.inSaved.assign(tiles, false);
    storage.saved.parts = std::move(savedParts);
    return storage;
}

void openUndoStep(UndoStorage& storage, DocumentParts before) {
    // Closed first, because the open step is found as the last of undoSteps and the lines below
    // change that list.
    closeOpenStep(storage);
    // With no history allowed, no step opens, yet captureCells goes on filling the saved record.
    if (storage.maxSteps == 0) return;
    // No buffers are recycled from dropped steps: a small step must not keep a big one's memory.
    if (storage.undoSteps.size() >= storage.maxSteps) storage.undoSteps.pop_front();
    UndoStep step;
    step.parts = std::move(before);
    storage.undoSteps.push_back(std::move(step));
    // The redo steps belong to a state that the new edit leaves behind, so they could no longer be
    // swapped in correctly.
    storage.redoSteps.clear();
    storage.stepOpen = true;
}

void captureCells(UndoStorage& storage, const AttributeMap& cells, OverlayRect rect) {
    // The rectangle is clipped to the map, and one wholly outside captures nothing.
    const int left = std::max(rect.x, 0);
    const int top = std::max(rect.y, 0);
    const int right = std::min(rect.x + rect.width, storage.width);
    const int bottom = std::min(rect.y + rect.height, storage.height);
    if (right <= left || bottom <= top) return;
    // Right and bottom are exclusive, hence the minus one: a right edge of 32 stays within tile
    // column 0, while 33 reaches column 1.
    for (int tileRow = top / undoTileSize; tileRow <= (bottom - 1) / undoTileSize; ++tileRow) {
        for (int tileColumn = left / undoTileSize; tileColumn <= (right - 1) / undoTileSize; ++tileColumn) {
            captureTile(storage, cells,
                        static_cast<std::uint32_t>(tileRow) * static_cast<std::uint32_t>(storage.tilesAcross) +
                            static_cast<std::uint32_t>(tileColumn));
        }
    }
}

bool undoStep(UndoStorage& storage, AttributeMap& cells, DocumentParts& parts, std::vector<OverlayRect>& changed) {
    return swapStep(storage, storage.undoSteps, storage.redoSteps, cells, parts, changed);
}

bool redoStep(UndoStorage& storage, AttributeMap& cells, DocumentParts& parts, std::vector<OverlayRect>& changed) {
    return swapStep(storage, storage.redoSteps, storage.undoSteps, cells, parts, changed);
}

// Also prunes the saved record, so later calls compare fewer tiles. Only cells are compared here,
// not the document parts.
bool cellsMatchSaved(UndoStorage& storage, const AttributeMap& cells) {
    UndoStep& saved = storage.saved;
    std::size_t kept = 0;
    bool match = true;
    for (std::size_t i = 0; i < saved.tiles.size(); ++i) {
        const std::uint32_t tile = saved.tiles[i];
        if (tileMatches(storage, saved, i, cells)) {
            // The tile has its saved cells again and leaves the record; with the flag cleared, the
            // next edit captures it anew.
            storage.inSaved[tile] = false;
            continue;
        }
        match = false;
        // Since kept never passes i, entries move down without overwriting any not yet read.
        saved.tiles[kept] = tile;
        saved.copies[kept] = saved.copies[i];
        ++kept;
    }
    saved.tiles.resize(kept);
    saved.copies.resize(kept);
    compactSlots(saved);
    return match;
}

void markSaved(UndoStorage& storage, DocumentParts parts) {
    // The flags are reset through the tile list, so this must come before the list is cleared. An
    // empty record then means that the map as it stands is the saved state.
    for (const std::uint32_t tile : storage.saved.tiles) storage.inSaved[tile] = false;
    storage.saved.tiles.clear();
    storage.saved.copies.clear();
    storage.saved.cells.clear();
    storage.saved.parts = std::move(parts);
    ++storage.savedGeneration;
}

std::size_t heldBytes(const UndoStorage& storage) {
    const auto stepBytes = [](const UndoStep& step) {
        // Capacities are counted rather than sizes, since spare room in a buffer takes memory too.
        return step.cells.capacity() + (step.tiles.capacity() + step.copies.capacity()) * sizeof(std::uint32_t) +
               step.parts.placements.capacity() * sizeof(Placement);
    };
    std::size_t total = stepBytes(storage.saved);
    for (const UndoStep& step : storage.undoSteps) total += stepBytes(step);
    for (const UndoStep& step : storage.redoSteps) total += stepBytes(step);
    return total;
}

}  // namespace zam
