/*
 * Draws one whole frame from the editor core, changing nothing in it. drawFrame calls
 * drawInterface and presents the result; drawInterface clears the output and paints the panels,
 * canvas and overlays in a fixed order, later parts covering earlier ones. The sidebar, toolbar
 * and status texts come from the interface code as rows, buttons and strings, and the functions
 * here only place and colour them.
 */
#include "window/drawing/interface-drawing.hpp"

#include <algorithm>

#include "attribute-palette.hpp"
#include "canvas-colours.hpp"
#include "editing/text-entry.hpp"
#include "interface/key-reference.hpp"
#include "interface/sidebar-rows.hpp"
#include "interface/toolbar.hpp"
#include "interface/truncate-text.hpp"
#include "window/drawing/canvas-drawing.hpp"
#include "window/drawing/draw-primitives.hpp"
#include "window/drawing/placement-drawing.hpp"

namespace zam {

namespace {

constexpr Colour backgroundColour{canvasBackground.red, canvasBackground.green, canvasBackground.blue};
constexpr Colour panelColour{21, 24, 31};
constexpr Colour sidebarColour{28, 31, 40};
constexpr Colour selectedTextColour{255, 228, 120};
constexpr Colour unselectedTextColour{205, 211, 222};
constexpr Colour hintColour{170, 180, 198};
constexpr Colour selectedRowColour{58, 63, 78};
constexpr Colour labelColour{225, 232, 240};
constexpr Colour disabledLabelColour{100, 108, 116};

Colour rowTextColour(bool selected) { return selected ? selectedTextColour : unselectedTextColour; }

Colour lineColour(LineStyle style) {
    switch (style) {
        case LineStyle::Heading: return {145, 205, 220};
        case LineStyle::Emphasis: return selectedTextColour;
        // Leaves the switch for the shared return below, which also covers a value outside the
        // enumeration.
        case LineStyle::Hint: break;
    }
    return hintColour;
}

// A row's contents by its kind; the row's rectangle places them, and the settings lists differ only in
// their offsets.
void drawRowContents(SDL_Renderer* renderer, const EditorCore& core, const SpriteTextures& sprites,
                     const SidebarRow& row) {
    // Vertical positions count from the row's top, while horizontal ones are fixed, since the
    // sidebar starts at x 0.
    const float top = row.rect.y;
    const Colour text = rowTextColour(row.selected);
    switch (row.kind) {
        case RowKind::Attribute: {
            // row.index must be a valid position in the attribute palette; it is not checked here.
            const Rgb& colour = attributePalette()[row.index].colour;
            fillRect(renderer, 10, top + 2, 18, 16, {colour.red, colour.green, colour.blue});
            outlineRect(renderer, 10, top + 2, 18, 16, row.selected ? Colour{255, 220, 40} : Colour{70, 74, 84});
            drawText(renderer, 34, top + 6, row.label, text);
            return;
        }
        case RowKind::ObjectTool: {
            const ScreenRect box{14, top + 5, 42, 40};
            fillRect(renderer, box.x, box.y, box.width, box.height, backgroundColour);
            outlineRect(renderer, box.x, box.y, box.width, box.height, {74, 82, 98});
            // The preview goes on top of the box just filled, so the box has to be drawn first.
            drawToolPreview(renderer, core, sprites, row.index, box);
            drawText(renderer, 64, top + 20, row.label, text);
            return;
        }
        case RowKind::Property: drawText(renderer, 14, top, row.label, text); return;
        // Settings share the code after the switch; the other kinds have returned by then.
        case RowKind::Setting: break;
    }
    // GG rows put the label 6 and the value 23 pixels below the top, the other modes 5 and 18.
    const bool gg = core.session.editorMode == EditorMode::GG;
    drawText(renderer, 12, top + (gg ? 6 : 5), row.label, text);
    // At 8 pixels a character, 34 characters starting at x 12 end at x 284.
    if (!row.value.empty()) drawText(renderer, 12, top + (gg ? 23 : 18), truncateText(row.value, 34), text);
}

void drawSidebarList(SDL_Renderer* renderer, const EditorCore& core, const SpriteTextures& sprites,
                     const SidebarList& list) {
    for (const SidebarRow& row : list.rows) {
        // The band is the highlight's height, and zero means the row has none. It is filled before
        // the contents, which it would otherwise cover.
        if (row.selected && row.band > 0)
            fillRect(renderer, row.rect.x, row.rect.y, row.rect.width, row.band, selectedRowColour);
        drawRowContents(renderer, core, sprites, row);
    }
    for (const SidebarLine& line : list.lines) drawText(renderer, line.x, line.y, line.text, lineColour(line.style));
}

void drawSidebar(SDL_Renderer* renderer, const EditorCore& core, const SpriteTextures& sprites, float outputHeight) {
    fillRect(renderer, 0, toolbarHeight, sidebarWidth, outputHeight - toolbarHeight, sidebarColour);
    // Keeps a long list from running up into the toolbar; the height is clamped so a very low
    // window gives no negative clip.
    const SDL_Rect clip{0, static_cast<int>(toolbarHeight), static_cast<int>(sidebarWidth),
                        static_cast<int>(std::max(outputHeight - toolbarHeight, 0.0f))};
    SDL_SetRenderClipRect(renderer, &clip);
    drawSidebarList(renderer, core, sprites, sidebarList(core));
    SDL_SetRenderClipRect(renderer, nullptr);
}

void drawButton(SDL_Renderer* renderer, const EditorCore& core, const ToolbarButtonPlace& place) {
    // Active sets the fill while disabled sets the outline and label, so a button can show both
    // states at once.
    const bool active = buttonActive(core, place.button);
    const bool disabled = buttonDisabled(core, place.button);
    const std::string label(buttonLabel(core, place.button));
    fillRect(renderer, place.x, toolbarButtonTop, place.width, toolbarButtonHeight,
             active ? Colour{54, 93, 112} : Colour{38, 42, 52});
    outlineRect(renderer, place.x, toolbarButtonTop, place.width, toolbarButtonHeight,
                disabled ? Colour{55, 62, 70} : Colour{100, 122, 138});
    // Centres the label at 8 pixels per character, but at least 5 pixels in. Four letters in a
    // 60-pixel button give (60 - 32) / 2 = 14; ten letters in an 80-pixel one give 0, raised to 5,
    // so the text then runs off to the right.
    const float inset = std::max((place.width - 8.0f * static_cast<float>(label.size())) / 2.0f, 5.0f);
    drawText(renderer, place.x + inset, toolbarButtonTop + 12, label, disabled ? disabledLabelColour : labelColour);
}

void drawToolbar(SDL_Renderer* renderer, const EditorCore& core, float outputWidth) {
    fillRect(renderer, 0, 0, outputWidth, toolbarHeight, panelColour);
    for (const ToolbarButtonPlace& place : toolbarButtons) drawButton(renderer, core, place);
}

void drawStatusBar(SDL_Renderer* renderer, const EditorCore& core, float outputWidth, float outputHeight) {
    // Sets the mode explicitly, because an overlay of the previous frame may have left blending
    // on.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    const float top = outputHeight - statusBarHeight;
    fillRect(renderer, 0, top, outputWidth, statusBarHeight, panelColour);
    setDrawColour(renderer, {74, 82, 98});
    // Drawn directly through SDL, so it relies on the colour set on the line before.
    SDL_RenderLine(renderer, 0, top, outputWidth, top);
    drawText(renderer, 10, outputHeight - 18, statusBarText(core), {190, 202, 220});
}

void drawTextEntry(SDL_Renderer* renderer, const EditorCore& core, float outputWidth, float outputHeight) {
    // Blending must be on for the dark layer below, whose alpha of 180 lets the interface show
    // through dimmed.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    fillRect(renderer, 0, 0, outputWidth, outputHeight, {0, 0, 0, 180});
    // Half the panel's 520 by 128 size is taken off the centre: a 1280 by 720 output puts it at
    // 380, 296.
    const float panelX = outputWidth / 2 - 260;
    const float panelY = outputHeight / 2 - 64;
    fillRect(renderer, panelX, panelY, 520, 128, sidebarColour);
    outlineRect(renderer, panelX, panelY, 520, 128, {100, 180, 205});
    drawText(renderer, panelX + 16, panelY + 16, std::string(textEntryTitle(core.session.textEntry.kind)), labelColour);
    const float fieldX = panelX + 16;
    const float fieldY = panelY + 42;
    fillRect(renderer, fieldX, fieldY, 488, 30, {12, 14, 19});
    outlineRect(renderer, fieldX, fieldY, 488, 30, {105, 120, 140});
    // The underscore stands as the cursor. With 58 characters it makes 59, or 472 pixels, which
    // from the inset of 8 ends at 480 inside the 488-pixel field.
    drawText(renderer, fieldX + 8, fieldY + 10, truncateText(core.session.textEntry.buffer, 58) + "_",
             selectedTextColour);
    drawText(renderer, panelX + 16, panelY + 91, "ENTER: ACCEPT    ESC: CANCEL", hintColour);
}

// The key reference over the canvas.
void drawKeyReference(SDL_Renderer* renderer, const EditorCore& core, float outputWidth, float outputHeight) {
    const std::vector<std::string> lines = keyReference(core.session.editorMode, isGgLevel(core));
    constexpr float lineHeight = 14;
    const float width = std::min(outputWidth - sidebarWidth - 20, 820.0f);
    // The extra 24 pixels are the padding of 12 above and below the lines.
    const float height = static_cast<float>(lines.size()) * lineHeight + 24;
    const float left = sidebarWidth + 10;
    // Centred vertically, but never less than 10 pixels below the toolbar. Twenty lines are 304
    // pixels high, so in a 720-pixel output the centred top is 208.
    const float top = std::max(toolbarHeight + 10, (outputHeight - height) / 2);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    fillRect(renderer, left, top, width, height, {12, 14, 19, 235});
    outlineRect(renderer, left, top, width, height, {100, 180, 205});
    float y = top + 12;
    for (const std::string& line : lines) {
        // The heading is recognised by its text, so a later line with the same text would be
        // highlighted too.
        drawText(renderer, left + 12, y, line, line == lines.front() ? selectedTextColour : labelColour);
        y += lineHeight;
    }
}

}  // namespace

// Builds the line anew from the session on each call, so the brush size and mouse hint follow the
// current state.
std::string statusBarText(const EditorCore& core) {
    return "BRUSH: " + std::to_string(core.session.brushSize) + " PX   |   " + mouseHint(core.session) +
           "   |   MIDDLE: PAN   WHEEL: ZOOM   F: FIT   F1: KEYS";
}

void drawInterface(SDL_Renderer* renderer, const EditorCore& core, const LayerTextures& textures,
                   const SpriteTextures& sprites) {
    int width = 0;
    int height = 0;
    // Asked for every frame, so a resized window is laid out correctly at the next draw.
    SDL_GetRenderOutputSize(renderer, &width, &height);
    const auto outputWidth = static_cast<float>(width);
    const auto outputHeight = static_cast<float>(height);
    setDrawColour(renderer, backgroundColour);
    SDL_RenderClear(renderer);
    drawSidebar(renderer, core, sprites, outputHeight);
    // The clips of the sidebar and canvas reach down to the bottom edge of the output, so the
    // status bar has to be drawn after both.
    drawCanvas(renderer, core, textures, sprites, outputWidth, outputHeight);
    drawToolbar(renderer, core, outputWidth);
    drawStatusBar(renderer, core, outputWidth, outputHeight);
    if (core.session.showKeyReference) drawKeyReference(renderer, core, outputWidth, outputHeight);
    // The text entry comes last because it dims everything beneath it, an open key reference
    // included.
    if (core.session.textEntry.kind != TextEntryKind::None) drawTextEntry(renderer, core, outputWidth, outputHeight);
}

void drawFrame(EditorState& state) {
    drawInterface(state.renderer, state.core, state.textures, state.sprites);
    // Until this call the frame exists only in the back buffer. drawInterface leaves presenting to
    // its caller.
    SDL_RenderPresent(state.renderer);
}

}  // namespace zam
