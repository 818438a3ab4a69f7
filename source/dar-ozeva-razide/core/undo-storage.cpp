#include "undo-storage.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zam {

namespace {

// The part of a tile that lies inside the map.
OverlayRect tileRect(const UndoStorage& storage, std::uint32_t tile) {
    const int x = static_cast<int>(tile % static_cast<std::uint32_t>(storage.tilesAcross)) * undoTileSize;
    const int y = static_cast<int>(tile / static_cast<std::uint32_t>(storage.tilesAcross)) * undoTileSize;
    return {x, y, std::min(undoTileSize, storage.width - x), std::min(undoTileSize, storage.height - y)};
}

// Where the row-th row of the step's i-th tile starts in its cells.
std::size_t keptRow(std::size_t i, int row) { return i * undoTileCells + static_cast<std::size_t>(row) * undoTileSize; }

std::size_t mapOffset(const UndoStorage& storage, const OverlayRect& r, int row) {
    return static_cast<std::size_t>(r.y + row) * static_cast<std::size_t>(storage.width) + static_cast<std::size_t>(r.x);
}

// Appends the tile's cells as they are in the map to the step.
void keepTile(const UndoStorage& storage, UndoStep& step, const AttributeMap& cells, std::uint32_t tile) {
    const OverlayRect r = tileRect(storage, tile);
    const std::size_t at = step.cells.size();
    step.cells.resize(at + undoTileCells, '\0');
    step.tiles.push_back(tile);
    for (int row = 0; row < r.height; ++row) {
        std::memcpy(step.cells.data() + at + keptRow(0, row), cells.data() + mapOffset(storage, r, row),
                    static_cast<std::size_t>(r.width));
    }
}

// Whether the step's copy of its i-th tile equals the map's cells there.
bool tileMatches(const UndoStorage& storage, const UndoStep& step, std::size_t i, const AttributeMap& cells) {
    const OverlayRect r = tileRect(storage, step.tiles[i]);
    for (int row = 0; row < r.height; ++row)
        if (std::memcmp(step.cells.data() + keptRow(i, row), cells.data() + mapOffset(storage, r, row),
                        static_cast<std::size_t>(r.width)) != 0)
            return false;
    return true;
}

// Exchanges the step's copy of its i-th tile with the map's cells; whether any cell changed.
bool exchangeTile(const UndoStorage& storage, UndoStep& step, std::size_t i, AttributeMap& cells) {
    const OverlayRect r = tileRect(storage, step.tiles[i]);
    bool changed = false;
    for (int row = 0; row < r.height; ++row) {
        char* kept = step.cells.data() + keptRow(i, row);
        char* map = cells.data() + mapOffset(storage, r, row);
        const auto width = static_cast<std::size_t>(r.width);
        if (std::memcmp(kept, map, width) == 0) continue;
        std::swap_ranges(kept, kept + width, map);
        changed = true;
    }
    return changed;
}

void captureTile(UndoStorage& storage, const AttributeMap& cells, std::uint32_t tile) {
    if (storage.stepOpen && !storage.inOpenStep[tile]) {
        keepTile(storage, storage.undoSteps.back(), cells, tile);
        storage.inOpenStep[tile] = true;
    }
    if (!storage.inSaved[tile]) {
        keepTile(storage, storage.saved, cells, tile);
        storage.inSaved[tile] = true;
    }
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
    for (std::size_t i = 0; i < step.tiles.size(); ++i) {
        // The saved state must keep the tile's cells before the swap changes them.
        const std::uint32_t tile = step.tiles[i];
        if (!storage.inSaved[tile]) {
            if (tileMatches(storage, step, i, cells)) continue;
            keepTile(storage, storage.saved, cells, tile);
            storage.inSaved[tile] = true;
        }
        if (exchangeTile(storage, step, i, cells)) changed.push_back(tileRect(storage, tile));
    }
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

void openUndoStep(UndoStorage& storage, DocumentParts before) {
    closeOpenStep(storage);
    if (storage.maxSteps == 0) return;
    // No buffers are recycled from dropped steps: a small step must not keep a big one's memory.
    if (storage.undoSteps.size() >= storage.maxSteps) storage.undoSteps.pop_front();
    UndoStep step;
    step.parts = std::move(before);
    storage.undoSteps.push_back(std::move(step));
    storage.redoSteps.clear();
    storage.stepOpen = true;
}

void captureCells(UndoStorage& storage, const AttributeMap& cells, OverlayRect rect) {
    const int left = std::max(rect.x, 0);
    const int top = std::max(rect.y, 0);
    const int right = std::min(rect.x + rect.width, storage.width);
    const int bottom = std::min(rect.y + rect.height, storage.height);
    if (right <= left || bottom <= top) return;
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

bool cellsMatchSaved(UndoStorage& storage, const AttributeMap& cells) {
    UndoStep& saved = storage.saved;
    std::size_t kept = 0;
    bool match = true;
    for (std::size_t i = 0; i < saved.tiles.size(); ++i) {
        const std::uint32_t tile = saved.tiles[i];
        if (tileMatches(storage, saved, i, cells)) {
            storage.inSaved[tile] = false;
            continue;
        }
        match = false;
        if (kept != i) {
            saved.tiles[kept] = tile;
            std::memcpy(saved.cells.data() + kept * undoTileCells, saved.cells.data() + i * undoTileCells,
                        undoTileCells);
        }
        ++kept;
    }
    saved.tiles.resize(kept);
    saved.cells.resize(kept * undoTileCells);
    return match;
}

void markSaved(UndoStorage& storage, DocumentParts parts) {
    for (const std::uint32_t tile : storage.saved.tiles) storage.inSaved[tile] = false;
    storage.saved.tiles.clear();
    storage.saved.cells.clear();
    storage.saved.parts = std::move(parts);
    ++storage.savedGeneration;
}

std::size_t heldBytes(const UndoStorage& storage) {
    const auto stepBytes = [](const UndoStep& step) {
        return step.cells.capacity() + step.tiles.capacity() * sizeof(std::uint32_t) +
               step.parts.placements.capacity() * sizeof(Placement);
    };
    std::size_t total = stepBytes(storage.saved);
    for (const UndoStep& step : storage.undoSteps) total += stepBytes(step);
    for (const UndoStep& step : storage.redoSteps) total += stepBytes(step);
    return total;
}

}  // namespace zam
