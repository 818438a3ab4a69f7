#pragma once

#include "attribute-image.hpp"
#include "level-model.hpp"

namespace zam {

// The compiled level a project describes: asset checks, the attribute image scan, the JPEG payloads.
CompiledLevel buildLevel(const LevelProject& project);

// The scan at the heart of buildLevel: sets the level's size, cells and placements from the image
// and leaves everything else alone. Reuses the level's attribute storage when it is large enough.
void analyseAttributeImage(const AttributeImage& image, CompiledLevel& level);

}  // namespace zam
