// From G to the frame that shows the fill, against an opacity step (which refills the whole overlay),
// on an 8192 x 8192 map that is one region: the core's edit, the overlay upload of what it marked and
// the canvas drawn with SDL's software renderer. `opacitySteps` is the fill's mean time divided by the
// opacity step's, both measured in this run.
#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>

#include "document/document.hpp"
#include "editing/document-operations.hpp"
#include "editing/terrain-fill.hpp"
#include "editing/terrain-painting.hpp"
#include "window/state/editor-state.hpp"
#include "window/state/tiled-layer.hpp"

namespace zam {
namespace {

constexpr int side = 8192;
constexpr float output = 100000.0f;

struct Canvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    TiledLayer overlay;
    EditorCore core;

    Canvas() {
        surface = SDL_CreateSurface(1280, 800, SDL_PIXELFORMAT_RGBA32);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!renderer) throw std::runtime_error(SDL_GetError());
        overlay = createOverlayLayer(renderer, side, side, preferredTileSize);
        CompiledLevel& level = core.document.level;
        level.config.mode = LevelMode::Gg;
        level.width = side;
        level.height = side;
        level.attributes.assign(std::size_t{side} * side, '\x02');
        core.document.project.projectPath = "/levels/big.videvodo.json";
        startHistory(core.document);
        markWholeOverlay(core.overlay, level);
        core.session.view = ViewTransform{1.0f, 0.0f, 0.0f};
        frame();
    }

    ~Canvas() {
        destroyTiledLayer(overlay);
        SDL_DestroyRenderer(renderer);
        SDL_DestroySurface(surface);
    }

    // What the window does after an event: upload what changed, then draw the canvas.
    void frame() {
        const auto pending = takePendingUpload(core.overlay);
        if (!pending.empty()) uploadOverlayTiles(overlay, core.document.level, core.session.overlayOpacity, pending);
        const ScreenRect canvas{310.0f, 52.0f, 970.0f, 720.0f};
        drawTiledLayer(renderer, overlay, canvas, canvas);
        SDL_RenderPresent(renderer);
    }
};

using Clock = std::chrono::steady_clock;

template <typename Step>
double meanSeconds(benchmark::State& state, Canvas& canvas, Step&& step) {
    double total = 0;
    std::int64_t runs = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        step();
        canvas.frame();
        total += std::chrono::duration<double>(Clock::now() - start).count();
        ++runs;
        state.PauseTiming();
        // Undone untimed, so the history holds one fill at a time.
        undo(canvas.core);
        canvas.core.document.undo.redoSteps.clear();
        takePendingUpload(canvas.core.overlay);
        state.ResumeTiming();
    }
    return total / static_cast<double>(runs);
}

void BM_FillAndOpacityStepToTheFrame(benchmark::State& state) {
    Canvas canvas;
    canvas.core.session.selectedAttribute = 9;
    int d = 1;
    const auto opacityStart = Clock::now();
    constexpr int opacityRuns = 8;
    for (int i = 0; i < opacityRuns; ++i) {
        stepOpacity(canvas.core, d);
        d = -d;
        canvas.frame();
    }
    const double opacity = std::chrono::duration<double>(Clock::now() - opacityStart).count() / opacityRuns;
    const double fill =
        meanSeconds(state, canvas, [&] { fillRegionAt(canvas.core, 310.5f + 4000, 52.5f + 4000, output); });
    state.counters["opacityStepMs"] = opacity * 1000.0;
    state.counters["opacitySteps"] = fill / opacity;
}
BENCHMARK(BM_FillAndOpacityStepToTheFrame)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace
}  // namespace zam
