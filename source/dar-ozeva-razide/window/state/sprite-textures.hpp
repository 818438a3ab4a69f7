#pragma once

#include <SDL3/SDL.h>

#include <array>

#include "document/editor-diagnostics.hpp"
#include "sprite-archive.hpp"

namespace zam {

// One sprite on the renderer: its texture and the graphic's size in pixels; none and 0 x 0 when the
// archive lacks it or the texture could not be made.
struct SpriteTexture {
    SDL_Texture* texture = nullptr;
    float width = 0.0f;
    float height = 0.0f;
};

// The sprites the canvas and the palette previews draw, made once at start-up from the archive.
struct SpriteTextures {
    TurretSpriteTable<SpriteTexture> turrets{};
    std::array<SpriteTexture, 2> gates{};  // graphic 58, graphic 59 (mirrored)
};

// A static, blended, nearest-scaled texture of a pixel block; empty when the block is empty or the
// texture cannot be made, which is no error.
SpriteTexture createSpriteTexture(SDL_Renderer* renderer, const PixelBlock& pixels);

// Textures of every sprite the archive holds.
SpriteTextures createSpriteTextures(SDL_Renderer* renderer, const SpriteArchive& archive);

// Reads the archive under the game's installation directory and makes its textures: none when there
// is no archive; raises "Unexpected end of all3.gfx" for an archive cut inside an entry's header.
SpriteTextures loadSprites(SDL_Renderer* renderer, const std::filesystem::path& resourceRoot);

// Destroys every texture and leaves the table empty.
void destroySpriteTextures(SpriteTextures& sprites);

// The sizes the sprite-edge check takes: those of the textures that exist.
SpriteSizes loadedSpriteSizes(const SpriteTextures& sprites);

}  // namespace zam
