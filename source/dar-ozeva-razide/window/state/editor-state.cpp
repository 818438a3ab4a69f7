#include "window/state/editor-state.hpp"

#include <future>
#include <optional>
#include <stdexcept>
#include <utility>

#include "editing/document-operations.hpp"
#include "gg/gg-themes.hpp"
#include "interface/editor-title.hpp"
#include "system/resource-root.hpp"
#include "window/state/sdl-failure.hpp"
#include "window/state/window-icon.hpp"

namespace zam {

namespace {

constexpr int windowWidth = 1280;
constexpr int windowHeight = 800;
constexpr int minimumWindowHeight = 600;

void createWindow(EditorState& state) {
    if (!SDL_Init(SDL_INIT_VIDEO)) throw sdlFailure();
    const std::string title(editorWindowTitle);
    // Hidden until the first frame is drawn. Made for OpenGL from the start, the window need not be made
    // anew by the renderer that takes it; where there is no OpenGL, a plain one takes any renderer.
    const SDL_WindowFlags flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
    state.window = SDL_CreateWindow(title.c_str(), windowWidth, windowHeight, flags | SDL_WINDOW_OPENGL);
    if (!state.window) state.window = SDL_CreateWindow(title.c_str(), windowWidth, windowHeight, flags);
    if (!state.window) throw sdlFailure();
    applyWindowIcon(state.window);
    SDL_SetWindowMinimumSize(state.window, windowWidth, minimumWindowHeight);
    state.renderer = SDL_CreateRenderer(state.window, nullptr);
    if (!state.renderer) throw sdlFailure();
    SDL_SetRenderVSync(state.renderer, 1);
    state.tileSize = rendererTileSize(state.renderer, state.tileSize);
}

void uploadPendingOverlay(const TiledLayer& layer, AttributeOverlay& overlay, const CompiledLevel& level, int opacity) {
    const std::vector<OverlayRect> pending = takePendingUpload(overlay);
    if (pending.empty()) return;
    try {
        uploadOverlayTiles(layer, level, opacity, pending);
    } catch (...) {
        for (const OverlayRect& part : pending) markOverlayCells(overlay, part);
        throw;
    }
}

}  // namespace

void openEditor(EditorState& state, const std::filesystem::path& projectPath) {
    // The project is built and its picture decoded on a second core while the window and the renderer
    // come up and, once the project is built, the overlay is uploaded. The window stays hidden until its
    // first frame can be drawn, so a project that does not open never shows one. `core` outlives the
    // worker: `decoded` waits for it.
    EditorCore core;
    std::promise<void> loadedPromise;
    std::future<void> loaded = loadedPromise.get_future();
    std::future<std::optional<DecodedPicture>> decoded =
        std::async(std::launch::async, [&]() -> std::optional<DecodedPicture> {
            try {
                core = openEditorCore(projectPath);
            } catch (...) {
                loadedPromise.set_exception(std::current_exception());
                return std::nullopt;
            }
            loadedPromise.set_value();
            if (!hasVisualPicture(core.document)) return std::nullopt;
            return decodeVisualPicture(core.document.level.visualJpeg);
        });
    try {
        createWindow(state);
        const std::filesystem::path resourceRoot = findResourceRoot();
        loaded.get();
        state.textures.overlay =
            createOverlayLayer(state.renderer, core.overlay.width, core.overlay.height, state.tileSize);
        uploadPendingOverlay(state.textures.overlay, core.overlay, core.document.level, core.session.overlayOpacity);
        if (const std::optional<DecodedPicture> picture = decoded.get()) {
            state.textures.visual = createPictureLayer(state.renderer, *picture, state.tileSize, SDL_SCALEMODE_LINEAR);
        }
        state.core = std::move(core);
        scanThemes(state.core, resourceRoot);
        state.sprites = loadSprites(state.renderer, resourceRoot);
        fitViewToWindow(state);
        bringWindowUpToDate(state);
        SDL_ShowWindow(state.window);
    } catch (...) {
        shutdownEditor(state);
        // A project that does not open is the error to tell, whatever else failed beside it.
        if (loaded.valid()) loaded.get();
        throw;
    }
}

void shutdownEditor(EditorState& state) {
    destroySpriteTextures(state.sprites);
    destroyTiledLayer(state.textures.ggPreview);
    destroyTiledLayer(state.textures.floating);
    destroyTiledLayer(state.textures.overlay);
    destroyTiledLayer(state.textures.visual);
    if (state.renderer) SDL_DestroyRenderer(state.renderer);
    state.renderer = nullptr;
    if (state.window) SDL_DestroyWindow(state.window);
    state.window = nullptr;
    SDL_Quit();
}

void showTitle(EditorState& state) {
    if (state.shownTitle == state.core.title) return;
    if (state.window) SDL_SetWindowTitle(state.window, state.core.title.c_str());
    state.shownTitle = state.core.title;
}

void uploadOverlay(EditorState& state) {
    uploadPendingOverlay(state.textures.overlay, state.core.overlay, state.core.document.level,
                         state.core.session.overlayOpacity);
}

void updateFloatingPicture(EditorState& state) {
    LayerTextures& textures = state.textures;
    auto& floating = state.core.session.region.floating;
    const int opacity = state.core.session.overlayOpacity;
    if (floating && textures.floating.present() && textures.floatingShape == floating->shape &&
        textures.floatingOpacity == opacity)
        return;
    destroyTiledLayer(textures.floating);
    textures.floatingShape = 0;
    if (!floating || !state.renderer) return;
    RegionBlock& block = floating->block;
    textures.floating = createOverlayLayer(state.renderer, block.width, block.height, state.tileSize);
    // The overlay's texels are made from a level's cells: the block lends its cells for the upload.
    CompiledLevel lent;
    lent.width = static_cast<std::uint16_t>(block.width);
    lent.height = static_cast<std::uint16_t>(block.height);
    lent.attributes = std::move(block.cells);
    try {
        uploadOverlayTiles(textures.floating, lent, opacity, {OverlayRect{0, 0, block.width, block.height}});
    } catch (...) {
        block.cells = std::move(lent.attributes);
        throw;
    }
    block.cells = std::move(lent.attributes);
    textures.floatingShape = floating->shape;
    textures.floatingOpacity = opacity;
}

void syncTextInput(EditorState& state) {
    if (!state.window) return;
    const bool wanted = state.core.session.textEntry.kind != TextEntryKind::None;
    if (wanted == SDL_TextInputActive(state.window)) return;
    if (wanted) {
        SDL_StartTextInput(state.window);
    } else {
        SDL_StopTextInput(state.window);
    }
}

void bringWindowUpToDate(EditorState& state) {
    uploadOverlay(state);
    updateFloatingPicture(state);
    showTitle(state);
    syncTextInput(state);
}

float outputHeight(const EditorState& state) {
    int width = 0;
    int height = 0;
    if (!state.renderer || !SDL_GetRenderOutputSize(state.renderer, &width, &height)) return 0.0f;
    return static_cast<float>(height);
}

void fitViewToWindow(EditorState& state) {
    int width = 0;
    int height = 0;
    if (!state.window || !SDL_GetWindowSize(state.window, &width, &height) || width <= 0 || height <= 0) {
        width = windowWidth;
        height = windowHeight;
    }
    const CompiledLevel& level = state.core.document.level;
    fitView(state.core.session.view, width, height, level.width, level.height);
}

}  // namespace zam
