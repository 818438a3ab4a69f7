#pragma once

#include "level-model.hpp"

namespace zam {

Diagnostics validateConfig(const LevelConfig& config);
Diagnostics validateAssets(const LevelProject& project);
Diagnostics validateLevel(const CompiledLevel& level);

}  // namespace zam
