#include "editing/document-operations.hpp"

#include <utility>

#include "attribute-image.hpp"
#include "compiled-level-writer.hpp"
#include "document/opening-memory.hpp"
#include "interface/editor-title.hpp"
#include "interface/settings-fields.hpp"
#include "path-text.hpp"
#include "project-file.hpp"
#include "system/available-memory.hpp"
#include "system/memory-return.hpp"

namespace zam {

namespace {

// The document's parts apart from its cells, taken out of it for a history step to replace.
DocumentParts detachParts(EditorDocument& document) {
    return {std::move(document.level.placements), document.level.config, std::move(document.project.parallaxPath),
            std::move(document.parallaxCopy), knownSavedGeneration(document)};
}

void attachParts(EditorDocument& document, DocumentParts parts) {
    document.level.placements = std::move(parts.placements);
    document.level.config = std::move(parts.config);
    document.project.parallaxPath = std::move(parts.parallaxPath);
    document.parallaxCopy = std::move(parts.parallaxPicture);
}

// After a history step replaced the document's state: the parallax picture follows its rule, the
// selections that may point past the end are fixed, the modified flag, overlay and title settle.
void settleRestoredState(EditorCore& core, bool knownSaved, const std::vector<OverlayRect>& changedCells) {
    EditorDocument& document = core.document;
    CompiledLevel& level = document.level;
    ++document.revision;
    followParallaxRule(document);

    EditorSession& session = core.session;
    ObjectSelection& objects = session.objects;
    if (objects.selectedPlacement && *objects.selectedPlacement >= level.placements.size()) {
        objects.selectedPlacement.reset();
    }
    objects.pairingSource.reset();
    const std::size_t ggRows = ggRowCount(level.config.gg.signTexts.size());
    if (session.cursor.ggRow >= ggRows) session.cursor.ggRow = ggRows - 1;

    document.modified = !knownSaved && differsFromSaved(document);
    for (const OverlayRect& rect : changedCells) markOverlayCells(core.overlay, rect);
    refreshTitle(core, neutralStatus(core));
}

// Undo and redo are the same exchange with the document, from opposite stacks.
bool stepHistory(EditorCore& core, bool forward) {
    EditorDocument& document = core.document;
    DocumentParts parts = detachParts(document);
    std::vector<OverlayRect> changed;
    AttributeMap& cells = document.level.attributes;
    const bool stepped =
        forward ? redoStep(document.undo, cells, parts, changed) : undoStep(document.undo, cells, parts, changed);
    const bool knownSaved = stepped && parts.equalsSavedGeneration == document.undo.savedGeneration;
    attachParts(document, std::move(parts));
    if (stepped) settleRestoredState(core, knownSaved, changed);
    return stepped;
}

// The history's big frees go back to the system at once: a dropped step of a fill over a whole map
// would otherwise stay resident for good.
void afterHistoryFree(std::size_t freed) {
    if (isBigFree(freed)) returnFreedMemory();
}

}  // namespace

EditorCore openEditorCore(const std::filesystem::path& projectPath) {
    if (const auto needs = reckonOpening(loadProject(projectPath))) refuseBeyondMemory(*needs, availableMemory());
    EditorCore core;
    core.document = loadDocument(projectPath);
    markWholeOverlay(core.overlay, core.document.level);
    refreshTitle(core, "ready");
    return core;
}

void recordUndoPoint(EditorCore& core) {
    afterHistoryFree(openUndoStep(core.document.undo, partsOf(core.document)));
    if (isGgLevel(core)) core.session.ggPreviewStale = true;
}

bool undo(EditorCore& core) { return stepHistory(core, false); }

bool redo(EditorCore& core) { return stepHistory(core, true); }

void saveDocument(EditorCore& core) {
    EditorDocument& document = core.document;
    document.project.config = document.level.config;
    writeAttributeImage(document.level, document.project.attributesPath);
    saveProject(document.project, document.project.projectPath);
    afterHistoryFree(markSaved(document.undo, partsOf(document)));
    document.modified = false;
    refreshTitle(core, "saved");
}

std::filesystem::path exportDocument(EditorCore& core) {
    const std::filesystem::path target = exportPath(core.document.project);
    writeLevel(core.document.level, target);
    refreshTitle(core, "exported " + pathText(target.filename()));
    return target;
}

}  // namespace zam
