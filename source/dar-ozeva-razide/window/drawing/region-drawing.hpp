#pragma once

#include <SDL3/SDL.h>

#include "document/editor-core.hpp"
#include "window/state/editor-state.hpp"
#include "window/state/sprite-textures.hpp"

namespace zam {

// The selection's outline, and the floating block: its picture at the overlay's opacity, its
// placements' markers and its outline. Each outline is two lines, dark outside light, so it shows on
// every palette colour and on the picture at every zoom.
void drawRegion(SDL_Renderer* renderer, const EditorCore& core, const LayerTextures& textures,
                const SpriteTextures& sprites, const ScreenRect& canvas);

}  // namespace zam
