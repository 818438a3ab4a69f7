#pragma once

#include <SDL3/SDL.h>

#include <vector>

#include "canvas/tile-grid.hpp"
#include "document/decoded-picture.hpp"
#include "level-model.hpp"

namespace zam {

// A picture layer of the canvas as a grid of textures (tile-grid.hpp), tile i's texture holding
// heldRect(grid, i). Owns its textures: destroyTiledLayer releases them.
struct TiledLayer {
    TileGrid grid;
    std::vector<SDL_Texture*> tiles;

    bool present() const { return !tiles.empty(); }
};

// The tile side for this renderer: the preferred side, or less where its textures are limited
// (SDL_PROP_RENDERER_MAX_TEXTURE_SIZE_NUMBER).
int rendererTileSize(SDL_Renderer* renderer, int preferred = preferredTileSize);

// Static tiles of decoded pixels, sampled with `scaleMode`; raises SDL's error text, releasing what
// it made.
TiledLayer createPictureLayer(SDL_Renderer* renderer, const DecodedPicture& picture, int tileSize,
                              SDL_ScaleMode scaleMode);

// Blended tiles for an overlay of width x height cells, their texels not yet uploaded; raises SDL's
// error text, releasing what it made.
TiledLayer createOverlayLayer(SDL_Renderer* renderer, int width, int height, int tileSize);

// Uploads the overlay texels of the changed cells to the tiles that hold them, each tile once, band
// by band; raises SDL's error text.
void uploadOverlayTiles(const TiledLayer& layer, const CompiledLevel& level, int opacity,
                        const std::vector<OverlayRect>& changed);

// The layer stretched over `area` (the level's rectangle on screen), drawing only what reaches
// `canvas`.
void drawTiledLayer(SDL_Renderer* renderer, const TiledLayer& layer, const ScreenRect& area, const ScreenRect& canvas);

void destroyTiledLayer(TiledLayer& layer);

}  // namespace zam
