#pragma once

#include <SDL3/SDL.h>

#include <cstdint>
#include <string>

#include "editor-core.hpp"
#include "editor-state.hpp"

namespace zam {

struct Colour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
};

void setDrawColour(SDL_Renderer* renderer, Colour colour);
void fillRect(SDL_Renderer* renderer, float x, float y, float width, float height, Colour colour);
void outlineRect(SDL_Renderer* renderer, float x, float y, float width, float height, Colour colour);
void drawText(SDL_Renderer* renderer, float x, float y, const std::string& text, Colour colour);

// The status bar's text: brush size, the mode's hint and the view keys.
std::string statusBarText(const EditorCore& core);

// Draws the whole window for the current state, without presenting it: sidebar, canvas, toolbar,
// status bar and the text entry overlay.
void drawInterface(SDL_Renderer* renderer, const EditorCore& core, const LayerTextures& textures);

// Draws and presents one frame.
void drawFrame(EditorState& state);

}  // namespace zam
