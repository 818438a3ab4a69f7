#pragma once

#include <array>
#include <filesystem>

#include "document.hpp"

namespace zam {

// Size of a sprite in pixels at zoom 1; 0 x 0 when the sprite is not loaded.
struct SpriteSize {
    float width = 0.0f;
    float height = 0.0f;
};

// The sprite sizes the edge check needs: the first direction frame of each turret style (0 to 6) and
// team (0 to 3), and the two gate graphics (not mirrored, mirrored). All 0 until sprites are loaded.
struct SpriteSizes {
    std::array<std::array<SpriteSize, 4>, 7> turret{};
    std::array<SpriteSize, 2> gate{};
};

// Every finding about the document in its current state: asset checks (with the current config),
// level checks, sign-marker checks, GG theme files under resourceRoot/ggstuff, sprites crossing the
// map edge. Changes nothing.
Diagnostics editorDiagnostics(const EditorDocument& document, const std::filesystem::path& resourceRoot,
                              const SpriteSizes& sprites = {});

}  // namespace zam
