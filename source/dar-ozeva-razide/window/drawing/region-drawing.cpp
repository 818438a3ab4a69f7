/*
 * Draws the selection's outline and then the floating block above it. Both rectangles go from
 * cells to the screen through the same view, and the session and textures are only read.
 */
#include "window/drawing/region-drawing.hpp"

#include "window/drawing/draw-primitives.hpp"
#include "window/drawing/placement-drawing.hpp"

namespace zam {

namespace {

constexpr Colour outlineDark{0, 0, 0};
constexpr Colour outlineLight{255, 255, 255};
constexpr Colour floatingLight{255, 228, 120};

// Only the corner goes through the view; the size is scaled alone, so 4 cells at zoom 8 are 32
// wide.
ScreenRect cellsOnScreen(const ViewTransform& view, int column, int row, int width, int height) {
    const ScreenPoint corner = mapToScreen(view, column, row);
    return {corner.x, corner.y, static_cast<float>(width) * view.zoom, static_cast<float>(height) * view.zoom};
}

void outlineTwice(SDL_Renderer* renderer, const ScreenRect& rect, Colour light) {
    // Both lines lie outside the cells: around 10 to 30 the dark box spans 8 to 32 and the light
    // one 9 to 31, whatever the zoom.
    outlineRect(renderer, rect.x - 2, rect.y - 2, rect.width + 4, rect.height + 4, outlineDark);
    outlineRect(renderer, rect.x - 1, rect.y - 1, rect.width + 2, rect.height + 2, light);
}

}  // namespace

void drawRegion(SDL_Renderer* renderer, const EditorCore& core, const LayerTextures& textures,
                const SpriteTextures& sprites, const ScreenRect& canvas) {
    const RegionState& region = core.session.region;
    const ViewTransform& view = core.session.view;
    if (region.selection) {
        const OverlayRect& selection = *region.selection;
        outlineTwice(renderer, cellsOnScreen(view, selection.x, selection.y, selection.width, selection.height),
                     outlineLight);
    }
    if (!region.floating) return;
    const FloatingBlock& floating = *region.floating;
    const ScreenRect area =
        cellsOnScreen(view, floating.at.column, floating.at.row, floating.block.width, floating.block.height);
    // Without a picture, the block's placements and outline are still drawn.
    if (textures.floating.present()) drawTiledLayer(renderer, textures.floating, area, canvas);
    drawPlacementsAt(renderer, floating.block.placements, floating.at, view, sprites, canvas);
    outlineTwice(renderer, area, floatingLight);
}

}  // namespace zam
