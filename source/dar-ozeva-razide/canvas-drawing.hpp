#pragma once

#include <SDL3/SDL.h>

#include "editor-core.hpp"
#include "editor-state.hpp"

namespace zam {

// The level picture, the attribute overlay, the level frame and the stale-preview notice, clipped to
// the canvas of an output of the given size.
void drawCanvas(SDL_Renderer* renderer, const EditorCore& core, const LayerTextures& textures, float outputWidth,
                float outputHeight);

}  // namespace zam
