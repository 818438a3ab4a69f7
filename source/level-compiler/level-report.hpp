#pragma once

#include <string>

#include "compiled-level-file.hpp"
#include "level-model.hpp"

namespace zam {

// The machine-readable summary of a compiled level: sorted keys, two-space indent, no final line feed.
std::string inspectReport(const LevelSummary& summary);

// The same report for a level held whole.
std::string inspectReport(const CompiledLevel& level);

}  // namespace zam
