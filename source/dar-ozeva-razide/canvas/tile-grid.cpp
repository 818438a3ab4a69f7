/*
 * Splits a layer into tiles and answers two questions about them: which parts to draw where, and
 * which parts to upload after a change. Both rest on tileRect, the pixels a tile shows, and
 * heldRect, the same with its apron, which is what the texture contains. Drawing takes shown
 * pixels and offsets them into the held rectangle; refreshing goes by held pixels, so a change at
 * a tile's edge reaches its neighbours too. Uploads and drawing must use the same grid, since tile
 * numbers depend on its column count.
 */
#include "canvas/tile-grid.hpp"

#include <algorithm>
#include <cmath>
#include <map>

namespace zam {

namespace {

// Rectangles that only touch give the empty rectangle at (0, 0), not a zero-width one at the
// shared edge.
OverlayRect intersect(const OverlayRect& a, const OverlayRect& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

// Where the edge before layer pixel `pixel` lands on screen, the layer of `pixels` pixels spanning
// `length` screen pixels from `origin`. Double precision, so the edges of a 65535-pixel layer come out
// as the float a one-texture draw would interpolate.
float screenEdge(float origin, float length, int pixel, int pixels, bool wholePixels) {
    const float edge = origin + static_cast<float>(static_cast<double>(length) * pixel / pixels);
    return wholePixels ? std::round(edge) : edge;
}

// The pixels [first, last) of a layer side whose screen span meets [low, high), with one more on
// each side, within [0, pixels).
struct PixelSpan {
    int first = 0;
    int last = 0;
};

PixelSpan visibleSpan(float origin, float length, int pixels, float low, float high) {
    // The negated test also turns away a NaN length, which `length <= 0` would let through.
    if (!(length > 0.0f) || pixels <= 0) return {};
    // A 2000-pixel side drawn 1000 wide from 310, on a canvas from 0 to 1280, has 2 pixels per
    // screen pixel: first is -621, held at 0, and last is 970 * 2 + 1 = 1941.
    const double perScreen = pixels / static_cast<double>(length);
    const double first = std::floor((low - origin) * perScreen) - 1.0;
    const double last = std::ceil((high - origin) * perScreen) + 1.0;
    // Clamped while still double, because converting a value outside the range of int is
    // undefined.
    return {static_cast<int>(std::clamp(first, 0.0, static_cast<double>(pixels))),
            static_cast<int>(std::clamp(last, 0.0, static_cast<double>(pixels)))};
}

}  // namespace

int tileSizeFor(int maxTextureSize, int preferred) {
    if (maxTextureSize <= 0) return std::max(preferred, 1);
    // The apron takes one pixel on both sides: a limit of 8192 gives tiles of 8190, while 16384
    // leaves the preferred 8192.
    return std::max(std::min(preferred, maxTextureSize - 2 * tileApron), 1);
}

TileGrid makeTileGrid(int width, int height, int tileSize) {
    TileGrid grid;
    grid.width = std::max(width, 0);
    grid.height = std::max(height, 0);
    grid.tileSize = std::max(tileSize, 1);
    // Rounds up, so a partial tile counts: 10000 pixels in tiles of 8192 give 18191 / 8192 = 2. A
    // side of 0 gives no tiles.
    grid.across = (grid.width + grid.tileSize - 1) / grid.tileSize;
    grid.down = (grid.height + grid.tileSize - 1) / grid.tileSize;
    return grid;
}

int tileCount(const TileGrid& grid) { return grid.across * grid.down; }

// The index must be below tileCount; an empty grid has no columns to divide by. For a layer 10000
// wide, tile 1 starts at 8192 and is 1808 wide.
OverlayRect tileRect(const TileGrid& grid, int index) {
    const int x = index % grid.across * grid.tileSize;
    const int y = index / grid.across * grid.tileSize;
    return {x, y, std::min(grid.tileSize, grid.width - x), std::min(grid.tileSize, grid.height - y)};
}

OverlayRect heldRect(const TileGrid& grid, int index) {
    const OverlayRect tile = tileRect(grid, index);
    // Clipping drops the apron at the layer's border: in a layer 10000 wide, tile 1 holds 8191 up
    // to 10000, 1809 pixels, with an apron on its left only.
    return intersect({tile.x - tileApron, tile.y - tileApron, tile.width + 2 * tileApron, tile.height + 2 * tileApron},
                     {0, 0, grid.width, grid.height});
}

std::vector<TileDraw> visibleTiles(const TileGrid& grid, const ScreenRect& area, const ScreenRect& canvas,
                                   bool wholePixels) {
    std::vector<TileDraw> draws;
    const PixelSpan columns = visibleSpan(area.x, area.width, grid.width, canvas.x, canvas.x + canvas.width);
    const PixelSpan rows = visibleSpan(area.y, area.height, grid.height, canvas.y, canvas.y + canvas.height);
    if (columns.last <= columns.first || rows.last <= rows.first) return draws;
    const OverlayRect visible{columns.first, rows.first, columns.last - columns.first, rows.last - rows.first};
    // The spans end one past their last pixel, so the last tile is found from `last - 1`;
    // otherwise a span ending on a tile boundary would name a tile beyond it.
    for (int down = rows.first / grid.tileSize; down <= (rows.last - 1) / grid.tileSize; ++down) {
        for (int across = columns.first / grid.tileSize; across <= (columns.last - 1) / grid.tileSize; ++across) {
            const int index = down * grid.across + across;
            const OverlayRect part = intersect(tileRect(grid, index), visible);
            const OverlayRect held = heldRect(grid, index);
            const float left = screenEdge(area.x, area.width, part.x, grid.width, wholePixels);
            const float top = screenEdge(area.y, area.height, part.y, grid.height, wholePixels);
            // The right edge is computed from its own pixel number, not as left plus width, so it
            // is the very value the next tile gets for its left edge.
            const float right = screenEdge(area.x, area.width, part.x + part.width, grid.width, wholePixels);
            const float bottom = screenEdge(area.y, area.height, part.y + part.height, grid.height, wholePixels);
            draws.push_back({index,
                             {part.x - held.x, part.y - held.y, part.width, part.height},
                             {left, top, right - left, bottom - top}});
        }
    }
    return draws;
}

std::vector<TileRefresh> tileRefreshes(const TileGrid& grid, const std::vector<OverlayRect>& changed) {
    // Ordered by tile number, which gives the result its order.
    std::map<int, OverlayRect> byTile;
    for (const OverlayRect& rect : changed) {
        const OverlayRect inside = intersect(rect, {0, 0, grid.width, grid.height});
        if (inside.empty()) continue;
        // The search is widened by the apron: with tiles of 8192, a change to pixel 8191 alone
        // covers columns 8190 / 8192 = 0 to 8192 / 8192 = 1, as tile 1 holds that pixel in its
        // apron.
        const int firstColumn = std::max(inside.x - tileApron, 0) / grid.tileSize;
        const int lastColumn = std::min((inside.x + inside.width - 1 + tileApron) / grid.tileSize, grid.across - 1);
        const int firstRow = std::max(inside.y - tileApron, 0) / grid.tileSize;
        const int lastRow = std::min((inside.y + inside.height - 1 + tileApron) / grid.tileSize, grid.down - 1);
        for (int down = firstRow; down <= lastRow; ++down) {
            for (int across = firstColumn; across <= lastColumn; ++across) {
                const int index = down * grid.across + across;
                const OverlayRect part = intersect(inside, heldRect(grid, index));
                if (part.empty()) continue;
                // A tile met for the first time starts with an empty rectangle, which unite
                // ignores.
                OverlayRect& united = byTile[index];
                united = unite(united, part);
            }
        }
    }
    std::vector<TileRefresh> refreshes;
    refreshes.reserve(byTile.size());
    for (const auto& [tile, pixels] : byTile) refreshes.push_back({tile, pixels});
    return refreshes;
}

}  // namespace zam
