/*
 * Draws the level area from back to front: picture, attribute overlay, placements, region, then
 * the frame and notice. levelRect places the level from the session's view, and the layers share
 * that rectangle so they line up at any zoom.
 */
#include "window/drawing/canvas-drawing.hpp"

#include <algorithm>

#include "window/drawing/draw-primitives.hpp"
#include "window/drawing/placement-drawing.hpp"
#include "window/drawing/region-drawing.hpp"

namespace zam {

void drawCanvas(SDL_Renderer* renderer, const EditorCore& core, const LayerTextures& textures,
                const SpriteTextures& sprites, float outputWidth, float outputHeight) {
    // Clamped at zero, so an output smaller than the sidebar or toolbar gives an empty clip
    // instead of a negative size.
    const SDL_Rect clip{static_cast<int>(sidebarWidth), static_cast<int>(toolbarHeight),
                        static_cast<int>(std::max(outputWidth - sidebarWidth, 0.0f)),
                        static_cast<int>(std::max(outputHeight - toolbarHeight, 0.0f))};
    SDL_SetRenderClipRect(renderer, &clip);

    const CompiledLevel& level = core.document.level;
    const EditorSession& session = core.session;
    const ScreenRect area = levelRect(session.view, level.width, level.height);
    const ScreenRect canvas{sidebarWidth, toolbarHeight, static_cast<float>(clip.w), static_cast<float>(clip.h)};

    const TiledLayer* picture = &textures.visual;
    // A GG level shows the runtime's preview once there is one, and the visual layer until then.
    if (isGgLevel(core) && textures.ggPreview.present()) picture = &textures.ggPreview;
    if (session.showVisual) drawTiledLayer(renderer, *picture, area, canvas);
    if (session.showAttributes) drawTiledLayer(renderer, textures.overlay, area, canvas);
    drawPlacements(renderer, core, sprites, canvas);
    drawRegion(renderer, core, textures, sprites, canvas);

    outlineRect(renderer, area.x, area.y, area.width, area.height, {110, 120, 140});
    // Independent of showVisual, so the notice also appears while the picture is hidden.
    if (textures.ggPreview.present() && session.ggPreviewStale) {
        drawText(renderer, area.x + 8, area.y + 8, "GG PREVIEW STALE - REGENERATE", {255, 210, 80});
    }
    // Null lifts the clip; otherwise the toolbar drawn next would be cut off.
    SDL_SetRenderClipRect(renderer, nullptr);
}

}  // namespace zam
