#pragma once

#include <vector>

#include "canvas/attribute-overlay.hpp"
#include "canvas/view-transform.hpp"

namespace zam {

// A picture layer of the canvas (visual picture, overlay, GG preview) is held as a grid of square
// tiles, each its own texture: no renderer takes one texture of every size a level may have, and an
// edit re-uploads only the tiles it touched. Rectangles here are in the layer's pixels (for the
// overlay, its cells).

// The tile side the editor prefers: as large as renderers commonly take. Every tile on screen is a
// draw of its own in every frame (a fitted 8192 x 8192 map in 2048-pixel tiles drew a third slower
// than from one texture), while an edit uploads only its changed rectangle, whatever the tile's size.
inline constexpr int preferredTileSize = 8192;

// Each texture also holds its neighbours' pixels one deep around the tile, so linear sampling at the
// tile's edge blends with the pixels beyond it as one texture of the whole layer would.
inline constexpr int tileApron = 1;

struct TileGrid {
    int width = 0;  // of the layer
    int height = 0;
    int tileSize = 1;  // pixels per tile side, apron not counted
    int across = 0;
    int down = 0;
};

// The tile side for a renderer whose textures may be at most `maxTextureSize` a side (0: it names
// no limit): the preferred side, less where the texture with its apron would not fit.
int tileSizeFor(int maxTextureSize, int preferred = preferredTileSize);

TileGrid makeTileGrid(int width, int height, int tileSize);

int tileCount(const TileGrid& grid);

// The pixels tile `index` (row-major) shows.
OverlayRect tileRect(const TileGrid& grid, int index);

// The pixels its texture holds: the tile and its apron, clipped to the layer. Its texture is this
// size, and texel (0, 0) is this rectangle's corner.
OverlayRect heldRect(const TileGrid& grid, int index);

// One tile's part of a frame: `source` in texels of its texture, `destination` on screen.
struct TileDraw {
    int tile = 0;
    OverlayRect source;
    ScreenRect destination;
};

// What to draw of each tile so that the layer covers `area` (the level's rectangle on screen) as one
// stretched texture would, within `canvas`. Every pixel edge lands on screen where the one-texture
// draw puts it, computed once for the whole layer, so tiles that meet share their edge exactly. Only
// the pixels that reach the canvas are drawn, with one more pixel around them; tiles that do not
// reach it are left out. With `wholePixels` every edge is rounded to a whole screen pixel, for a
// renderer that drops the fractions of a rectangle, which would otherwise open gaps between tiles.
std::vector<TileDraw> visibleTiles(const TileGrid& grid, const ScreenRect& area, const ScreenRect& canvas,
                                   bool wholePixels = false);

// One tile's part of a refresh: the pixels of `pixels` (inside its held rectangle) are to upload.
struct TileRefresh {
    int tile = 0;
    OverlayRect pixels;

    bool operator==(const TileRefresh&) const = default;
};

// The tiles whose textures hold pixels of `changed`, in tile order, each with the smallest rectangle
// holding every changed pixel it holds.
std::vector<TileRefresh> tileRefreshes(const TileGrid& grid, const std::vector<OverlayRect>& changed);

}  // namespace zam
