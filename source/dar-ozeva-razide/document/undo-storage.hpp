#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "canvas/attribute-overlay.hpp"
#include "level-model.hpp"

namespace zam {

// The undo history stored by what each step changed. The cells live in square tiles: a step keeps,
// for every tile its edit touched, the other version of that tile's cells, and whole copies of the
// document's small parts (placements, config, parallax). Undo and redo swap a step's tiles and
// parts with the document's, so the step then holds what it replaced and moves to the other stack.
// The saved state is kept the same way: the saved cells of every tile touched since the last save
// or load, and the saved small parts; untouched tiles equal the saved state by construction.
//
// The protocol: `openUndoStep` before an edit (it records the document's small parts), and
// `captureCells` before every change of cells, for the rectangle about to change, while that
// step is the newest. Undo, redo and saving keep the rest up to date themselves.

inline constexpr int undoTileSize = 32;  // cells per tile side: a 9-cell brush dab touches 1 to 4 tiles
inline constexpr std::size_t undoTileCells = std::size_t{undoTileSize} * undoTileSize;

// Everything of the editable document apart from its cells.
struct DocumentParts {
    std::vector<Placement> placements;
    LevelConfig config;
    std::filesystem::path parallaxPath;
    std::shared_ptr<const Bytes> parallaxPicture;  // null means no bytes
    // The saved generation these parts and the step's cells are known to equal, when they were taken
    // from an unmodified document; restoring them then needs no comparison with the saved state.
    std::optional<std::uint64_t> equalsSavedGeneration;
};

// A kept tile whose cells all held one index keeps only that index: the inside of a filled region, or
// an untouched stretch of sky, costs no copy.
inline constexpr std::uint32_t uniformTile = 0x80000000U;

struct UndoStep {
    std::vector<std::uint32_t> tiles;  // tile numbers (row-major over the map), in capture order
    // Per kept tile: uniformTile | the index all its cells hold, or the slot of its cells in `cells`.
    std::vector<std::uint32_t> copies;
    Bytes cells;  // slot s at s * undoTileCells, row by row, edge tiles padded
    DocumentParts parts;
};

struct UndoStorage {
    int width = 0;
    int height = 0;
    int tilesAcross = 0;
    int tilesDown = 0;
    std::size_t maxSteps = 0;
    std::deque<UndoStep> undoSteps;   // newest last, at most maxSteps
    std::vector<UndoStep> redoSteps;  // newest last

    // The newest undo step is open for captures until an undo, a redo or the next step.
    bool stepOpen = false;
    // Per tile: whether the open step holds it already.
    std::vector<bool> inOpenStep;

    UndoStep saved;                     // the saved cells of the tiles touched since the last save
    std::vector<bool> inSaved;          // per tile: whether `saved` holds it
    std::uint64_t savedGeneration = 0;  // counts saves, so older knowledge of the saved state expires
};

// An empty history of at most `maxSteps` undo steps for a map of the given size, whose saved state
// is the document as it is now.
UndoStorage makeUndoStorage(int width, int height, std::size_t maxSteps, DocumentParts savedParts);

// The undo point of an edit: pushes a step holding `before` (the document's parts as they are now),
// dropping the oldest beyond maxSteps, and empties the redo stack. Returns the bytes the dropped
// steps held (as heldBytes counts them), so a big free can be given back to the system.
std::size_t openUndoStep(UndoStorage& storage, DocumentParts before);

// Must precede every change of cells within `rect` (clipped to the map): keeps the cells as they
// are now in the open step and in the saved state, for every tile not kept there yet.
void captureCells(UndoStorage& storage, const AttributeMap& cells, OverlayRect rect);

// Undo and redo: swap the newest step of one stack with the document (cells and parts) and push
// it on the other stack. `changed` receives the rectangles of the tiles whose cells changed. Both
// return false, changing nothing, when their stack is empty.
bool undoStep(UndoStorage& storage, AttributeMap& cells, DocumentParts& parts, std::vector<OverlayRect>& changed);
bool redoStep(UndoStorage& storage, AttributeMap& cells, DocumentParts& parts, std::vector<OverlayRect>& changed);

// Whether the cells equal the saved state's. Looks only at tiles touched since the save, and
// forgets those found equal again, so later comparisons and the memory held shrink with them.
bool cellsMatchSaved(UndoStorage& storage, const AttributeMap& cells);

// The document as it is now becomes the saved state. Returns the bytes the saved cells it let go of
// held.
std::size_t markSaved(UndoStorage& storage, DocumentParts parts);

// Bytes the history holds for cells and placements, beyond the fixed per-tile bookkeeping.
std::size_t heldBytes(const UndoStorage& storage);

}  // namespace zam
