/*
 * Owns the life of the editor's window, renderer and textures, and carries changes in the core
 * over to them. openEditor loads the core, creates the window, then the sprites and layer
 * textures, which need the renderer; shutdownEditor releases them in reverse dependence. Between
 * the two, bringWindowUpToDate compares the core with what the window shows and passes on the
 * differences. SDL failures along the way are mostly raised as exceptions, and openEditor cleans
 * up before passing them on.
 */
#include "editor-state.hpp"

#include <stdexcept>

#include "editor-title.hpp"
#include "gg-themes.hpp"
#include "resource-root.hpp"
#include "sdl-failure.hpp"
#include "stb_image.h"
#include "window-icon.hpp"

namespace zam {

namespace {

constexpr int windowWidth = 1280;
constexpr int windowHeight = 800;
constexpr int minimumWindowHeight = 600;

// Takes the pointer by reference to null it, so a second shutdown finds nothing left to destroy.
void destroyTexture(SDL_Texture*& texture) {
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
}

// Each handle goes into the state as soon as it exists, so that when a later step throws,
// shutdownEditor can release what was already made.
void createWindow(EditorState& state) {
    if (!SDL_Init(SDL_INIT_VIDEO)) throw sdlFailure();
    const std::string title(editorWindowTitle);
    state.window = SDL_CreateWindow(title.c_str(), windowWidth, windowHeight, SDL_WINDOW_RESIZABLE);
    if (!state.window) throw sdlFailure();
    applyWindowIcon(state.window);
    SDL_SetWindowMinimumSize(state.window, windowWidth, minimumWindowHeight);
    state.renderer = SDL_CreateRenderer(state.window, nullptr);
    if (!state.renderer) throw sdlFailure();
    SDL_SetRenderVSync(state.renderer, 1);
}

}  // namespace

SDL_Texture* createPictureTexture(SDL_Renderer* renderer, const Bytes& jpeg) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 asks for four channels whatever the JPEG holds, which is why the row pitch below
    // is 4 * width.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(jpeg.data()),
                                            static_cast<int>(jpeg.size()), &width, &height, &channels, 4);
    if (!pixels) throw std::runtime_error("Could not decode visual JPEG");
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture || !SDL_UpdateTexture(texture, nullptr, pixels, 4 * width)) {
        // The failure is built before the cleanup, since further SDL calls could replace the error
        // text it reads. The pixels are freed on this path as well as on the normal one.
        const std::runtime_error failure = sdlFailure();
        if (texture) SDL_DestroyTexture(texture);
        stbi_image_free(pixels);
        throw failure;
    }
    stbi_image_free(pixels);
    return texture;
}

void createLayerTextures(EditorState& state) {
    const EditorDocument& document = state.core.document;
    // Other levels get no picture here and leave textures.visual as it was.
    if (document.project.config.mode == LevelMode::Normal && !document.project.visualPath.empty()) {
        state.textures.visual = createPictureTexture(state.renderer, document.level.visualJpeg);
    }
    // One texel per map cell; streaming access suits a texture that is updated in parts as cells
    // change.
    state.textures.overlay = SDL_CreateTexture(state.renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                               document.level.width, document.level.height);
    if (!state.textures.overlay) throw sdlFailure();
    SDL_SetTextureBlendMode(state.textures.overlay, SDL_BLENDMODE_BLEND);
    // The pixels must be filled before uploadOverlay, which sends only what is pending.
    fillOverlay(state.core.overlay, document.level, state.core.session.overlayOpacity);
    uploadOverlay(state);
    fitViewToWindow(state);
}

void openEditor(EditorState& state, const std::filesystem::path& projectPath) {
    // Loaded outside the try block: if the project cannot be read, no window has been opened and
    // there is nothing to shut down.
    state.core = loadEditorCore(projectPath);
    try {
        createWindow(state);
        const std::filesystem::path resourceRoot = findResourceRoot();
        scanThemes(state.core, resourceRoot);
        state.sprites = loadSprites(state.renderer, resourceRoot);
        createLayerTextures(state);
        bringWindowUpToDate(state);
    } catch (...) {
        shutdownEditor(state);
        throw;
    }
}

// Textures go before the renderer, because destroying a renderer also frees its textures and their
// pointers would dangle. The null tests let this run after a partly finished openEditor.
void shutdownEditor(EditorState& state) {
    destroySpriteTextures(state.sprites);
    destroyTexture(state.textures.ggPreview);
    destroyTexture(state.textures.overlay);
    destroyTexture(state.textures.visual);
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
    AttributeOverlay& overlay = state.core.overlay;
    // Taking the rectangle removes it from the overlay, so it has to be put back if the upload
    // fails.
    const auto pending = takePendingUpload(overlay);
    if (!pending || pending->empty()) return;
    const SDL_Rect rect{pending->x, pending->y, pending->width, pending->height};
    if (!SDL_UpdateTexture(state.textures.overlay, &rect, overlayPixelsAt(overlay, rect.x, rect.y),
                           overlayPitch(overlay))) {
        // Merged with anything still pending, so the next upload covers both areas.
        overlay.pendingUpload = overlay.pendingUpload ? unite(*overlay.pendingUpload, *pending) : *pending;
        throw sdlFailure();
    }
}

void syncTextInput(EditorState& state) {
    if (!state.window) return;
    const bool wanted = state.core.session.textEntry.kind != TextEntryKind::None;
    // SDL is called only on a change, which makes this cheap enough to run after each event.
    if (wanted == SDL_TextInputActive(state.window)) return;
    if (wanted) {
        SDL_StartTextInput(state.window);
    } else {
        SDL_StopTextInput(state.window);
    }
}

void bringWindowUpToDate(EditorState& state) {
    uploadOverlay(state);
    showTitle(state);
    syncTextInput(state);
}

float outputHeight(const EditorState& state) {
    int width = 0;
    int height = 0;
    // Without a renderer or a known size the height is 0, not an error.
    if (!state.renderer || !SDL_GetRenderOutputSize(state.renderer, &width, &height)) return 0.0f;
    return static_cast<float>(height);
}

void fitViewToWindow(EditorState& state) {
    int width = 0;
    int height = 0;
    // An unknown or empty size falls back to the initial 1280 by 800, so the view is never fitted
    // to a zero area.
    if (!state.window || !SDL_GetWindowSize(state.window, &width, &height) || width <= 0 || height <= 0) {
        width = windowWidth;
        height = windowHeight;
    }
    const CompiledLevel& level = state.core.document.level;
    fitView(state.core.session.view, width, height, level.width, level.height);
}

}  // namespace zam
