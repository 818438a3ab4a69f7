#pragma once

#include <cstdint>

#include "level-model.hpp"

namespace zam {

Diagnostics validateConfig(const LevelConfig& config);
Diagnostics validateAssets(const LevelProject& project);
Diagnostics validateLevel(const CompiledLevel& level);
// For a level whose `cellCount` cells are held elsewhere; its own attributes are not looked at.
Diagnostics validateLevel(const CompiledLevel& level, std::uint64_t cellCount);

}  // namespace zam
