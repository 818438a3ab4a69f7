/*
 * Spreads one picture over a grid of textures and draws the part in view. createTiles makes the
 * empty textures; createPictureLayer fills them at once from decoded pixels, while
 * createOverlayLayer leaves them for uploadOverlayTiles to fill as cells change. The functions
 * rely on tiles[i] matching heldRect(grid, i), the link between picture coordinates and a
 * texture's own. A failure while building releases the tiles made so far and raises SDL's error; a
 * failed draw call is ignored.
 */
#include "window/state/tiled-layer.hpp"

#include <stdexcept>

#include "window/state/sdl-failure.hpp"

namespace zam {

namespace {

// A layer of empty tiles the size of their held rectangles; raises SDL's error text.
TiledLayer createTiles(SDL_Renderer* renderer, int width, int height, int tileSize) {
    TiledLayer layer;
    layer.grid = makeTileGrid(width, height, tileSize);
    const int count = tileCount(layer.grid);
    layer.tiles.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        const OverlayRect held = heldRect(layer.grid, index);
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, held.width, held.height);
        if (!texture) {
            // The error text is copied first, because the SDL calls of the clean-up could replace
            // it. The layer holds just the textures made so far.
            const std::runtime_error failure = sdlFailure();
            destroyTiledLayer(layer);
            throw failure;
        }
        // Appending in index order keeps tile i at position i.
        layer.tiles.push_back(texture);
    }
    return layer;
}

}  // namespace

int rendererTileSize(SDL_Renderer* renderer, int preferred) {
    // A renderer without this property yields 0, which goes to tileSizeFor as the limit.
    const auto limit =
        SDL_GetNumberProperty(SDL_GetRendererProperties(renderer), SDL_PROP_RENDERER_MAX_TEXTURE_SIZE_NUMBER, 0);
    return tileSizeFor(static_cast<int>(limit), preferred);
}

TiledLayer createPictureLayer(SDL_Renderer* renderer, const DecodedPicture& picture, int tileSize,
                              SDL_ScaleMode scaleMode) {
    TiledLayer layer = createTiles(renderer, picture.width, picture.height, tileSize);
    const std::size_t pitch = std::size_t{4} * static_cast<std::size_t>(picture.width);
    for (std::size_t index = 0; index < layer.tiles.size(); ++index) {
        const OverlayRect held = heldRect(layer.grid, static_cast<int>(index));
        // The tile's first texel inside the whole picture: at a width of 1000 the pitch is 4000
        // bytes, so a tile held from x 10, y 2 starts at byte 2 * 4000 + 4 * 10 = 8040.
        const unsigned char* corner = picture.pixels.get() + static_cast<std::size_t>(held.y) * pitch +
                                      std::size_t{4} * static_cast<std::size_t>(held.x);
        // The pitch stays that of the whole picture, so each row read begins one picture row below
        // the last, at the same column. The null rectangle fills the whole texture, which has the
        // held size.
        if (!SDL_UpdateTexture(layer.tiles[index], nullptr, corner, static_cast<int>(pitch)) ||
            !SDL_SetTextureScaleMode(layer.tiles[index], scaleMode)) {
            const std::runtime_error failure = sdlFailure();
            destroyTiledLayer(layer);
            throw failure;
        }
    }
    return layer;
}

TiledLayer createOverlayLayer(SDL_Renderer* renderer, int width, int height, int tileSize) {
    TiledLayer layer = createTiles(renderer, width, height, tileSize);
    for (SDL_Texture* texture : layer.tiles) {
        if (!SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND) ||
            !SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_LINEAR)) {
            const std::runtime_error failure = sdlFailure();
            destroyTiledLayer(layer);
            throw failure;
        }
    }
    return layer;
}

void uploadOverlayTiles(const TiledLayer& layer, const CompiledLevel& level, int opacity,
                        const std::vector<OverlayRect>& changed) {
    for (const TileRefresh& refresh : tileRefreshes(layer.grid, changed)) {
        const OverlayRect held = heldRect(layer.grid, refresh.tile);
        SDL_Texture* texture = layer.tiles[static_cast<std::size_t>(refresh.tile)];
        forEachOverlayBand(level, opacity, refresh.pixels,
                           [&](const OverlayRect& band, const std::uint8_t* texels, int pitch) {
                               // Bands come in level cells, but a texture counts from its held
                               // corner: with held.x at 500, a band at x 510 goes to texel 10.
                               const SDL_Rect area{band.x - held.x, band.y - held.y, band.width, band.height};
                               if (!SDL_UpdateTexture(texture, &area, texels, pitch)) throw sdlFailure();
                           });
    }
}

void drawTiledLayer(SDL_Renderer* renderer, const TiledLayer& layer, const ScreenRect& area, const ScreenRect& canvas) {
    // A layer not yet made, or already destroyed, draws nothing.
    if (!layer.present()) return;
    // The software renderer cuts the fractions off a rectangle's corner and size.
    const char* name = SDL_GetRendererName(renderer);
    const bool wholePixels = name && SDL_strcmp(name, SDL_SOFTWARE_RENDERER) == 0;
    for (const TileDraw& draw : visibleTiles(layer.grid, area, canvas, wholePixels)) {
        const SDL_FRect source{static_cast<float>(draw.source.x), static_cast<float>(draw.source.y),
                               static_cast<float>(draw.source.width), static_cast<float>(draw.source.height)};
        const SDL_FRect destination{draw.destination.x, draw.destination.y, draw.destination.width,
                                    draw.destination.height};
        SDL_RenderTexture(renderer, layer.tiles[static_cast<std::size_t>(draw.tile)], &source, &destination);
    }
}

void destroyTiledLayer(TiledLayer& layer) {
    // Copies of a layer share these textures, so just one copy may be destroyed; the cleared list
    // makes a second call on the same layer do nothing.
    for (SDL_Texture* texture : layer.tiles) SDL_DestroyTexture(texture);
    layer.tiles.clear();
    layer.grid = {};
}

}  // namespace zam
