// What tiles cost a frame: a fitted 8192 x 8192 level's visual picture and overlay drawn from tiles
// against each drawn from one texture, as the canvas did before tiles. With a video driver (under
// Xvfb, say) the renderer is the window's own; without one, SDL's software renderer into a surface.
// Each frame ends with one pixel read back, so the renderer has finished it.
#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "canvas/view-transform.hpp"
#include "window/state/tiled-layer.hpp"

namespace zam {
namespace {

constexpr int mapSide = 8192;
constexpr int outputWidth = 1280;
constexpr int outputHeight = 800;

struct Canvas {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    CompiledLevel level;
    TiledLayer visualTiles;
    TiledLayer overlayTiles;
    SDL_Texture* visual = nullptr;
    SDL_Texture* overlay = nullptr;

    // Tiles of at most `preferredSide` a side, as the renderer allows.
    explicit Canvas(int preferredSide) {
        if (SDL_Init(SDL_INIT_VIDEO) && SDL_CreateWindowAndRenderer("tiled frame", outputWidth, outputHeight,
                                                                    SDL_WINDOW_HIDDEN, &window, &renderer)) {
            SDL_SetRenderVSync(renderer, 0);
        } else {
            surface = SDL_CreateSurface(outputWidth, outputHeight, SDL_PIXELFORMAT_RGBA32);
            renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        }
        if (!renderer) throw std::runtime_error(SDL_GetError());
        const SDL_Rect clip{static_cast<int>(sidebarWidth), static_cast<int>(toolbarHeight),
                            outputWidth - static_cast<int>(sidebarWidth),
                            outputHeight - static_cast<int>(toolbarHeight)};
        SDL_SetRenderClipRect(renderer, &clip);

        level.width = mapSide;
        level.height = mapSide;
        level.attributes.resize(std::size_t{mapSide} * mapSide);
        for (std::size_t i = 0; i < level.attributes.size(); ++i)
            level.attributes[i] = static_cast<char>(i / 4099 % 34);
        DecodedPicture picture{mapSide, mapSide, {}};
        picture.pixels.reset(static_cast<unsigned char*>(std::malloc(std::size_t{mapSide} * mapSide * 4)));
        for (std::size_t i = 0; i < std::size_t{mapSide} * mapSide * 4; ++i)
            picture.pixels.get()[i] = static_cast<unsigned char>(i * 7);

        const int side = rendererTileSize(renderer, preferredSide);
        visualTiles = createPictureLayer(renderer, picture, side, SDL_SCALEMODE_LINEAR);
        overlayTiles = createOverlayLayer(renderer, mapSide, mapSide, side);
        uploadOverlayTiles(overlayTiles, level, 144, {{0, 0, mapSide, mapSide}});

        visual = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, mapSide, mapSide);
        overlay = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, mapSide, mapSide);
        if (!visual || !overlay) throw std::runtime_error(SDL_GetError());
        SDL_UpdateTexture(visual, nullptr, picture.pixels.get(), mapSide * 4);
        SDL_SetTextureBlendMode(overlay, SDL_BLENDMODE_BLEND);
        forEachOverlayBand(level, 144, {0, 0, mapSide, mapSide},
                           [&](const OverlayRect& band, const std::uint8_t* texels, int pitch) {
                               const SDL_Rect area{band.x, band.y, band.width, band.height};
                               SDL_UpdateTexture(overlay, &area, texels, pitch);
                           });
    }

    ~Canvas() {
        SDL_DestroyTexture(visual);
        SDL_DestroyTexture(overlay);
        destroyTiledLayer(visualTiles);
        destroyTiledLayer(overlayTiles);
        SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (surface) SDL_DestroySurface(surface);
        SDL_Quit();
    }

    // The fitted view of the editor's 1280 x 800 window, and its canvas.
    ScreenRect area() const {
        ViewTransform view;
        fitView(view, outputWidth, outputHeight, mapSide, mapSide);
        return levelRect(view, mapSide, mapSide);
    }

    void finish() {
        const SDL_Rect one{outputWidth / 2, outputHeight / 2, 1, 1};
        SDL_Surface* pixel = SDL_RenderReadPixels(renderer, &one);
        if (pixel) SDL_DestroySurface(pixel);
        if (window) SDL_RenderPresent(renderer);
    }
};

const ScreenRect canvasRect{sidebarWidth, toolbarHeight, outputWidth - sidebarWidth, outputHeight - toolbarHeight};

using Clock = std::chrono::steady_clock;

// Frames drawn in turns, one texture then tiles, so that both meet the same state of the machine;
// `oneTextureFrames` is the tiled frames' time over the one-texture frames'.
void BM_FittedFrameTilesAgainstOneTexture(benchmark::State& state) {
    Canvas canvas(state.range(0) == 0 ? preferredTileSize : static_cast<int>(state.range(0)));
    const ScreenRect area = canvas.area();
    const SDL_FRect target{area.x, area.y, area.width, area.height};
    const auto timed = [](auto&& draw) {
        const auto start = Clock::now();
        draw();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    double oneTexture = 0;
    double tiled = 0;
    for (auto _ : state) {
        oneTexture += timed([&] {
            SDL_RenderClear(canvas.renderer);
            SDL_RenderTexture(canvas.renderer, canvas.visual, nullptr, &target);
            SDL_RenderTexture(canvas.renderer, canvas.overlay, nullptr, &target);
            canvas.finish();
        });
        tiled += timed([&] {
            SDL_RenderClear(canvas.renderer);
            drawTiledLayer(canvas.renderer, canvas.visualTiles, area, canvasRect);
            drawTiledLayer(canvas.renderer, canvas.overlayTiles, area, canvasRect);
            canvas.finish();
        });
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["oneTextureMs"] = 1000 * oneTexture / frames;
    state.counters["tiledMs"] = 1000 * tiled / frames;
    state.counters["oneTextureFrames"] = tiled / oneTexture;
    state.SetLabel(std::string(SDL_GetRendererName(canvas.renderer)) + ", " +
                   std::to_string(canvas.visualTiles.tiles.size()) + " tiles a layer");
}

// Argument 0: the editor's tile side; otherwise that side, to show what each further tile costs.
BENCHMARK(BM_FittedFrameTilesAgainstOneTexture)
    ->Arg(0)
    ->Arg(4096)
    ->Arg(2048)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);

}  // namespace
}  // namespace zam
