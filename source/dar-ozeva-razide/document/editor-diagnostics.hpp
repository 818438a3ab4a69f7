#pragma once

#include <array>
#include <filesystem>

#include "document/document.hpp"
#include "sprite-archive.hpp"

namespace zam {

// Size of a sprite in pixels at zoom 1; 0 x 0 when the sprite is not loaded.
struct SpriteSize {
    float width = 0.0f;
    float height = 0.0f;
};

// The sprite sizes the edge check needs: the first direction frame of each turret style (0 to 6) and
// team (0 to 3), and the two gate graphics (not mirrored, mirrored). All 0 until sprites are loaded.
struct SpriteSizes {
    std::array<std::array<SpriteSize, teamCount>, turretStyleCount> turret{};
    std::array<SpriteSize, 2> gate{};
};

// The sizes of a sprite table with the archive's shape (`turrets` and `gates`) whose sprites have a
// width and height: pixel blocks or the textures made of them.
template <typename Sprites>
SpriteSizes spriteSizes(const Sprites& sprites) {
    const auto sizeOf = [](const auto& sprite) {
        return SpriteSize{static_cast<float>(sprite.width), static_cast<float>(sprite.height)};
    };
    SpriteSizes sizes;
    for (std::size_t style = 0; style < sizes.turret.size(); ++style)
        for (std::size_t team = 0; team < sizes.turret[style].size(); ++team)
            sizes.turret[style][team] = sizeOf(sprites.turrets[style][team][0]);
    for (std::size_t gate = 0; gate < sizes.gate.size(); ++gate) sizes.gate[gate] = sizeOf(sprites.gates[gate]);
    return sizes;
}

// Every finding about the document in its current state: asset checks (with the current config),
// level checks, sign-marker checks, GG theme files under resourceRoot/ggstuff, sprites crossing the
// map edge. Changes nothing.
Diagnostics editorDiagnostics(const EditorDocument& document, const std::filesystem::path& resourceRoot,
                              const SpriteSizes& sprites = {});

}  // namespace zam
