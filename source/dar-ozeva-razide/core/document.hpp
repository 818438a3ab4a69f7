#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "level-model.hpp"
#include "undo-storage.hpp"

namespace zam {

// Picture bytes that never change once read: snapshots share them instead of copying.
using SharedBytes = std::shared_ptr<const Bytes>;

// One complete copy of the editable part of the document, for comparing a whole document with an
// earlier state of itself. The dimensions, the visual JPEG and the other project paths are not in
// it: no editor operation changes them.
struct DocumentSnapshot {
    AttributeMap attributes;
    std::vector<Placement> placements;
    LevelConfig config;
    std::filesystem::path parallaxPath;
    SharedBytes parallaxPicture;  // null means no bytes
};

inline constexpr std::size_t maxUndoSteps = 64;

// The open document and its history.
struct EditorDocument {
    LevelProject project;  // its config is brought up to date only when saving
    CompiledLevel level;   // the document being edited
    bool modified = false;
    // Steps and the saved state keep only what their edits touched: every change of cells is
    // preceded by `captureCells` for its rectangle while the edit's undo point is the newest.
    UndoStorage undo;
    SharedBytes parallaxCopy;  // kept while parallax is switched off; null means no bytes
    // Counts the edits, undos and redos, so a watcher can tell that the document changed since it looked.
    std::uint64_t revision = 0;
};

// The bytes of a shared picture; empty for null.
const Bytes& bytesOf(const SharedBytes& bytes);

SharedBytes shareBytes(Bytes bytes);

// Reads the project, builds its level, copies the parallax picture and starts the history.
EditorDocument loadDocument(const std::filesystem::path& projectPath);

// The document as it is now becomes the saved state, with an empty history.
void startHistory(EditorDocument& document);

DocumentSnapshot takeSnapshot(const EditorDocument& document);

// A copy of everything but the cells, noting the saved generation the document equals.
DocumentParts partsOf(const EditorDocument& document);

// The saved generation an unmodified document equals; none while it is modified.
std::optional<std::uint64_t> knownSavedGeneration(const EditorDocument& document);

// Equality of the document with a snapshot: cells byte for byte, placements in order, every config
// field, parallax paths as paths and parallax picture bytes.
bool matchesSnapshot(const EditorDocument& document, const DocumentSnapshot& snapshot);

// The level's parallax picture follows the rule: a copy of the kept picture while it is on, nothing
// while it is off.
void followParallaxRule(EditorDocument& document);

// The comparison that decides the modified flag, with the same equalities as `matchesSnapshot`.
// Reads only the cells of tiles changed since the save, and forgets those found equal again.
bool differsFromSaved(EditorDocument& document);

// The project file's directory and name without a trailing ".videvodo.json" (exact case), plus ".lev".
std::filesystem::path exportPath(const LevelProject& project);

}  // namespace zam
