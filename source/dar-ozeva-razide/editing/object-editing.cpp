/*
 * Edits the level's placements from canvas presses, drags and property steps. Selection, waiting
 * pairing source and drag flags live in the session and refer to placements by index, so they must
 * be checked or cleared when the list changes. A press selects or adds a placement and arms the
 * drag, and later drag steps move whatever is selected. Changes to the document go through
 * editDocument after the checks that may refuse them, while mere selection only refreshes the
 * title.
 */
#include "editing/object-editing.hpp"

#include <cstddef>
#include <optional>

#include "editing/document-edit.hpp"
#include "interface/editor-title.hpp"
#include "objects/object-palette.hpp"
#include "objects/placement-geometry.hpp"
#include "objects/placement-properties.hpp"
#include "objects/teleport-links.hpp"
#include "placement-slots.hpp"

namespace zam {

namespace {

// The selected placement, when the selection still names one.
Placement* selectedPlacement(EditorCore& core) {
    auto& placements = core.document.level.placements;
    const auto selected = core.session.objects.selectedPlacement;
    // With 5 placements a selection of 5 is already past the end and gives null. A non-null result
    // therefore also tells the caller that the selected index may be read.
    if (!selected || *selected >= placements.size()) return nullptr;
    return &placements[*selected];
}

void refreshNeutral(EditorCore& core) { refreshTitle(core, neutralStatus(core)); }

// The flag decides what the first move does in gestureStep: false lets it record an undo point,
// true makes the whole drag join a step already recorded.
void startDrag(EditorCore& core, std::size_t index, bool undoPointTaken) {
    core.session.objects.selectedPlacement = index;
    core.session.gestures.dragging = true;
    core.session.gestures.dragUndoTaken = undoPointTaken;
}

// The press on placement `hit` while a teleport waits: pairs two different teleports, or ends the
// pairing and lets the press go on as an ordinary selection. Returns whether the press is finished.
bool completePairing(EditorCore& core, std::size_t hit) {
    ObjectSelection& objects = core.session.objects;
    const std::size_t source = *objects.pairingSource;
    // Cleared before the check, so a press on an unsuitable placement ends the wait too. The
    // caller has made sure that a source is set.
    objects.pairingSource.reset();
    auto& placements = core.document.level.placements;
    if (!pairsTeleports(placements, source, hit)) return false;
    EditStep step;
    step.status = teleportsPairedStatus;
    editDocument(core, step, [&] {
        pairTeleports(placements, source, hit);
        objects.selectedPlacement = hit;
    });
    return true;
}

void addPlacement(EditorCore& core, float x, float y, float outputHeight) {
    CompiledLevel& level = core.document.level;
    const auto cell = screenToMap(core.session.view, x, y, outputHeight, level.width, level.height);
    if (!cell || placementLimitReached(level.placements)) return;
    std::optional<std::size_t> added;
    editDocument(core, EditStep{},
                 [&] { added = addFromPalette(level.placements, core.session.objects.objectTool, *cell); });
    // Dragging the new placement at once belongs to the undo step that added it.
    if (added) startDrag(core, *added, true);
}

}  // namespace

void deleteSelectedPlacement(EditorCore& core) {
    auto& placements = core.document.level.placements;
    ObjectSelection& objects = core.session.objects;
    if (!selectedPlacement(core)) return;
    const std::size_t selected = *objects.selectedPlacement;
    editDocument(core, EditStep{}, [&] {
        placements.erase(placements.begin() + static_cast<std::ptrdiff_t>(selected));
        // Erasing shifts later placements down by one: after deleting index 2, the old 3 is the
        // new 2. Kept indices could name the wrong placement, so both are reset.
        objects.selectedPlacement.reset();
        objects.pairingSource.reset();
    });
}

void dragSelectedPlacement(EditorCore& core, float x, float y, float outputHeight) {
    CompiledLevel& level = core.document.level;
    const auto cell = screenToMap(core.session.view, x, y, outputHeight, level.width, level.height);
    Placement* placement = selectedPlacement(core);
    if (!cell || !placement) return;
    // Must stay ahead of gestureStep, which marks the undo point as taken. A drag starting on
    // column 4 records nothing while it stays in that cell, records once on reaching column 5, and
    // adds no further point at column 6.
    if (placement->x == cell->column && placement->y == cell->row) return;
    editDocument(core, gestureStep(core.session.gestures.dragUndoTaken), [&] {
        placement->x = cell->column;
        placement->y = cell->row;
    });
}

void pressObjectCanvas(EditorCore& core, float x, float y, float outputHeight) {
    const auto hit = hitTestPlacement(core.document.level.placements, core.session.view, x, y);
    const bool pairing = core.session.objects.pairingSource.has_value();
    if (hit) {
        if (pairing && completePairing(core, *hit)) return;
        startDrag(core, *hit, false);
        refreshNeutral(core);
        return;
    }
    // A miss keeps the pairing waiting and adds nothing, so a stray press on empty canvas does not
    // cost the user the chosen source.
    if (pairing) {
        refreshTitle(core, pairingWaitingStatus);
        return;
    }
    addPlacement(core, x, y, outputHeight);
}

void selectPlacementAt(EditorCore& core, float x, float y) {
    core.session.objects.selectedPlacement = hitTestPlacement(core.document.level.placements, core.session.view, x, y);
    refreshNeutral(core);
}

void selectObjectTool(EditorCore& core, std::size_t tool) {
    core.session.objects.objectTool = tool;
    core.session.objects.selectedPlacement.reset();
    refreshNeutral(core);
}

void pressPropertyRow(EditorCore& core, std::size_t slot) {
    core.session.objects.propertyRow = static_cast<int>(slot);
    refreshNeutral(core);
}

void stepProperty(EditorCore& core, int d) {
    const Placement* placement = selectedPlacement(core);
    if (!placement) return;
    const int slot = core.session.objects.propertyRow;
    // Asked for before the edit begins, because an empty result means the step cannot be taken and
    // must not leave an undo point.
    const auto value = steppedPropertyValue(*placement, slot, d);
    if (!value) return;
    const std::size_t index = *core.session.objects.selectedPlacement;
    // Takes the whole list rather than the one placement, since renumbering a teleport also
    // changes those that lead to it.
    editDocument(core, EditStep{}, [&] { setPropertyValue(core.document.level.placements, index, slot, *value); });
}

void toggleSelectedGateLink(EditorCore& core) {
    Placement* gate = selectedPlacement(core);
    if (!gate || !isGate(*gate)) return;
    EditStep step;
    // Read before the toggle, so it names the state to come: a value of 0 now means the gate is
    // about to be linked.
    step.status = gate->values[gateSlot::linkedPair] == 0 ? gateLinkedStatus : gateUnlinkedStatus;
    editDocument(core, step, [&] { toggleGateLink(*gate); });
}

void startPairing(EditorCore& core) {
    const Placement* teleport = selectedPlacement(core);
    if (!teleport || !isTeleport(*teleport)) return;
    core.session.objects.pairingSource = core.session.objects.selectedPlacement;
    refreshTitle(core, pairingStartedStatus);
}

}  // namespace zam
