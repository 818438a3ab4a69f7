// What a floating 4096 x 4096 block costs a frame while it is carried across a fitted 8192 x 8192 level:
// frames after a pointer motion with the block (moved, the window brought up to date, everything drawn)
// against frames after the same motion without it, drawn in turns so that both meet the same state of the
// machine. The block's picture is made once, when it starts to float; `framesWithout` is the processor
// time of the frames with the block over that of the frames without. With a video driver (under Xvfb,
// say) the renderer is the window's own; without one, SDL's software renderer into a surface. Each
// frame ends with one pixel read back, so the renderer has finished it.
#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>

#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "canvas/view-transform.hpp"
#include "document/document.hpp"
#include "editing/region-editing.hpp"
#include "window/drawing/interface-drawing.hpp"
#include "window/state/editor-state.hpp"
#include "window/state/tiled-layer.hpp"

namespace zam {
namespace {

constexpr int mapSide = 8192;
constexpr int blockSide = 4096;
constexpr int outputWidth = 1280;
constexpr int outputHeight = 800;

double processorSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

struct Editor {
    EditorState state;
    SDL_Surface* surface = nullptr;

    Editor() {
        SDL_Renderer*& renderer = state.renderer;
        if (SDL_Init(SDL_INIT_VIDEO) && SDL_CreateWindowAndRenderer("floating frame", outputWidth, outputHeight,
                                                                    SDL_WINDOW_HIDDEN, &state.window, &renderer)) {
            SDL_SetRenderVSync(renderer, 0);
        } else {
            surface = SDL_CreateSurface(outputWidth, outputHeight, SDL_PIXELFORMAT_RGBA32);
            renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        }
        if (!renderer) throw std::runtime_error(SDL_GetError());
        state.tileSize = rendererTileSize(renderer, preferredTileSize);

        EditorCore& core = state.core;
        CompiledLevel& level = core.document.level;
        level.config.mode = LevelMode::Gg;
        level.width = mapSide;
        level.height = mapSide;
        level.attributes.resize(std::size_t{mapSide} * mapSide);
        for (std::size_t i = 0; i < level.attributes.size(); ++i)
            level.attributes[i] = static_cast<char>((i / mapSide / 64 + i % mapSide / 64) % 34);
        core.document.project.projectPath = "/levels/big.videvodo.json";
        startHistory(core.document);
        markWholeOverlay(core.overlay, level);
        fitView(core.session.view, outputWidth, outputHeight, mapSide, mapSide);
        state.textures.overlay = createOverlayLayer(renderer, mapSide, mapSide, state.tileSize);
        bringWindowUpToDate(state);
    }

    ~Editor() {
        destroyTiledLayer(state.textures.overlay);
        destroyTiledLayer(state.textures.floating);
        SDL_DestroyRenderer(state.renderer);
        if (state.window) SDL_DestroyWindow(state.window);
        if (surface) SDL_DestroySurface(surface);
        SDL_Quit();
    }

    void finish() {
        const SDL_Rect one{outputWidth / 2, outputHeight / 2, 1, 1};
        SDL_Surface* pixel = SDL_RenderReadPixels(state.renderer, &one);
        if (pixel) SDL_DestroySurface(pixel);
    }
};

// The pointer's path: across the canvas and back, a few cells a frame.
ScreenPoint pointerAt(const ViewTransform& view, std::int64_t frame) {
    const auto step = static_cast<int>(frame % 400);
    const int column = 1000 + 16 * (step < 200 ? step : 400 - step);
    return mapToScreen(view, column, 2000 + column / 2);
}

void BM_FrameCarryingAFloatingBlock(benchmark::State& state) {
    Editor editor;
    EditorCore& core = editor.state.core;
    core.session.region.selection = OverlayRect{0, 0, blockSide, blockSide};
    const Bytes bytes = *copySelection(core);
    const ScreenPoint start = pointerAt(core.session.view, 0);
    floatClipboardBlock(core, bytes, start.x, start.y);
    bringWindowUpToDate(editor.state);  // the block's picture, made once

    std::optional<FloatingBlock> aside;
    double with = 0;
    double without = 0;
    std::int64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        const ScreenPoint pointer = pointerAt(core.session.view, frame);
        double begin = processorSeconds();
        moveRegionPointer(core, pointer.x, pointer.y);
        bringWindowUpToDate(editor.state);
        drawFrame(editor.state);
        editor.finish();
        with += processorSeconds() - begin;

        // The same frame with nothing floating. The block is only set aside, so the window is brought up
        // to date without it: its picture is kept, as nothing asks for it to be made again.
        std::swap(core.session.region.floating, aside);
        begin = processorSeconds();
        moveRegionPointer(core, pointer.x, pointer.y);
        uploadOverlay(editor.state);
        showTitle(editor.state);
        drawFrame(editor.state);
        editor.finish();
        without += processorSeconds() - begin;
        std::swap(core.session.region.floating, aside);
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["withMs"] = 1000 * with / frames;
    state.counters["withoutMs"] = 1000 * without / frames;
    state.counters["framesWithout"] = with / without;
    state.SetLabel(std::string(SDL_GetRendererName(editor.state.renderer)));
}
BENCHMARK(BM_FrameCarryingAFloatingBlock)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
}  // namespace zam
