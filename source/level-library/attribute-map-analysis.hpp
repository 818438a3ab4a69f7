#pragma once

#include "level-model.hpp"

namespace zam {

// The compiled level a project describes: asset checks, the attribute image scan, the JPEG payloads.
CompiledLevel buildLevel(const LevelProject& project);

}  // namespace zam
