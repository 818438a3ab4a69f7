#pragma once

#include <SDL3/SDL.h>

#include <cstddef>
#include <vector>

#include "document/editor-core.hpp"
#include "window/state/sprite-textures.hpp"

namespace zam {

// Every placement in list order: turret and gate sprites, markers, the selection outline and a
// selected gate's anchor, within the canvas clip. Placements that cannot reach the canvas are skipped.
void drawPlacements(SDL_Renderer* renderer, const EditorCore& core, const SpriteTextures& sprites,
                    const ScreenRect& canvas);

// Placements of a block whose top-left cell is at `offset`, as drawPlacements draws unselected ones.
void drawPlacementsAt(SDL_Renderer* renderer, const std::vector<Placement>& placements, MapCell offset,
                      const ViewTransform& view, const SpriteTextures& sprites, const ScreenRect& canvas);

// The preview of an object palette row in its box: the turret or gate sprite (as the selected turret
// or gate shows it), a small square for the other rows. A missing sprite leaves the box empty.
void drawToolPreview(SDL_Renderer* renderer, const EditorCore& core, const SpriteTextures& sprites, std::size_t tool,
                     const ScreenRect& box);

}  // namespace zam
