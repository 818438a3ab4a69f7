#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "level-model.hpp"

namespace zam {

// The name the created assets start with: the project file name without ".videvodo.json"
// (case-sensitive), otherwise without its last extension.
std::string assetBaseName(const std::filesystem::path& projectPath);

LevelProject createNormalProject(const std::filesystem::path& projectPath, const std::filesystem::path& visualPath,
                                 const std::filesystem::path& parallaxPath);

LevelProject createGgProject(const std::filesystem::path& projectPath, std::uint16_t width, std::uint16_t height,
                             const std::string& theme);

LevelProject importLevel(const std::filesystem::path& levelPath, const std::filesystem::path& projectPath);

}  // namespace zam
