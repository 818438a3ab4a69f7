/*
 * Small wrappers over SDL's renderer that set the draw colour before each shape or text. The
 * colour stays set on the renderer afterwards, so a caller drawing directly must set its own.
 */
#include "window/drawing/draw-primitives.hpp"

namespace zam {

void setDrawColour(SDL_Renderer* renderer, Colour colour) {
    // Alpha affects fills and lines only when the renderer's blend mode uses it.
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
}

void fillRect(SDL_Renderer* renderer, float x, float y, float width, float height, Colour colour) {
    setDrawColour(renderer, colour);
    const SDL_FRect rect{x, y, width, height};
    SDL_RenderFillRect(renderer, &rect);
}

void outlineRect(SDL_Renderer* renderer, float x, float y, float width, float height, Colour colour) {
    setDrawColour(renderer, colour);
    const SDL_FRect rect{x, y, width, height};
    SDL_RenderRect(renderer, &rect);
}

void drawText(SDL_Renderer* renderer, float x, float y, const std::string& text, Colour colour) {
    setDrawColour(renderer, colour);
    // SDL's built-in font has a fixed width of 8 pixels per character.
    SDL_RenderDebugText(renderer, x, y, text.c_str());
}

}  // namespace zam
