#pragma once

#include <SDL3/SDL.h>

#include <string>

#include "document/editor-core.hpp"
#include "window/state/editor-state.hpp"
#include "window/state/sprite-textures.hpp"

namespace zam {

// The status bar's text: brush size, the mode's hint and the view keys.
std::string statusBarText(const EditorCore& core);

// Draws the whole window for the current state, without presenting it: sidebar, canvas, toolbar,
// status bar and the text entry overlay.
void drawInterface(SDL_Renderer* renderer, const EditorCore& core, const LayerTextures& textures,
                   const SpriteTextures& sprites);

// Draws and presents one frame.
void drawFrame(EditorState& state);

}  // namespace zam
