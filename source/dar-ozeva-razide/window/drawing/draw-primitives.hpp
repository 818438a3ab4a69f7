/*
 * Declares the colour type and the drawing helpers shared by the window's drawing code, with
 * positions and sizes in the renderer's coordinates.
 */
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>
#include <string>

namespace zam {

struct Colour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    // Opaque by default, so a colour given as three values covers what is beneath it.
    std::uint8_t a = 255;
};

void setDrawColour(SDL_Renderer* renderer, Colour colour);
void fillRect(SDL_Renderer* renderer, float x, float y, float width, float height, Colour colour);
void outlineRect(SDL_Renderer* renderer, float x, float y, float width, float height, Colour colour);
void drawText(SDL_Renderer* renderer, float x, float y, const std::string& text, Colour colour);

}  // namespace zam
