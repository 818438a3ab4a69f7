/*
 * Moves the document between its current state, the undo and redo stacks and the files on disk.
 * recordUndoPoint copies the state before an edit; undo and redo instead move whole states between
 * the stacks, and restoreSnapshot puts a given one in place. These last three find the differing
 * cells first and then go through applySnapshot, which brings selection, cursor, overlay, modified
 * flag and title into line. Saving raises a generation number, by which a snapshot can be
 * recognised as equal to the saved state without comparing contents.
 */
#include "document-operations.hpp"

#include <cstring>
#include <utility>

#include "attribute-image.hpp"
#include "compiled-level-writer.hpp"
#include "editor-title.hpp"
#include "project-file.hpp"
#include "selection-labels.hpp"

namespace zam {

namespace {

// Copies the document into a snapshot, reusing the snapshot's buffers so that a recycled entry costs
// one copy of the cells and no fresh allocation.
void copyInto(DocumentSnapshot& snapshot, const EditorDocument& document) {
    snapshot.attributes.assign(document.level.attributes);
    snapshot.placements.assign(document.level.placements.begin(), document.level.placements.end());
    snapshot.config = document.level.config;
    snapshot.parallaxPath = document.project.parallaxPath;
    snapshot.parallaxPicture = document.parallaxCopy;
    snapshot.equalsSavedGeneration = knownSavedGeneration(document);
}

// The document's editable part, taken out of it; only used right before a snapshot replaces it.
DocumentSnapshot detachSnapshot(EditorDocument& document) {
    // Cells and placements are moved, not copied, so the document is without them until
    // applySnapshot fills it again.
    return {std::move(document.level.attributes), std::move(document.level.placements), document.level.config,
            document.project.parallaxPath, document.parallaxCopy, knownSavedGeneration(document)};
}

// First index from which the two spans differ within [from, to), scanning in words.
std::size_t firstDifference(const char* a, const char* b, std::size_t from, std::size_t to) {
    std::size_t i = from;
    // Stops at the word that holds the difference, and the byte loop then finds it. With 20 bytes
    // differing at 13, this stops at 8 and the byte loop goes on to 13. That loop also covers a
    // tail shorter than a word.
    for (; i + sizeof(std::uint64_t) <= to; i += sizeof(std::uint64_t)) {
        std::uint64_t wordA = 0;
        std::uint64_t wordB = 0;
        // memcpy because a row may start at an address not aligned for a word.
        std::memcpy(&wordA, a + i, sizeof wordA);
        std::memcpy(&wordB, b + i, sizeof wordB);
        if (wordA != wordB) break;
    }
    while (i < to && a[i] == b[i]) ++i;
    return i;
}

// One past the last index at which the two spans differ within [from, to); `from` when none.
std::size_t lastDifferenceEnd(const char* a, const char* b, std::size_t from, std::size_t to) {
    std::size_t i = to;
    // The same scan from the end: with 20 bytes differing only at 13, the word at 12 to 19 stops
    // it at once, and the byte loop comes down to 14, one past the difference.
    for (; i >= from + sizeof(std::uint64_t); i -= sizeof(std::uint64_t)) {
        std::uint64_t wordA = 0;
        std::uint64_t wordB = 0;
        std::memcpy(&wordA, a + i - sizeof wordA, sizeof wordA);
        std::memcpy(&wordB, b + i - sizeof wordB, sizeof wordB);
        if (wordA != wordB) break;
    }
    while (i > from && a[i - 1] == b[i - 1]) --i;
    return i;
}

// The smallest rectangle of cells in which two maps of the level's size differ; the whole map when
// their sizes disagree.
OverlayRect differingCells(const AttributeMap& before, const AttributeMap& after, int width, int height) {
    const std::size_t rowBytes = static_cast<std::size_t>(width);
    const std::size_t total = rowBytes * static_cast<std::size_t>(height);
    // The comparisons below read `total` bytes from both maps, so maps of another size must not
    // get that far.
    if (before.size() != total || after.size() != total) return {0, 0, width, height};
    const char* a = before.data();
    const char* b = after.data();
    int top = 0;
    while (top < height && std::memcmp(a + top * rowBytes, b + top * rowBytes, rowBytes) == 0) ++top;
    if (top == height) return {};
    // Row `top` is known to differ, so the search upwards can stop there without comparing it
    // again.
    int bottom = height - 1;
    while (bottom > top && std::memcmp(a + bottom * rowBytes, b + bottom * rowBytes, rowBytes) == 0) --bottom;
    // Starting inverted makes the first row searched in full. If it differs in columns 3 to 5,
    // left is 3 and right 6; a next row differing in 1 and 4 is searched in [0, 3) and from 6 on,
    // giving left 1 and a width of 5.
    std::size_t left = rowBytes;
    std::size_t right = 0;
    for (int row = top; row <= bottom; ++row) {
        const std::size_t start = static_cast<std::size_t>(row) * rowBytes;
        // Only the parts outside the columns already known to differ need looking at.
        const std::size_t first = firstDifference(a, b, start, start + left) - start;
        if (first < left) left = first;
        const std::size_t end = lastDifferenceEnd(a, b, start + right, start + rowBytes) - start;
        if (end > right) right = end;
    }
    if (right <= left) return {};
    return {static_cast<int>(left), top, static_cast<int>(right - left), bottom - top + 1};
}

void applySnapshot(EditorCore& core, DocumentSnapshot snapshot, OverlayRect changedCells) {
    EditorDocument& document = core.document;
    CompiledLevel& level = document.level;
    // A snapshot stamped with the current generation equals the saved state, which spares the full
    // comparison further down.
    const bool knownSaved = snapshot.equalsSavedGeneration == document.undo.savedGeneration;
    level.attributes = std::move(snapshot.attributes);
    level.placements = std::move(snapshot.placements);
    level.config = std::move(snapshot.config);
    document.project.parallaxPath = std::move(snapshot.parallaxPath);
    document.parallaxCopy = std::move(snapshot.parallaxPicture);
    followParallaxRule(document);

    EditorSession& session = core.session;
    ObjectSelection& objects = session.objects;
    // An index that still fits is kept, even though it may now name another placement.
    if (objects.selectedPlacement && *objects.selectedPlacement >= level.placements.size()) {
        objects.selectedPlacement.reset();
    }
    objects.pairingSource.reset();
    const std::size_t ggRows = ggRowCount(level.config.gg.signTexts.size());
    // With 4 rows, a cursor on row 6 moves to row 3.
    if (session.cursor.ggRow >= ggRows) session.cursor.ggRow = ggRows - 1;

    document.modified = !knownSaved && differsFromSaved(document);
    // Reads the level's cells, so it must come after they were moved in. Cells outside
    // `changedCells` keep their old texels, so the rectangle must cover every difference.
    refreshOverlay(core.overlay, level, session.overlayOpacity, changedCells);
    refreshTitle(core, neutralStatus(core));
}

}  // namespace

void recordUndoPoint(EditorCore& core) {
    UndoHistory& history = core.document.undo;
    DocumentSnapshot snapshot;
    // At the limit the oldest step is given up and its buffers reused. Otherwise a redo entry is
    // taken, as the redo stack is emptied below anyway.
    if (history.undoStack.size() >= maxUndoSteps) {
        snapshot = std::move(history.undoStack.front());
        history.undoStack.pop_front();
    } else if (!history.redoStack.empty()) {
        snapshot = std::move(history.redoStack.back());
        history.redoStack.pop_back();
    }
    copyInto(snapshot, core.document);
    history.undoStack.push_back(std::move(snapshot));
    history.redoStack.clear();
    if (isGgLevel(core)) core.session.ggPreviewStale = true;
}

void restoreSnapshot(EditorCore& core, DocumentSnapshot snapshot) {
    const CompiledLevel& level = core.document.level;
    // Compared before applySnapshot replaces the document's cells, after which the old ones are
    // gone.
    const OverlayRect changed = differingCells(level.attributes, snapshot.attributes, level.width, level.height);
    applySnapshot(core, std::move(snapshot), changed);
}

namespace {

// Undo and redo are the same move between the two stacks, in opposite directions.
template <typename From, typename To>
bool stepHistory(EditorCore& core, From& from, To& to) {
    if (from.empty()) return false;
    // With A and B on the undo stack and C in the document, an undo puts B in the document and C
    // on the redo stack, leaving A. An empty stack changes nothing.
    DocumentSnapshot target = std::move(from.back());
    from.pop_back();
    const CompiledLevel& level = core.document.level;
    // Must come before detachSnapshot, which takes the document's cells away.
    const OverlayRect changed = differingCells(level.attributes, target.attributes, level.width, level.height);
    to.push_back(detachSnapshot(core.document));
    applySnapshot(core, std::move(target), changed);
    return true;
}

}  // namespace

bool undo(EditorCore& core) {
    UndoHistory& history = core.document.undo;
    return stepHistory(core, history.undoStack, history.redoStack);
}

bool redo(EditorCore& core) {
    UndoHistory& history = core.document.undo;
    return stepHistory(core, history.redoStack, history.undoStack);
}

void saveDocument(EditorCore& core) {
    EditorDocument& document = core.document;
    // The edited settings live in the level, so they are copied over for saveProject to write.
    document.project.config = document.level.config;
    // Both files are written before the saved snapshot, generation and flag change, so an
    // exception from either leaves the document's modified flag as it was.
    writeAttributeImage(document.level, document.project.attributesPath);
    saveProject(document.project, document.project.projectPath);
    copyInto(document.undo.saved, document);
    // Snapshots stamped with the earlier number no longer count as saved and are compared in full
    // when applied.
    ++document.undo.savedGeneration;
    document.modified = false;
    refreshTitle(core, "saved");
}

std::filesystem::path exportDocument(EditorCore& core) {
    const std::filesystem::path target = exportPath(core.document.project);
    // Exporting leaves the modified flag and saved snapshot alone. The title changes only once the
    // level is written.
    writeLevel(core.document.level, target);
    refreshTitle(core, "exported " + target.filename().string());
    return target;
}

}  // namespace zam
