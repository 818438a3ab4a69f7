/*
 * Carries out the small commands that steer the editor session: the sidebar's mode, rows and
 * scroll, what the canvas shows, and the flags of mouse gestures. They write fields of
 * core.session, and those whose result shows in the title refresh it afterwards. Both ways of
 * changing mode end in selectMode, which guards the GG tab.
 */
#include "editing/session-commands.hpp"

#include <cstdint>

#include "editing/terrain-painting.hpp"
#include "interface/editor-title.hpp"
#include "interface/sidebar-rows.hpp"

namespace zam {

namespace {

void refreshNeutral(EditorCore& core) { refreshTitle(core, neutralStatus(core)); }

}  // namespace

EditorMode nextMode(EditorMode mode, bool ggLevel) {
    switch (mode) {
        case EditorMode::Terrain: return EditorMode::Objects;
        case EditorMode::Objects: return EditorMode::Rules;
        case EditorMode::Rules: return ggLevel ? EditorMode::GG : EditorMode::Terrain;
        case EditorMode::GG: return EditorMode::Terrain;
    }
    return EditorMode::Terrain;
}

void selectMode(EditorCore& core, EditorMode mode) {
    // A refused switch leaves the mode, the scroll and the title as they were.
    if (mode == EditorMode::GG && !isGgLevel(core)) return;
    core.session.editorMode = mode;
    // The offset belonged to the previous tab's list, which may have been longer.
    core.session.cursor.sidebarScroll = 0.0f;
    refreshNeutral(core);
}

void cycleMode(EditorCore& core) { selectMode(core, nextMode(core.session.editorMode, isGgLevel(core))); }

void toggleKeyReference(EditorCore& core) { core.session.showKeyReference = !core.session.showKeyReference; }

void toggleVisual(EditorCore& core) { core.session.showVisual = !core.session.showVisual; }

void toggleAttributes(EditorCore& core) { core.session.showAttributes = !core.session.showAttributes; }

void selectAttribute(EditorCore& core, std::size_t index) {
    // Kept in 8 bits, so the index has to be below 256; 256 itself would become 0.
    core.session.selectedAttribute = static_cast<std::uint8_t>(index);
    refreshNeutral(core);
}

void selectRuleRow(EditorCore& core, std::size_t index) {
    core.session.cursor.ruleRow = static_cast<int>(index);
    refreshNeutral(core);
}

void selectGgRow(EditorCore& core, std::size_t index) {
    core.session.cursor.ggRow = index;
    refreshNeutral(core);
}

void selectPropertyRow(EditorCore& core, std::size_t index) {
    core.session.objects.propertyRow = static_cast<int>(index);
}

void cancelPairing(EditorCore& core) {
    core.session.objects.pairingSource.reset();
    refreshTitle(core, "teleport pairing cancelled");
}

void scrollSidebar(EditorCore& core, float amount, float outputHeight) {
    float& scroll = core.session.cursor.sidebarScroll;
    // The content height is taken afresh at each step, as the list depends on the current session
    // and document.
    scroll = scrolledSidebar(scroll, amount, sidebarList(core).contentHeight, outputHeight);
}

void startPanning(EditorCore& core) { core.session.gestures.panning = true; }

void endPanning(EditorCore& core) { core.session.gestures.panning = false; }

// Runs for any left release, so it resets the drag flags whether or not a drag took place.
void endLeftGesture(EditorCore& core) {
    endPaintStroke(core);
    core.session.gestures.dragging = false;
    core.session.gestures.dragUndoTaken = false;
}

}  // namespace zam
