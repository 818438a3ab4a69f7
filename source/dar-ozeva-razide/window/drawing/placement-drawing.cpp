/*
 * Draws the placements of a level or of a movable block, and the object palette's previews, with
 * SDL. The two list functions turn each placement's map position into a screen point and hand it
 * to one shared routine, which picks the sprite, skips what lies outside the canvas and then
 * layers sprite, marker and selection decoration. The previews use the same sprite drawing but
 * take their place and size from the palette box. The editor core and the textures are only read;
 * the calls change nothing but the renderer.
 */
#include "window/drawing/placement-drawing.hpp"

#include "objects/object-palette.hpp"
#include "objects/placement-geometry.hpp"
#include "placement-figures.hpp"
#include "placement-slots.hpp"
#include "window/drawing/draw-primitives.hpp"

namespace zam {

namespace {

constexpr Colour unselectedMarker{markerColour.red, markerColour.green, markerColour.blue};
constexpr Colour selectedMarker{selectedMarkerColour.red, selectedMarkerColour.green, selectedMarkerColour.blue};
constexpr Colour selectionOutlineColour{255, 255, 255};
constexpr Colour anchorColour{70, 225, 240};
constexpr Colour objectPreviewColour{220, 80, 190};
// The anchor's measures are in screen units and are not multiplied by the zoom, so its line is 80
// long at every zoom.
constexpr float anchorHalfLength = 40.0f;
constexpr float anchorCrossHalf = 5.0f;
constexpr float anchorTextOffset = 8.0f;
constexpr float objectPreviewSize = 8.0f;
// Offsets from the box's corner: with the size of 8 the square covers 17 to 25 across and 16 to 24
// down.
constexpr float objectPreviewLeft = 17.0f;
constexpr float objectPreviewTop = 16.0f;

// The key's parts index the arrays without a range check, so each must lie within its dimension.
const SpriteTexture& turretSprite(const SpriteTextures& sprites, const TurretSpriteKey& key) {
    return sprites.turrets[static_cast<std::size_t>(key.style)][static_cast<std::size_t>(key.team)]
                          [static_cast<std::size_t>(key.frame)];
}

void drawSprite(SDL_Renderer* renderer, const SpriteTexture& sprite, const ScreenRect& where, int quarterTurns) {
    // A sprite may exist without a texture. Nothing is drawn for it then, but drawPlacement still
    // draws the marker.
    if (!sprite.texture) return;
    const SDL_FRect target{where.x, where.y, where.width, where.height};
    if (quarterTurns == 0) {
        SDL_RenderTexture(renderer, sprite.texture, nullptr, &target);
    } else {
        // With no centre given, SDL turns the picture clockwise about the middle of the target, so
        // the target is the rectangle before turning. Three quarter turns give 270 degrees.
        SDL_RenderTextureRotated(renderer, sprite.texture, nullptr, &target, 90.0 * quarterTurns, nullptr,
                                 SDL_FLIP_NONE);
    }
}

// The anchor runs along the gate's facing: across for right and left, down otherwise.
void drawGateAnchor(SDL_Renderer* renderer, const Placement& gate, ScreenPoint p) {
    setDrawColour(renderer, anchorColour);
    const int facing = gate.values[gateSlot::facing];
    if (facing == 0 || facing == 2) {
        SDL_RenderLine(renderer, p.x - anchorHalfLength, p.y, p.x + anchorHalfLength, p.y);
    } else {
        SDL_RenderLine(renderer, p.x, p.y - anchorHalfLength, p.x, p.y + anchorHalfLength);
    }
    // One arm of this small cross lies on the long line; the other crosses it and shows where the
    // placement's point is. At x 100 a horizontal anchor runs from 60 to 140 and the cross from 95
    // to 105.
    SDL_RenderLine(renderer, p.x - anchorCrossHalf, p.y, p.x + anchorCrossHalf, p.y);
    SDL_RenderLine(renderer, p.x, p.y - anchorCrossHalf, p.x, p.y + anchorCrossHalf);
    drawText(renderer, p.x + anchorTextOffset, p.y + anchorTextOffset, "GATE ANCHOR", anchorColour);
}

// The selected placement when it is of the given kind.
const Placement* selectedOfKind(const EditorCore& core, bool (*ofKind)(const Placement&)) {
    const auto& placements = core.document.level.placements;
    const auto selected = core.session.objects.selectedPlacement;
    // The order of these tests matters: the index is compared with the list's size before it is
    // used, so an index past the end counts as no selection.
    if (!selected || *selected >= placements.size() || !ofKind(placements[*selected])) return nullptr;
    // Points into the level's own list, so it holds only until that list changes.
    return &placements[*selected];
}

}  // namespace

namespace {

void drawPlacement(SDL_Renderer* renderer, const Placement& placement, ScreenPoint point, float zoom,
                   const SpriteTextures& sprites, const ScreenRect& canvas, bool isSelected) {
    const PlacedSprite<SpriteTexture> placed = placementSprite(placement, sprites.turrets, sprites.gates);
    const SpriteTexture* sprite = placed.sprite;
    // The renderer would clip them anyway, but only after preparing each draw (and a turned copy of
    // each turned gate); a zoomed-in view of a big level leaves most placements outside.
    const float spriteWidth = sprite ? sprite->width : 0.0f;
    const float spriteHeight = sprite ? sprite->height : 0.0f;
    // A selected placement is drawn without this test: its gate anchor and label can reach the
    // canvas from outside, and the bounds are computed from the sprite's size alone.
    if (!isSelected && !overlaps(placementBounds(point, zoom, spriteWidth, spriteHeight), canvas)) return;
    if (sprite) drawSprite(renderer, *sprite, spriteRect(point, zoom, spriteWidth, spriteHeight), placed.quarterTurns);
    const ScreenRect marker = markerRect(point, zoom);
    // Drawn after the sprite, so that the marker stays visible on top of it.
    fillRect(renderer, marker.x, marker.y, marker.width, marker.height, isSelected ? selectedMarker : unselectedMarker);
    if (!isSelected) return;
    outlineRect(renderer, marker.x, marker.y, marker.width, marker.height, selectionOutlineColour);
    if (isGate(placement)) drawGateAnchor(renderer, placement, point);
}

}  // namespace

void drawPlacements(SDL_Renderer* renderer, const EditorCore& core, const SpriteTextures& sprites,
                    const ScreenRect& canvas) {
    const auto& placements = core.document.level.placements;
    const ViewTransform& view = core.session.view;
    const auto selected = core.session.objects.selectedPlacement;
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const Placement& placement = placements[i];
        // An empty selection equals no index, so nothing is then drawn as selected.
        drawPlacement(renderer, placement, mapToScreen(view, placement.x, placement.y), view.zoom, sprites, canvas,
                      selected == i);
    }
}

void drawPlacementsAt(SDL_Renderer* renderer, const std::vector<Placement>& placements, MapCell offset,
                      const ViewTransform& view, const SpriteTextures& sprites, const ScreenRect& canvas) {
    for (const Placement& placement : placements) {
        // Block placements count from the block's top-left cell: one at x 3 in a block at column
        // 10 appears at map x 13.
        const ScreenPoint point = mapToScreen(view, placement.x + offset.column, placement.y + offset.row);
        drawPlacement(renderer, placement, point, view.zoom, sprites, canvas, false);
    }
}

void drawToolPreview(SDL_Renderer* renderer, const EditorCore& core, const SpriteTextures& sprites, std::size_t tool,
                     const ScreenRect& box) {
    const PlacementKind kind = objectToolKind(tool);
    if (kind == PlacementKind::Turret) {
        const Placement* turret = selectedOfKind(core, isTurret);
        // Without a selected turret, a default key chooses the sprite.
        const SpriteTexture& sprite = turretSprite(sprites, turret ? turretSpriteKey(*turret) : TurretSpriteKey{});
        drawSprite(renderer, sprite, previewRect(box, sprite.width, sprite.height, false), 0);
    } else if (kind == PlacementKind::Gate) {
        const Placement* gate = selectedOfKind(core, isGate);
        const SpriteTexture& sprite = sprites.gates[gate ? static_cast<std::size_t>(gateGraphicIndex(*gate)) : 0];
        const int turns = gate ? gateQuarterTurns(*gate) : 0;
        // One or three quarter turns lay the sprite on its side, and previewRect is told so
        // because the drawn width and height are then exchanged.
        drawSprite(renderer, sprite, previewRect(box, sprite.width, sprite.height, turns % 2 == 1), turns);
    } else {
        fillRect(renderer, box.x + objectPreviewLeft, box.y + objectPreviewTop, objectPreviewSize, objectPreviewSize,
                 objectPreviewColour);
    }
}

}  // namespace zam
