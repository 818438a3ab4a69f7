/*
 * Deletes or moves the selected placement through editDocument. Both operations first check the
 * selected index against the list and return before the edit when there is nothing to change, so
 * no undo step is spent.
 */
#include "object-editing.hpp"

#include <cstddef>

#include "document-edit.hpp"

namespace zam {

void deleteSelectedPlacement(EditorCore& core) {
    auto& placements = core.document.level.placements;
    ObjectSelection& objects = core.session.objects;
    const auto selected = objects.selectedPlacement;
    if (!selected || *selected >= placements.size()) return;
    editDocument(core, EditStep{}, [&] {
        placements.erase(placements.begin() + static_cast<std::ptrdiff_t>(*selected));
        // Erasing shifts the later placements down by one, so a kept index would now name a
        // different placement or lie past the end.
        objects.selectedPlacement.reset();
        objects.pairingSource.reset();
    });
}

void dragSelectedPlacement(EditorCore& core, float x, float y, float outputHeight) {
    CompiledLevel& level = core.document.level;
    const auto cell = screenToMap(core.session.view, x, y, outputHeight, level.width, level.height);
    const auto selected = core.session.objects.selectedPlacement;
    if (!cell || !selected || *selected >= level.placements.size()) return;
    Placement& placement = level.placements[*selected];
    if (placement.x == cell->column && placement.y == cell->row) return;
    // The flag lives in the session and so carries over from one drag event to the next, which
    // lets the whole gesture share one undo step.
    editDocument(core, gestureStep(core.session.gestures.dragUndoTaken), [&] {
        placement.x = cell->column;
        placement.y = cell->row;
    });
}

}  // namespace zam
