#pragma once

#include <SDL3/SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "document/decoded-picture.hpp"
#include "document/editor-core.hpp"
#include "recovery/recovery-keeper.hpp"
#include "window/state/sprite-textures.hpp"
#include "window/state/tiled-layer.hpp"

namespace zam {

// The picture layers of the canvas, each in tiles; none of them is owned elsewhere.
struct LayerTextures {
    TiledLayer visual;     // the visual JPEG; only for a normal level
    TiledLayer overlay;    // one texel per map cell
    TiledLayer ggPreview;  // the last GG preview picture
    // The floating block's cells as the overlay draws them, made once per shape of the block (and
    // opacity), never per motion.
    TiledLayer floating;
    std::uint64_t floatingShape = 0;
    int floatingOpacity = 0;
};

// The editor for one run: the window-free core next to the SDL handles it is shown with. The handles
// are released by shutdownEditor, in reverse order of creation.
struct EditorState {
    EditorCore core;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    LayerTextures textures;
    // The layers' tile side: set before openEditor to ask for smaller tiles; the renderer's texture limit
    // may make it smaller still.
    int tileSize = preferredTileSize;
    SpriteTextures sprites;
    std::string shownTitle;                    // what the window shows, to set it only when it changes
    std::unique_ptr<RecoveryKeeper> recovery;  // none without a state folder or beside another editor

    EditorState() = default;
    EditorState(const EditorState&) = delete;
    EditorState& operator=(const EditorState&) = delete;
};

// Start-up: loads and builds the project, opens the window (1280 x 800, resizable, at least 1280 x 600)
// and its renderer with vertical sync, loads the sprites from the game's installation, creates the
// picture and overlay textures, fits the view and sets the title "ready". On failure releases what it
// created and raises.
void openEditor(EditorState& state, const std::filesystem::path& projectPath);

// Releases sprites, textures, renderer and window where present and shuts SDL down.
void shutdownEditor(EditorState& state);

// Shows the title that the core last composed, when the window does not show it yet.
void showTitle(EditorState& state);

// Uploads the parts of the overlay changed since the last upload; raises SDL's error text, keeping the
// parts pending for the next try.
void uploadOverlay(EditorState& state);

// Makes the floating block's picture when the block's shape or the opacity changed since it was made,
// and releases it once nothing floats.
void updateFloatingPicture(EditorState& state);

// Keyboard text input is on exactly while a text entry is open.
void syncTextInput(EditorState& state);

// Shows the window what the core changed: uploads the overlay, shows the title and switches text input.
// Runs once after each event; operations themselves only change the core.
void bringWindowUpToDate(EditorState& state);

// The renderer's output height, which places the status band.
float outputHeight(const EditorState& state);

// Fits the view to the window size (1280 x 800 when the window cannot tell).
void fitViewToWindow(EditorState& state);

}  // namespace zam
