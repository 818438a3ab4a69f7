/*
 * Lets a rectangle of the map be selected and its contents carried over the canvas as a floating
 * block. A press starts a selection, lifts the selected cells or stamps a floating paste; motion
 * updates whichever is under way, and the release ends the selection or lands the lifted block.
 * All of this shares the session's region state. Changes to cells and placements run inside
 * editDocument, with the old cells captured for the history before they are overwritten. A move
 * spans two edits, lift and landing, under the one undo point the lift records, so an abandoned
 * move has to undo the lift.
 */
#include "editing/region-editing.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "editing/document-edit.hpp"
#include "editing/document-operations.hpp"
#include "editing/region-clipboard.hpp"
#include "editing/terrain-painting.hpp"
#include "interface/editor-title.hpp"
#include "objects/teleport-links.hpp"
#include "placement-slots.hpp"

namespace zam {

namespace {

// The right and bottom edges are exclusive: a rectangle at column 3 of width 2 holds columns 3 and
// 4, not 5.
bool contains(const OverlayRect& rect, MapCell cell) {
    return cell.column >= rect.x && cell.row >= rect.y && cell.column < rect.x + rect.width &&
           cell.row < rect.y + rect.height;
}

// True only for a lifted block, whose cells have already left the document; a floating paste gives
// false. Copying, erasing, filling and pasting refuse to start while this holds.
bool moving(const EditorCore& core) {
    const auto& floating = core.session.region.floating;
    return floating && floating->moving;
}

std::size_t placementsIn(const std::vector<Placement>& placements, const OverlayRect& rect) {
    return static_cast<std::size_t>(
        std::ranges::count_if(placements, [&](const Placement& placement) { return standsIn(placement, rect); }));
}

// Cells lie row by row without gaps: in a map 256 wide, row 2 and column 5 give offset 2 * 256 + 5
// = 517. There is no bounds check, so callers pass rectangles that lie inside the map.
char* cellRow(CompiledLevel& level, int row, int column) {
    return level.attributes.data() + static_cast<std::size_t>(row) * level.width + static_cast<std::size_t>(column);
}

// Placement indices shift under a region's edit: the object selection and a waiting pairing go.
void forgetPlacementIndices(EditorCore& core) {
    core.session.objects.selectedPlacement.reset();
    core.session.objects.pairingSource.reset();
}

// Within an edit: the rectangle's cells become `index`.
void setCells(EditorCore& core, const OverlayRect& rect, std::uint8_t index) {
    // turnRegion passes an empty rectangle when a turn vacates nothing.
    if (rect.empty()) return;
    CompiledLevel& level = core.document.level;
    // The history needs the old cells, so the capture comes before the first write.
    captureCells(core.document.undo, level.attributes, rect);
    for (int row = rect.y; row < rect.y + rect.height; ++row)
        std::memset(cellRow(level, row, rect.x), index, static_cast<std::size_t>(rect.width));
    markOverlayCells(core.overlay, rect);
}

// Within an edit: the rectangle's cells become "Transparent" and its placements go.
void clearRect(EditorCore& core, const OverlayRect& rect) {
    setCells(core, rect, 0);
    std::erase_if(core.document.level.placements,
                  [&](const Placement& placement) { return standsIn(placement, rect); });
    // Removing placements moves later ones to lower indices, so a remembered index could now name
    // another placement.
    forgetPlacementIndices(core);
}

// Within an edit: the target (the block at `at`, clipped to the map) takes the block's cells.
void writeCells(EditorCore& core, const RegionBlock& block, MapCell at, const OverlayRect& target) {
    if (target.empty()) return;
    CompiledLevel& level = core.document.level;
    const auto blockWidth = static_cast<std::size_t>(block.width);
    const int bottom = target.y + target.height;
    // A band of history tiles at a time: the rows the capture has just read are still in the cache
    // when they are written.
    for (int top = target.y; top < bottom;) {
        // The band ends at the next tile boundary or at the target's bottom, whichever comes
        // first. Were undoTileSize 64, a band starting at row 70 would end at (70 / 64 + 1) * 64 =
        // 128.
        const int end = std::min(bottom, (top / undoTileSize + 1) * undoTileSize);
        captureCells(core.document.undo, level.attributes, {target.x, top, target.width, end - top});
        for (int row = top; row < end; ++row) {
            // Skips the part of the block that the map's edge cut off. A block 5 wide placed at
            // column -2, row -1 has its target start at column 0, row 0, so the first cell read is
            // 1 * 5 + 2 = 7.
            const std::size_t from =
                static_cast<std::size_t>(row - at.row) * blockWidth + static_cast<std::size_t>(target.x - at.column);
            std::memcpy(cellRow(level, row, target.x), block.cells.data() + from,
                        static_cast<std::size_t>(target.width));
        }
        top = end;
    }
    markOverlayCells(core.overlay, target);
}

// The part of the block that falls on the map; it is empty when the block lies wholly outside, and
// callers test for that before writing.
OverlayRect targetOf(const EditorCore& core, const RegionBlock& block, MapCell at) {
    const CompiledLevel& level = core.document.level;
    return clipToMap({at.column, at.row, block.width, block.height}, level.width, level.height);
}

// The selection's cells become "Transparent" and its placements go, as one step titled
// "<done> W x H cells, N placements".
void eraseRect(EditorCore& core, const OverlayRect& rect, std::string_view done) {
    // Counted before the edit, while the placements are still in the level.
    const std::string status =
        std::string(done) + " " +
        regionSummary(rect.width, rect.height, placementsIn(core.document.level.placements, rect));
    EditStep step;
    step.status = status;
    editDocument(core, step, [&] { clearRect(core, rect); });
}

// The floating block goes; its cells' memory stays for the next paste.
void letFloatingGo(RegionState& region) {
    // The cells are moved out first because the reset destroys the block that owns them. The
    // caller makes sure that a block floats.
    region.spareCells = std::move(region.floating->block.cells);
    region.floating.reset();
}

// Undoes a move's lift, leaving no step behind.
void putBack(EditorCore& core) {
    // The undo turns the lift into a redo step; dropping that step keeps a later redo from
    // clearing the cells again.
    undo(core);
    auto& redo = core.document.undo.redoSteps;
    if (!redo.empty()) redo.pop_back();
}

// Turns the selection into a moving block, held by the pressed cell. The caller has checked that a
// selection exists and contains `cell`.
void liftSelection(EditorCore& core, MapCell cell) {
    RegionState& region = core.session.region;
    const OverlayRect rect = *region.selection;
    FloatingBlock floating;
    // Copied before clearRect empties the same cells, and into the spare memory of an earlier
    // block where there is some.
    floating.block = copyBlock(core.document.level, rect, std::move(region.spareCells));
    floating.at = {rect.x, rect.y};
    // The pressed cell counted from the block's corner: a selection at (10, 4) pressed at (12, 5)
    // gives the grip (2, 1). Subtracting it from the pointer's cell later gives the block's
    // corner.
    floating.grip = {cell.column - rect.x, cell.row - rect.y};
    floating.moving = true;
    // Each lifted, pasted or turned block takes a fresh number; merely carrying it about does not
    // change the number.
    floating.shape = ++region.shapes;
    const std::string status = "moving " + regionSummary(rect.width, rect.height, floating.block.placements.size());
    EditStep step;
    step.status = status;
    // The cells it leaves show as "Transparent" while it floats; the release finishes this step.
    editDocument(core, step, [&] { clearRect(core, rect); });
    region.floating = std::move(floating);
}

// Lands the lifted block where it floats. It is taken out of the session first, so on every path
// out of here nothing floats any more.
void putDown(EditorCore& core) {
    RegionState& region = core.session.region;
    FloatingBlock floating = std::move(*region.floating);
    region.floating.reset();
    const OverlayRect target = targetOf(core, floating.block, floating.at);
    if (target.empty()) {
        region.spareCells = std::move(floating.block.cells);
        putBack(core);  // nothing of it would land
        return;
    }
    CompiledLevel& level = core.document.level;
    std::size_t added = 0;
    // Nothing is vacated, as the lift has already cleared the old place. Teleports keep their
    // numbers, since the originals left the level with the lift and links to them should go on
    // working.
    std::vector<Placement> placements = placementsAfterStamp(level.placements, floating.block, floating.at, {},
                                                             level.width, level.height, false, added);
    const std::string status = "moved " + regionSummary(floating.block.width, floating.block.height, added);
    EditStep step;
    // Recording another point here would split the move, and one undo would then leave the block
    // missing from both places.
    step.recordsUndoPoint = false;  // the lift's
    step.status = status;
    editDocument(core, step, [&] {
        writeCells(core, floating.block, floating.at, target);
        level.placements = std::move(placements);
    });
    // The selection follows the block, less what fell off the map.
    region.selection = target;
    region.spareCells = std::move(floating.block.cells);
}

// Stamps a copy of the floating paste at the pressed point. The block keeps floating, so further
// presses stamp it again.
void stampFloating(EditorCore& core, float x, float y) {
    const FloatingBlock& floating = *core.session.region.floating;
    const MapCell pointer = cellNear(core.session.view, x, y);
    const MapCell at{pointer.column - floating.grip.column, pointer.row - floating.grip.row};
    const OverlayRect target = targetOf(core, floating.block, at);
    if (target.empty()) return;
    CompiledLevel& level = core.document.level;
    std::size_t added = 0;
    // Renumbering is on here because the teleports pasted may still stand in the level, or have
    // been stamped before.
    std::vector<Placement> placements =
        placementsAfterStamp(level.placements, floating.block, at, {}, level.width, level.height, true, added);
    // Checked before the edit begins, so a refused paste changes no cell and leaves no undo step.
    // Placements under the target are already left out of the count.
    if (placements.size() > maxPlacements) {
        refreshTitle(core, pasteRefusedStatus);
        return;
    }
    const std::string status = "pasted " + regionSummary(floating.block.width, floating.block.height, added);
    EditStep step;
    step.status = status;
    editDocument(core, step, [&] {
        writeCells(core, floating.block, at, target);
        level.placements = std::move(placements);
        forgetPlacementIndices(core);
    });
}

std::string_view turnStatus(RegionTurn turn) {
    switch (turn) {
        case RegionTurn::FlipLeftRight: return "flipped left to right";
        case RegionTurn::FlipTopBottom: return "flipped top to bottom";
        case RegionTurn::QuarterClockwise: return "turned a quarter clockwise";
    }
    return {};
}

}  // namespace

void toggleSelectTool(EditorCore& core) {
    RegionState& region = core.session.region;
    region.selectTool = !region.selectTool;
    // Ends a span being dragged; the selection itself and a floating block stay.
    region.selecting = false;
    refreshTitle(core, region.selectTool ? selectToolOnStatus : selectToolOffStatus);
}

void pressRegion(EditorCore& core, float x, float y, float outputHeight) {
    RegionState& region = core.session.region;
    if (region.floating) {
        // A floating block takes the press whether or not the select tool is on. While a move is
        // under way the press does nothing.
        if (!region.floating->moving) stampFloating(core, x, y);
        return;
    }
    if (!region.selectTool) return;
    const auto cell = cellUnder(core, x, y, outputHeight);
    if (!cell) return;
    // A press inside the selection always lifts it, so a new selection has to start outside the
    // old one.
    if (region.selection && contains(*region.selection, *cell)) {
        liftSelection(core, *cell);
        return;
    }
    // The pressed cell stays the fixed corner while moveRegionPointer spans the rectangle from it.
    region.selecting = true;
    region.anchor = *cell;
    region.selection = OverlayRect{cell->column, cell->row, 1, 1};
    refreshTitle(core, "selected 1 x 1 cells");
}

void moveRegionPointer(EditorCore& core, float x, float y) {
    RegionState& region = core.session.region;
    const MapCell pointer = cellNear(core.session.view, x, y);
    if (region.selecting) {
        const CompiledLevel& level = core.document.level;
        // The pointer may leave the map during a drag; on a map 256 wide, column 300 counts as
        // 255, so the selection stays inside the level.
        const int column = std::clamp(pointer.column, 0, level.width - 1);
        const int row = std::clamp(pointer.row, 0, level.height - 1);
        const OverlayRect rect = spannedRect(region.anchor.column, region.anchor.row, column, row);
        region.selection = rect;
        refreshTitle(core, "selected " + std::to_string(rect.width) + " x " + std::to_string(rect.height) + " cells");
        return;
    }
    // No clamping here: a block may hang over the edge and is clipped only when it lands. Pointer
    // column 1 with grip column 3 puts it at column -2.
    if (region.floating)
        region.floating->at = {pointer.column - region.floating->grip.column, pointer.row - region.floating->grip.row};
}

void releaseRegion(EditorCore& core) {
    RegionState& region = core.session.region;
    region.selecting = false;
    // A floating paste is not moving, so it stays afloat after the release.
    if (moving(core)) putDown(core);
}

bool dropFloatingBlock(EditorCore& core) {
    RegionState& region = core.session.region;
    if (!region.floating) return false;
    // Read before letFloatingGo, which destroys the block that holds the flag.
    const bool wasMoving = region.floating->moving;
    letFloatingGo(region);
    if (wasMoving) {
        putBack(core);
        return true;
    }
    refreshTitle(core, neutralStatus(core));
    return false;
}

void clearSelection(EditorCore& core) {
    core.session.region.selection.reset();
    core.session.region.selecting = false;
    refreshTitle(core, neutralStatus(core));
}

std::optional<Bytes> copySelection(EditorCore& core) {
    const auto& selection = core.session.region.selection;
    // During a move the lifted cells are gone from the level, so a copy would read "Transparent"
    // in their place.
    if (!selection || moving(core)) return std::nullopt;
    const CompiledLevel& level = core.document.level;
    Bytes bytes = encodeRegion(level, *selection);
    refreshTitle(core, "copied " + regionSummary(selection->width, selection->height,
                                                 placementsIn(level.placements, *selection)));
    return bytes;
}

std::optional<Bytes> cutSelection(EditorCore& core) {
    auto bytes = copySelection(core);
    // Bytes come back only when a selection exists and no move is under way, so the selection can
    // be read without another test.
    if (bytes) eraseRect(core, *core.session.region.selection, "cut");
    return bytes;
}

void eraseSelection(EditorCore& core) {
    const auto& selection = core.session.region.selection;
    if (!selection || moving(core)) return;
    eraseRect(core, *selection, "cleared");
}

void floatClipboardBlock(EditorCore& core, std::string_view bytes, float x, float y) {
    if (moving(core)) return;
    RegionState& region = core.session.region;
    auto block = decodeRegion(bytes, std::move(region.spareCells));
    // A paste already afloat survives a clipboard that holds no region.
    if (!block) {
        refreshTitle(core, noRegionStatus);
        return;
    }
    FloatingBlock floating;
    floating.block = std::move(*block);
    floating.at = cellNear(core.session.view, x, y);
    floating.shape = ++region.shapes;
    refreshTitle(core, "floating " + regionSummary(floating.block.width, floating.block.height,
                                                   floating.block.placements.size()));
    // Only now, with the new block complete, does the old paste give way and hand over its cell
    // memory.
    if (region.floating) letFloatingGo(region);
    region.floating = std::move(floating);
}

// A floating block is not part of the document, so turning it makes no edit step; turning the
// selection rewrites the level around the same top-left corner.
void turnRegion(EditorCore& core, RegionTurn turn) {
    RegionState& region = core.session.region;
    if (region.floating) {
        FloatingBlock& floating = *region.floating;
        // The cell held by the pointer turns with the block, so a moved block stays in hand.
        Placement grip;
        grip.x = floating.grip.column;
        grip.y = floating.grip.row;
        // Uses the block's width and height from before the turn, so it has to run ahead of
        // turnBlock, as a quarter turn swaps them.
        grip = turnedPlacement(grip, turn, floating.block.width, floating.block.height);
        floating.grip = {grip.x, grip.y};
        turnBlock(floating.block, turn, floating.scratch);
        floating.shape = ++region.shapes;
        refreshTitle(core, turnStatus(turn));
        return;
    }
    if (!region.selection) return;
    const OverlayRect rect = *region.selection;
    CompiledLevel& level = core.document.level;
    RegionBlock block = copyBlock(level, rect);
    Bytes scratch;
    turnBlock(block, turn, scratch);
    const MapCell at{rect.x, rect.y};
    const OverlayRect target = targetOf(core, block, at);
    // A quarter turn of an oblong leaves part of the old rectangle behind.
    const OverlayRect vacated = block.width != rect.width ? rect : OverlayRect{};
    std::size_t added = 0;
    // Numbers are kept because the turned placements replace their originals, each of which stands
    // in the target or in the vacated rectangle.
    std::vector<Placement> placements =
        placementsAfterStamp(level.placements, block, at, vacated, level.width, level.height, false, added);
    EditStep step;
    step.status = turnStatus(turn);
    editDocument(core, step, [&] {
        // The vacated rectangle overlaps the target, so it is cleared first; the other way round
        // it would wipe turned cells.
        setCells(core, vacated, 0);
        writeCells(core, block, at, target);
        level.placements = std::move(placements);
        forgetPlacementIndices(core);
    });
    // A quarter turn near the right or bottom edge can reach past the map, so the selection takes
    // the clipped rectangle.
    region.selection = target;
}

void fillSelection(EditorCore& core) {
    const auto& selection = core.session.region.selection;
    if (!selection || moving(core)) return;
    const OverlayRect rect = *selection;
    // The count is the rectangle's area, cells that held the attribute already included.
    // Placements standing there stay.
    const std::string status =
        "filled " + std::to_string(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height)) +
        " cells";
    EditStep step;
    step.status = status;
    editDocument(core, step, [&] { setCells(core, rect, core.session.selectedAttribute); });
}

// Works on copies and changes neither the level nor the block, so a caller can inspect the result
// and still refuse it.
std::vector<Placement> placementsAfterStamp(const std::vector<Placement>& placements, const RegionBlock& block,
                                            MapCell at, const OverlayRect& vacated, int mapWidth, int mapHeight,
                                            bool renumber, std::size_t& added) {
    const OverlayRect target = clipToMap({at.column, at.row, block.width, block.height}, mapWidth, mapHeight);
    std::vector<Placement> result;
    result.reserve(placements.size() + block.placements.size());
    for (const Placement& placement : placements)
        if (!standsIn(placement, target) && !standsIn(placement, vacated)) result.push_back(placement);
    // From this index on the entries are the block's own; the second pass and the count rely on
    // it.
    const std::size_t first = result.size();
    // A block's teleport number, old to new; -1 where none of the block's landed teleports had it.
    std::array<int, 256> renumbered;
    renumbered.fill(-1);
    // Taken by value: the shift and the new number must not reach the block, which may be stamped
    // again.
    for (Placement placement : block.placements) {
        placement.x += at.column;
        placement.y += at.row;
        if (!standsIn(placement, target)) continue;  // off the map
        if (renumber && isTeleport(placement)) {
            // The search covers the block's teleports added so far, so two of them never get the
            // same new number. With none free, the teleport keeps its old number.
            if (const auto number = lowestFreeTeleportNumber(result)) {
                auto& old = renumbered[placement.values[teleportSlot::number]];
                // If several teleports of the block share a number, links follow the first that
                // landed.
                if (old < 0) old = *number;
                placement.values[teleportSlot::number] = *number;
            }
        }
        result.push_back(placement);
    }
    if (renumber) {
        // A second pass, because a teleport may point to one later in the block. With 3 and 4 the
        // lowest free numbers, a pair 1 to 2 and 2 to 1 becomes 3 to 4 and 4 to 3.
        for (std::size_t i = first; i < result.size(); ++i) {
            Placement& placement = result[i];
            if (!isTeleport(placement)) continue;
            const int followed = renumbered[placement.values[teleportSlot::target]];
            // A target with no renumbered teleport in the block keeps its value and so still
            // points to the level's own teleport of that number.
            if (followed >= 0) placement.values[teleportSlot::target] = static_cast<std::uint8_t>(followed);
        }
    }
    added = result.size() - first;
    return result;
}

}  // namespace zam
