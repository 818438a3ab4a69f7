/*
 * Turns the sprite archive's pixel blocks into SDL textures and later destroys them. loadSprites
 * reads the archive and hands it to createSpriteTextures, which fills a table with the same
 * indexes through createSpriteTexture; a slot without pixels or texture stays null with size 0 x
 * 0. The renderer must outlive the table, since the textures belong to it.
 */
#include "window/state/sprite-textures.hpp"

namespace zam {

namespace {

template <typename Visit>
void forEachSprite(SpriteTextures& sprites, Visit visit) {
    for (auto& style : sprites.turrets)
        for (auto& team : style)
            for (SpriteTexture& frame : team) visit(frame);
    for (SpriteTexture& gate : sprites.gates) visit(gate);
}

}  // namespace

SpriteTexture createSpriteTexture(SDL_Renderer* renderer, const PixelBlock& pixels) {
    if (pixels.empty()) return {};
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height);
    if (!texture) return {};
    // Rows lie 4 bytes a pixel without gaps, so a block 20 pixels wide has a pitch of 80.
    SDL_UpdateTexture(texture, nullptr, pixels.rgba.data(), 4 * pixels.width);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_NEAREST);
    return {texture, static_cast<float>(pixels.width), static_cast<float>(pixels.height)};
}

SpriteTextures createSpriteTextures(SDL_Renderer* renderer, const SpriteArchive& archive) {
    SpriteTextures sprites;
    for (std::size_t style = 0; style < archive.turrets.size(); ++style)
        for (std::size_t team = 0; team < archive.turrets[style].size(); ++team)
            for (std::size_t frame = 0; frame < archive.turrets[style][team].size(); ++frame)
                sprites.turrets[style][team][frame] =
                    createSpriteTexture(renderer, archive.turrets[style][team][frame]);
    for (std::size_t gate = 0; gate < archive.gates.size(); ++gate)
        sprites.gates[gate] = createSpriteTexture(renderer, archive.gates[gate]);
    return sprites;
}

SpriteTextures loadSprites(SDL_Renderer* renderer, const std::filesystem::path& resourceRoot) {
    return createSpriteTextures(renderer, loadSpriteArchive(resourceRoot));
}

void destroySpriteTextures(SpriteTextures& sprites) {
    forEachSprite(sprites, [](SpriteTexture& sprite) {
        // Empty slots hold null; resetting each slot lets a second call find nothing left to
        // destroy.
        if (sprite.texture) SDL_DestroyTexture(sprite.texture);
        sprite = {};
    });
}

SpriteSizes loadedSpriteSizes(const SpriteTextures& sprites) { return spriteSizes(sprites); }

}  // namespace zam
