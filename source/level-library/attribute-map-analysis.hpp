#pragma once

#include <cstdint>
#include <filesystem>

#include "attribute-image.hpp"
#include "compiled-level-file.hpp"
#include "level-model.hpp"

namespace zam {

// Attribute images of at least this many pixel bytes are scanned in two halves at once, the second
// on a thread of its own, with the outcome of one scan from top to bottom.
inline constexpr std::uint64_t attributeScanHalvesBytes = std::uint64_t{8} << 20;

// The compiled level a project describes: asset checks, the attribute image scan, the JPEG payloads.
CompiledLevel buildLevel(const LevelProject& project);

// buildLevel's checks, messages and result, except the cells: scanned and checked, not kept.
// For callers that build only to check a project or to learn its size and placements.
CompiledLevel checkLevelBuilds(const LevelProject& project);

// buildLevel, with every check and message, whose cells go to `sink` row by row instead of into the
// level. The scan runs from the top in one piece.
CompiledLevel buildLevelRows(const LevelProject& project, const AttributeRowSink& sink);

// buildLevel followed by writeLevel to `output`, with the same checks, messages and file, but the
// cells go from the scan straight into the file's run-length coding and are never held whole.
// Returns the level without its cells.
CompiledLevel buildLevelFile(const LevelProject& project, const std::filesystem::path& output);

// The scan at the heart of buildLevel: sets the level's size, cells and placements from the image
// and leaves everything else alone. Reuses the level's attribute storage when it is large enough.
void analyseAttributeImage(const AttributeImage& image, CompiledLevel& level);

}  // namespace zam
