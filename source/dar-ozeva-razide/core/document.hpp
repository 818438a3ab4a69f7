#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "level-model.hpp"

namespace zam {

// Picture bytes that never change once read: snapshots share them instead of copying.
using SharedBytes = std::shared_ptr<const Bytes>;

// One complete copy of the editable part of the document. The dimensions, the visual JPEG and the
// other project paths are not in it: no editor operation changes them.
struct DocumentSnapshot {
    AttributeMap attributes;
    std::vector<Placement> placements;
    LevelConfig config;
    std::filesystem::path parallaxPath;
    SharedBytes parallaxPicture;  // null means no bytes
    // The saved state's generation this snapshot is known to equal (it was taken while the document
    // was unmodified); spares restoring it the comparison with the saved state.
    std::optional<std::uint64_t> equalsSavedGeneration;
};

inline constexpr std::size_t maxUndoSteps = 64;

struct UndoHistory {
    std::deque<DocumentSnapshot> undoStack;   // newest last, at most 64
    std::vector<DocumentSnapshot> redoStack;  // newest last
    DocumentSnapshot saved;                   // the document as last loaded or saved
    std::uint64_t savedGeneration = 0;        // counts saves, so older knowledge of `saved` expires
};

// The open document and its history.
struct EditorDocument {
    LevelProject project;  // its config is brought up to date only when saving
    CompiledLevel level;   // the document being edited
    bool modified = false;
    UndoHistory undo;
    SharedBytes parallaxCopy;  // kept while parallax is switched off; null means no bytes
};

// The bytes of a shared picture; empty for null.
const Bytes& bytesOf(const SharedBytes& bytes);

SharedBytes shareBytes(Bytes bytes);

// Reads the project, builds its level, copies the parallax picture and takes the saved snapshot.
EditorDocument loadDocument(const std::filesystem::path& projectPath);

DocumentSnapshot takeSnapshot(const EditorDocument& document);

// The saved generation an unmodified document equals; none while it is modified.
std::optional<std::uint64_t> knownSavedGeneration(const EditorDocument& document);

// Equality of the document with a snapshot: cells byte for byte, placements in order, every config
// field, parallax paths as paths and parallax picture bytes.
bool matchesSnapshot(const EditorDocument& document, const DocumentSnapshot& snapshot);

// The level's parallax picture follows the rule: a copy of the kept picture while it is on, nothing
// while it is off.
void followParallaxRule(EditorDocument& document);

// The comparison that decides the modified flag.
bool differsFromSaved(const EditorDocument& document);

// The project file's directory and name without a trailing ".videvodo.json" (exact case), plus ".lev".
std::filesystem::path exportPath(const LevelProject& project);

}  // namespace zam
