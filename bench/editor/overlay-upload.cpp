// What one brush stamp costs to show: uploading only the stamp's changed rectangle of the attribute
// overlay against uploading the whole overlay texture, with SDL's software renderer.
#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "canvas/attribute-overlay.hpp"
#include "editing/terrain-painting.hpp"
#include "window/state/editor-state.hpp"

namespace zam {
namespace {

// A renderer drawing into a surface and the overlay's tiles for a level's size.
struct UploadTarget {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    TiledLayer layer;
    CompiledLevel level;
    AttributeOverlay overlay;

    UploadTarget(int width, int height) {
        surface = SDL_CreateSurface(1280, 800, SDL_PIXELFORMAT_RGBA32);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!renderer) throw std::runtime_error(SDL_GetError());
        layer = createOverlayLayer(renderer, width, height, preferredTileSize);
        level.width = static_cast<std::uint16_t>(width);
        level.height = static_cast<std::uint16_t>(height);
        level.attributes.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), '\x01');
        markWholeOverlay(overlay, level);
        takePendingUpload(overlay);
    }

    ~UploadTarget() {
        destroyTiledLayer(layer);
        SDL_DestroyRenderer(renderer);
        SDL_DestroySurface(surface);
    }

    void upload(const std::vector<OverlayRect>& parts) { uploadOverlayTiles(layer, level, 144, parts); }
    void upload(const OverlayRect& rect) { upload(std::vector<OverlayRect>{rect}); }
};

// Arguments: map width, map height, brush size.
void mapSizes(benchmark::internal::Benchmark* bench) {
    for (int brush : {9, 63}) {
        bench->Args({640, 480, brush});
        bench->Args({1920, 1080, brush});
        bench->Args({4096, 4096, brush});
    }
}

// The stamp's cells are painted and marked, then only they are uploaded.
void BM_StampUploadChangedRect(benchmark::State& state) {
    UploadTarget target(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const int brush = static_cast<int>(state.range(2));
    int step = 0;
    for (auto _ : state) {
        const MapCell centre{(step * 37) % target.level.width, (step * 23) % target.level.height};
        const std::uint8_t index = static_cast<std::uint8_t>(1 + step % 30);
        const OverlayRect changed = stampBrush(target.level, centre, brush, index);
        markOverlayCells(target.overlay, changed);
        target.upload(takePendingUpload(target.overlay));
        ++step;
    }
    state.counters["bytes/stamp"] = static_cast<double>(brush * brush * 4);
}

// The stamp's cells are painted, then the whole overlay is uploaded.
void BM_StampUploadWholeOverlay(benchmark::State& state) {
    UploadTarget target(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const int brush = static_cast<int>(state.range(2));
    const OverlayRect whole{0, 0, target.level.width, target.level.height};
    int step = 0;
    for (auto _ : state) {
        const MapCell centre{(step * 37) % target.level.width, (step * 23) % target.level.height};
        stampBrush(target.level, centre, brush, static_cast<std::uint8_t>(1 + step % 30));
        markWholeOverlay(target.overlay, target.level);
        takePendingUpload(target.overlay);
        target.upload(whole);
        ++step;
    }
    state.counters["bytes/stamp"] = static_cast<double>(whole.width) * whole.height * 4;
}

// The uploads alone (their texels made as they go), without painting.
void BM_UploadRectOnly(benchmark::State& state) {
    UploadTarget target(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const int brush = static_cast<int>(state.range(2));
    const OverlayRect rect{0, 0, brush, brush};
    for (auto _ : state) target.upload(rect);
}

void BM_UploadWholeOnly(benchmark::State& state) {
    UploadTarget target(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const OverlayRect whole{0, 0, target.level.width, target.level.height};
    for (auto _ : state) target.upload(whole);
}

BENCHMARK(BM_StampUploadChangedRect)->Apply(mapSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StampUploadWholeOverlay)->Apply(mapSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UploadRectOnly)->Apply(mapSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UploadWholeOnly)
    ->Args({640, 480, 0})
    ->Args({1920, 1080, 0})
    ->Args({4096, 4096, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zam
