/*
 * Answers what the toolbar needs for drawing and presses: which button lies under a point, what it
 * reads, and whether it is lit or disabled. The answers are worked out from the editor core on
 * each call and nothing is stored, so labels follow the mode and selection. The step buttons take
 * their wording from the selected settings row, and the context button from the action that would
 * apply.
 */
#include "interface/toolbar.hpp"

#include "interface/sidebar-rows.hpp"

namespace zam {

namespace {

std::optional<PlacementKind> selectedKind(const EditorCore& core) {
    const auto& selected = core.session.objects.selectedPlacement;
    const auto& placements = core.document.level.placements;
    // The selection is an index, so one past the last placement counts as none and is not used for
    // access.
    if (!selected || *selected >= placements.size()) return std::nullopt;
    return static_cast<PlacementKind>(placements[*selected].kind);
}

std::string_view stepLabel(const EditorCore& core, bool plus) {
    if (core.session.editorMode == EditorMode::Terrain) return plus ? "Opacity +" : "Opacity -";
    // Objects mode has no setting kind, so the fallback to Number gives "Value -" and "Value +"
    // there.
    const StepLabels labels = stepLabels(selectedSettingKind(core).value_or(SettingKind::Number));
    return plus ? labels.plus : labels.minus;
}

}  // namespace

std::optional<ToolbarButton> toolbarButtonAt(float x, float y) {
    if (y < toolbarButtonTop || y >= toolbarButtonTop + toolbarButtonHeight) return std::nullopt;
    for (const ToolbarButtonPlace& place : toolbarButtons) {
        // The right edge is excluded, so touching buttons do not both claim it; a point in a gap
        // between buttons hits none.
        if (x >= place.x && x < place.x + place.width) return place.button;
    }
    return std::nullopt;
}

ContextAction contextAction(const EditorCore& core) {
    if (core.session.editorMode == EditorMode::GG) return ContextAction::Preview;
    if (core.session.editorMode == EditorMode::Objects) {
        const auto kind = selectedKind(core);
        // An empty optional equals neither kind, so Objects mode without a selection falls through
        // to Check, as do placements of other kinds.
        if (kind == PlacementKind::Gate) return ContextAction::Link;
        if (kind == PlacementKind::Teleport) return ContextAction::Pair;
    }
    return ContextAction::Check;
}

std::string_view buttonLabel(const EditorCore& core, ToolbarButton button) {
    switch (button) {
        case ToolbarButton::Terrain: return "Terrain";
        case ToolbarButton::Objects: return "Objects";
        case ToolbarButton::Rules: return "Rules";
        case ToolbarButton::GG: return "GG";
        case ToolbarButton::Undo: return "Undo";
        case ToolbarButton::Redo: return "Redo";
        case ToolbarButton::Save: return "Save";
        case ToolbarButton::Export: return "Export";
        case ToolbarButton::Fit: return "Fit";
        case ToolbarButton::Visual: return "Visual";
        case ToolbarButton::Attributes: return "Attributes";
        case ToolbarButton::StepMinus: return stepLabel(core, false);
        case ToolbarButton::StepPlus: return stepLabel(core, true);
        case ToolbarButton::BrushMinus: return "Brush -";
        case ToolbarButton::BrushPlus: return "Brush +";
        case ToolbarButton::Context:
            // The label is derived from contextAction itself, so a new action needs its text here.
            switch (contextAction(core)) {
                case ContextAction::Preview: return "Preview";
                case ContextAction::Link: return "Linked";
                case ContextAction::Pair: return "Pair";
                case ContextAction::Check: return "Check";
            }
    }
    return "";
}

bool buttonActive(const EditorCore& core, ToolbarButton button) {
    const EditorSession& session = core.session;
    switch (button) {
        case ToolbarButton::Terrain: return session.editorMode == EditorMode::Terrain;
        case ToolbarButton::Objects: return session.editorMode == EditorMode::Objects;
        case ToolbarButton::Rules: return session.editorMode == EditorMode::Rules;
        case ToolbarButton::GG: return session.editorMode == EditorMode::GG;
        // Save is lit by unsaved changes, unlike the mode and view buttons, which show what is
        // switched on.
        case ToolbarButton::Save: return core.document.modified;
        case ToolbarButton::Visual: return session.showVisual;
        case ToolbarButton::Attributes: return session.showAttributes;
        default: return false;
    }
}

bool buttonDisabled(const EditorCore& core, ToolbarButton button) {
    switch (button) {
        // Depends on the level, not on the current mode. This function only reports the state and
        // blocks nothing itself.
        case ToolbarButton::GG: return !isGgLevel(core);
        case ToolbarButton::Undo: return core.document.undo.undoSteps.empty();
        case ToolbarButton::Redo: return core.document.undo.redoSteps.empty();
        default: return false;
    }
}

}  // namespace zam
