#pragma once

#include <optional>
#include <string_view>

#include "document/editor-core.hpp"
#include "level-model.hpp"
#include "objects/region-transform.hpp"

namespace zam {

// Terrain mode's rectangle selection and the block that floats over the canvas: select, copy, cut,
// clear, paste, move, flip and turn, each change of the document one edit step.

inline constexpr std::string_view selectToolOnStatus = "select";
inline constexpr std::string_view selectToolOffStatus = "paint";
inline constexpr std::string_view pasteRefusedStatus = "paste refused: a level holds at most 1024 placements";

// R: switches the select tool; title "select" or "paint".
void toggleSelectTool(EditorCore& core);

// A left press on the canvas while the select tool is on or a block floats: stamps a floating paste,
// lifts the selection when the press is inside it, or starts a new selection at a valid cell.
void pressRegion(EditorCore& core, float x, float y, float outputHeight);

// Pointer motion: spans the selection while selecting, carries a floating block.
void moveRegionPointer(EditorCore& core, float x, float y);

// The left release: ends a selection, or puts a moved block down as the move's one edit step.
void releaseRegion(EditorCore& core);

// Drops a floating paste; a move under way is put back as it was, leaving no step. Returns whether a
// move was put back.
bool dropFloatingBlock(EditorCore& core);

// Forgets the selection.
void clearSelection(EditorCore& core);

// Ctrl+C: the clipboard bytes of the selection, none without one; title "copied W x H cells, N placements".
std::optional<Bytes> copySelection(EditorCore& core);

// Ctrl+X: copies, then clears the selection's cells to "Transparent" and removes its placements in one
// step; title "cut ...".
std::optional<Bytes> cutSelection(EditorCore& core);

// Delete or Backspace with a selection: clears it as a cut does without copying; title "cleared ...".
void eraseSelection(EditorCore& core);

// Ctrl+V: floats the block the clipboard bytes hold, its top-left cell under the point. Bytes that hold
// no region change nothing; title "the clipboard holds no level region".
void floatClipboardBlock(EditorCore& core, std::string_view bytes, float x, float y);

// Turns the floating block, or without one the selection in place as one edit step.
void turnRegion(EditorCore& core, RegionTurn turn);

// Shift+G: every cell of the selection becomes the selected attribute; title "filled N cells".
void fillSelection(EditorCore& core);

// The placements a stamp of `block` with its top-left cell at `at` leaves: those standing outside the
// clipped target and outside `vacated` stay, the block's own follow at their shifted cells where they
// fall on the map. With `renumber`, the block's teleports take the lowest free numbers and targets
// inside the block follow them. Sets `added` to the number of the block's placements that land.
std::vector<Placement> placementsAfterStamp(const std::vector<Placement>& placements, const RegionBlock& block,
                                            MapCell at, const OverlayRect& vacated, int mapWidth, int mapHeight,
                                            bool renumber, std::size_t& added);

}  // namespace zam
