#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>

#include "document/undo-storage.hpp"
#include "level-model.hpp"

namespace zam {

// Picture bytes that never change once read: history steps share them instead of copying.
using SharedBytes = std::shared_ptr<const Bytes>;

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

// A copy of everything but the cells, noting the saved generation the document equals.
DocumentParts partsOf(const EditorDocument& document);

// The saved generation an unmodified document equals; none while it is modified.
std::optional<std::uint64_t> knownSavedGeneration(const EditorDocument& document);

// The level's parallax picture follows the rule: a copy of the kept picture while it is on, nothing
// while it is off.
void followParallaxRule(EditorDocument& document);

// The comparison that decides the modified flag: cells byte for byte, placements in order, every
// config field, parallax paths as paths and parallax picture bytes. Reads only the cells of tiles
// changed since the save, and forgets those found equal again.
bool differsFromSaved(EditorDocument& document);

// The project file's directory and name without a trailing ".videvodo.json" (exact case), plus ".lev".
std::filesystem::path exportPath(const LevelProject& project);

}  // namespace zam
