#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "document/document.hpp"

namespace zam {

// Everything of an open document that a save would write and the editor needs to show it again,
// apart from what no edit changes (the dimensions' source, the visual picture, the attribute path).
struct RecoveryCopy {
    std::filesystem::path projectPath;  // absolute and normal: the copy's key
    std::int64_t writtenAt = 0;         // seconds since 1970, UTC
    LevelProject project;               // its config is the document's, its parallax path the chosen one
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    AttributeMap cells;
    std::vector<Placement> placements;
    SharedBytes parallaxPicture;  // the chosen parallax picture, kept while parallax is off too
};

// The copy's file in `folder`: a hash of the project path's text in the name, so every project has its
// own; the path itself is stored inside, which settles a clash of hashes.
std::filesystem::path recoveryCopyPath(const std::filesystem::path& folder, const std::filesystem::path& projectPath);

// The lock file that marks the copy as kept by a running editor.
std::filesystem::path recoveryLockPath(const std::filesystem::path& folder, const std::filesystem::path& projectPath);

// Fills `copy` from the document, reusing the storage of its cells: the main thread's share of a copy.
void takeRecoverySnapshot(RecoveryCopy& copy, const EditorDocument& document);

// Replaces the copy's file through the library's atomic writer, so a kill at any moment leaves the
// previous copy or this one, never a mix. The record's texts fail as a save of the project would.
void writeRecoveryCopy(const RecoveryCopy& copy, const std::filesystem::path& file);

// Reads a copy whole; fails with one line naming the file when it is not a complete copy of this
// version, its checksum does not match its bytes, or it holds what no document does: a cell outside
// the palette, a placement off the map or of an unknown kind, more than 1024 placements. The settings
// inside fail as the project file's text would.
RecoveryCopy readRecoveryCopy(const std::filesystem::path& file);

// "YYYY-MM-DD HH:MM" in the local time zone.
std::string localDateTime(std::int64_t secondsSince1970);

}  // namespace zam
