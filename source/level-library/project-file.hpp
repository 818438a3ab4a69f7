#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "level-model.hpp"

namespace zam {

inline constexpr std::string_view projectFormat = "zam-level-project";
inline constexpr std::string_view projectExtension = ".videvodo.json";

// The text of the file name of `path` before a trailing projectExtension (exact case); none when the
// name does not end with it.
std::optional<std::string> projectStem(const std::filesystem::path& path);

// `path` with projectExtension appended to its name.
std::filesystem::path withProjectExtension(const std::filesystem::path& path);

LevelProject loadProject(const std::filesystem::path& path);

// The project held by the text of a project file at `path`, with loadProject's checks and defaults.
LevelProject parseProject(std::string_view text, const std::filesystem::path& path);

// The exact text saveProject stores: members sorted, two-space indent, trailing newline.
std::string projectJson(const LevelProject& project, const std::filesystem::path& target);

// Writes the project to `target`; asset paths are stored relative to the target's directory.
void saveProject(const LevelProject& project, const std::filesystem::path& target);

// saveProject for a new project file, which never replaces anything: where something has the name,
// at the start or by the time the file is complete, it stays and the save fails with `existsMessage`
// followed by the path.
void saveNewProject(const LevelProject& project, const std::filesystem::path& target, std::string_view existsMessage);

}  // namespace zam
