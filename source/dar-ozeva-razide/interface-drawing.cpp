/*
 * Paints the whole editor window from the state in EditorCore, which it only reads. drawFrame
 * calls drawInterface, which clears the target, paints sidebar, canvas, toolbar and status bar in
 * that order, lays the text entry box on top while one is open, and then drawFrame presents the
 * result. Later parts cover earlier ones, so the order matters. The small helpers at the end share
 * the renderer's draw colour and set it anew on each call, while blend mode and clip rectangle
 * persist until changed.
 */
#include "interface-drawing.hpp"

#include <algorithm>

#include "canvas-drawing.hpp"
#include "selection-labels.hpp"
#include "sidebar-layout.hpp"
#include "toolbar.hpp"
#include "truncate-text.hpp"

namespace zam {

namespace {

constexpr Colour backgroundColour{16, 18, 24};
constexpr Colour panelColour{21, 24, 31};
constexpr Colour sidebarColour{28, 31, 40};
constexpr Colour selectedTextColour{255, 228, 120};
constexpr Colour unselectedTextColour{205, 211, 222};
constexpr Colour hintColour{170, 180, 198};
constexpr Colour selectedRowColour{58, 63, 78};
constexpr Colour labelColour{225, 232, 240};
constexpr Colour disabledLabelColour{100, 108, 116};

Colour rowTextColour(bool selected) {
    return selected ? selectedTextColour : unselectedTextColour;
}

// Unselected rows paint nothing and let the sidebar colour show through, so this must run before
// the row's own contents.
void drawRowBackground(SDL_Renderer* renderer, float top, float height, bool selected) {
    if (selected) fillRect(renderer, sidebarRowLeft, top, sidebarRowWidth, height, selectedRowColour);
}

void drawTerrainList(SDL_Renderer* renderer, const EditorCore& core, float scroll) {
    for (const AttributeKind& entry : attributePalette()) {
        // The row is placed by the entry's own index, not by its turn in the loop, so the order of
        // the palette does not affect the layout. Scrolling down raises scroll and so moves the
        // rows up.
        const float top = sidebarListTop - scroll + terrainRowPitch * entry.index;
        const bool selected = entry.index == core.session.selectedAttribute;
        drawRowBackground(renderer, top, 22, selected);
        fillRect(renderer, 10, top + 2, 18, 16, {entry.colour.red, entry.colour.green, entry.colour.blue});
        outlineRect(renderer, 10, top + 2, 18, 16, selected ? Colour{255, 220, 40} : Colour{70, 74, 84});
        drawText(renderer, 34, top + 6, std::string(entry.name), rowTextColour(selected));
    }
}

// The tool names and hints; previews and property rows come with object editing.
void drawObjectList(SDL_Renderer* renderer, const EditorCore& core, float scroll) {
    for (std::size_t row = 0; row < objectToolCount; ++row) {
        const float top = sidebarListTop - scroll + objectRowPitch * static_cast<float>(row);
        const bool selected = row == core.session.objectTool;
        drawRowBackground(renderer, top, 50, selected);
        fillRect(renderer, 14, top + 5, 42, 40, backgroundColour);
        outlineRect(renderer, 14, top + 5, 42, 40, {74, 82, 98});
        drawText(renderer, 64, top + 20, std::string(objectToolName(row)), rowTextColour(selected));
    }
    // A fixed height, not derived from objectToolCount or objectRowPitch: a change to either means
    // moving this by hand to keep the hints below the rows.
    const float y0 = 602 - scroll;
    drawText(renderer, 10, y0, "CLICK: ADD / SELECT", hintColour);
    drawText(renderer, 10, y0 + 14, "DRAG: MOVE   DEL: DELETE", hintColour);
}

// The row labels; the values come with settings editing.
void drawRuleList(SDL_Renderer* renderer, const EditorCore& core, float scroll) {
    for (int row = 0; row < ruleRowCount; ++row) {
        const float top = sidebarListTop - scroll + ruleRowPitch * static_cast<float>(row);
        const bool selected = row == core.session.ruleRow;
        drawRowBackground(renderer, top, 35, selected);
        drawText(renderer, 12, top + 5, std::string(ruleRowLabel(row)), rowTextColour(selected));
    }
    // Also a fixed height, tied by hand to ruleRowCount and ruleRowPitch.
    drawText(renderer, 10, 714 - scroll, "+/- OR UP/DOWN: CHANGE", hintColour);
}

void drawGgList(SDL_Renderer* renderer, const EditorCore& core, float scroll) {
    drawText(renderer, 12, 66 - scroll, "RUNTIME PROCEDURAL TERRAIN", {145, 205, 220});
    drawText(renderer, 12, 82 - scroll, "CANVAS = CONSTRAINT MAP", hintColour);
    // The number of rows depends on how many sign texts the level has, so the list can grow and
    // shrink while editing.
    const std::size_t rows = ggRowCount(core.document.level.config.gg.signTexts.size());
    for (std::size_t row = 0; row < rows; ++row) {
        const float top = 112 - scroll + ggRowPitch * static_cast<float>(row);
        const bool selected = row == core.session.ggRow;
        drawRowBackground(renderer, top, 42, selected);
        drawText(renderer, 12, top + 6, ggRowLabel(row), rowTextColour(selected));
    }
    // Follows the last row, since the row count varies: with 10 rows it sits 8 pixels below the
    // top of where an eleventh would start.
    drawText(renderer, 10, 112 - scroll + ggRowPitch * static_cast<float>(rows) + 8, "CTRL+N: NEW THEME  P: PREVIEW",
             hintColour);
}

void drawSidebar(SDL_Renderer* renderer, const EditorCore& core, float outputHeight) {
    fillRect(renderer, 0, toolbarHeight, sidebarWidth, outputHeight - toolbarHeight, sidebarColour);
    // The clip keeps scrolled rows and long labels inside the sidebar. The height is held at zero
    // or more because a window shorter than the toolbar would otherwise give a negative one.
    const SDL_Rect clip{0, static_cast<int>(toolbarHeight), static_cast<int>(sidebarWidth),
                        static_cast<int>(std::max(outputHeight - toolbarHeight, 0.0f))};
    SDL_SetRenderClipRect(renderer, &clip);
    const float scroll = core.session.sidebarScroll;
    switch (core.session.editorMode) {
        case EditorMode::Terrain: drawTerrainList(renderer, core, scroll); break;
        case EditorMode::Objects: drawObjectList(renderer, core, scroll); break;
        case EditorMode::Rules: drawRuleList(renderer, core, scroll); break;
        case EditorMode::GG: drawGgList(renderer, core, scroll); break;
    }
    // The clip belongs to the renderer, so without this the canvas, toolbar and status bar drawn
    // next would be cut to the sidebar.
    SDL_SetRenderClipRect(renderer, nullptr);
}

// Active and disabled are shown independently: active changes the fill, disabled the outline and
// label, so a button can show both at once.
void drawButton(SDL_Renderer* renderer, const EditorCore& core, const ToolbarButtonPlace& place) {
    const bool active = buttonActive(core, place.button);
    const bool disabled = buttonDisabled(core, place.button);
    const std::string label(buttonLabel(core, place.button));
    fillRect(renderer, place.x, toolbarButtonTop, place.width, toolbarButtonHeight,
             active ? Colour{54, 93, 112} : Colour{38, 42, 52});
    outlineRect(renderer, place.x, toolbarButtonTop, place.width, toolbarButtonHeight,
                disabled ? Colour{55, 62, 70} : Colour{100, 122, 138});
    // Debug text glyphs are 8 pixels wide. A 4-letter label in a 60 pixel button is 32 wide and
    // gets an inset of 14; 10 letters in an 80 pixel button would get 0 and are given 5, so a
    // label that is too long runs out on the right, not the left.
    const float inset = std::max((place.width - 8.0f * static_cast<float>(label.size())) / 2.0f, 5.0f);
    drawText(renderer, place.x + inset, toolbarButtonTop + 12, label, disabled ? disabledLabelColour : labelColour);
}

void drawToolbar(SDL_Renderer* renderer, const EditorCore& core, float outputWidth) {
    fillRect(renderer, 0, 0, outputWidth, toolbarHeight, panelColour);
    for (const ToolbarButtonPlace& place : toolbarButtons) drawButton(renderer, core, place);
}

void drawStatusBar(SDL_Renderer* renderer, const EditorCore& core, float outputWidth, float outputHeight) {
    // The blend mode outlasts a frame, and drawTextEntry leaves blending switched on, so it is set
    // here explicitly.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    const float top = outputHeight - statusBarHeight;
    fillRect(renderer, 0, top, outputWidth, statusBarHeight, panelColour);
    setDrawColour(renderer, {74, 82, 98});
    SDL_RenderLine(renderer, 0, top, outputWidth, top);
    drawText(renderer, 10, outputHeight - 18, statusBarText(core), {190, 202, 220});
}

const char* textEntryTitle(TextEntryKind kind) {
    switch (kind) {
        case TextEntryKind::Maker: return "EDIT MAKER";
        case TextEntryKind::Email: return "EDIT EMAIL";
        case TextEntryKind::ThemeName: return "NEW GG THEME NAME";
        case TextEntryKind::SignFirstLine: return "EDIT SIGN LINE 1";
        case TextEntryKind::SignSecondLine: return "EDIT SIGN LINE 2";
        // There is no default label, so a compiler that checks enum switches can point out a newly
        // added kind without a title.
        case TextEntryKind::None: break;
    }
    return "";
}

void drawTextEntry(SDL_Renderer* renderer, const EditorCore& core, float outputWidth, float outputHeight) {
    // Needed for the alpha of the next fill: 180 of 255 darkens the picture behind the box by
    // about 70 percent instead of hiding it.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    fillRect(renderer, 0, 0, outputWidth, outputHeight, {0, 0, 0, 180});
    // Half of the 520 by 128 box is taken off the centre: an output of 1280 by 720 puts its corner
    // at 380, 296. The positions below are relative to that corner, and the 488 wide field leaves
    // 16 pixels on both sides.
    const float panelX = outputWidth / 2 - 260;
    const float panelY = outputHeight / 2 - 64;
    fillRect(renderer, panelX, panelY, 520, 128, sidebarColour);
    outlineRect(renderer, panelX, panelY, 520, 128, {100, 180, 205});
    drawText(renderer, panelX + 16, panelY + 16, textEntryTitle(core.session.textEntry), labelColour);
    const float fieldX = panelX + 16;
    const float fieldY = panelY + 42;
    fillRect(renderer, fieldX, fieldY, 488, 30, {12, 14, 19});
    outlineRect(renderer, fieldX, fieldY, 488, 30, {105, 120, 140});
    // 58 glyphs take 464 pixels and the underscore that serves as cursor 8 more; starting 8 pixels
    // in, the text ends at 480, inside the 488 wide field. A larger limit has to be checked
    // against that width.
    drawText(renderer, fieldX + 8, fieldY + 10, truncateText(core.session.textBuffer, 58) + "_", selectedTextColour);
    drawText(renderer, panelX + 16, panelY + 91, "ENTER: ACCEPT    ESC: CANCEL", hintColour);
}

}  // namespace

void setDrawColour(SDL_Renderer* renderer, Colour colour) {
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

// The position is the top left corner of the first glyph. The text goes over as a C string, so it
// ends at the first zero byte.
void drawText(SDL_Renderer* renderer, float x, float y, const std::string& text, Colour colour) {
    setDrawColour(renderer, colour);
    SDL_RenderDebugText(renderer, x, y, text.c_str());
}

std::string statusBarText(const EditorCore& core) {
    // This default serves the Rules and GG modes; the two tests below replace it for the modes
    // that work on the canvas.
    const char* hint = "CLICK A SIDEBAR ROW   +/-: CHANGE";
    if (core.session.editorMode == EditorMode::Terrain) hint = "LEFT: PAINT   RIGHT: PICK";
    if (core.session.editorMode == EditorMode::Objects) hint = "LEFT: ADD / SELECT / DRAG   RIGHT: SELECT";
    return "BRUSH: " + std::to_string(core.session.brushSize) + " PX   |   " + hint +
           "   |   MIDDLE: PAN   WHEEL: ZOOM   F: FIT";
}

void drawInterface(SDL_Renderer* renderer, const EditorCore& core, const LayerTextures& textures) {
    int width = 0;
    int height = 0;
    // Sizes are in output pixels and read anew for each frame, so a resized window needs no layout
    // state of its own.
    SDL_GetRenderOutputSize(renderer, &width, &height);
    const auto outputWidth = static_cast<float>(width);
    const auto outputHeight = static_cast<float>(height);
    setDrawColour(renderer, backgroundColour);
    SDL_RenderClear(renderer);
    drawSidebar(renderer, core, outputHeight);
    drawCanvas(renderer, core, textures, outputWidth, outputHeight);
    drawToolbar(renderer, core, outputWidth);
    drawStatusBar(renderer, core, outputWidth, outputHeight);
    if (core.session.textEntry != TextEntryKind::None) drawTextEntry(renderer, core, outputWidth, outputHeight);
}

void drawFrame(EditorState& state) {
    drawInterface(state.renderer, state.core, state.textures);
    // SDL does not promise to keep the back buffer after presenting, which is why each frame is
    // painted in full from the clear onwards.
    SDL_RenderPresent(state.renderer);
}

}  // namespace zam
