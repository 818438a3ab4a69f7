#pragma once

#include <SDL3/SDL.h>

#include "document/editor-core.hpp"
#include "window/state/editor-state.hpp"
#include "window/state/sprite-textures.hpp"

namespace zam {

// The level picture, the attribute overlay, the placements, the level frame and the stale-preview
// notice, clipped to the canvas of an output of the given size.
void drawCanvas(SDL_Renderer* renderer, const EditorCore& core, const LayerTextures& textures,
                const SpriteTextures& sprites, float outputWidth, float outputHeight);

}  // namespace zam
