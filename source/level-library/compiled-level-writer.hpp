#pragma once

#include <filesystem>

#include "level-model.hpp"

namespace zam {

// Validates, encodes and stores a level; refuses it with the first validation error's message.
void writeLevel(const CompiledLevel& level, const std::filesystem::path& path);

// The whole .lev file as bytes (everything writeLevel stores), after the same validation.
Bytes encodeLevel(const CompiledLevel& level);

// The 924-byte config block.
Bytes encodeConfig(const LevelConfig& config);

// Run-length pairs of the attribute map followed by the end pair 0xFF 0xFF.
Bytes encodeAttributes(std::string_view attributes);

}  // namespace zam
