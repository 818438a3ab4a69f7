// G and Ctrl+G on an 8192 x 8192 map, as the editor runs them (undo capture, overlay marking, modified
// flag and title included), beside one plain copy of the map's cells measured in the same run. Each
// timed operation also reports `copies`: its mean time divided by the best time of that copy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>

#include "big-document.hpp"
#include "editing/document-operations.hpp"
#include "editing/terrain-fill.hpp"

namespace zam {
namespace {

constexpr std::uint16_t side = 8192;
constexpr float output = bench::paintOutput;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The best of a few plain copies of the map's cells into memory already touched.
double bestCopySeconds() {
    const Bytes cells(std::size_t{side} * side, 7);
    Bytes target(cells.size(), 0);
    double best = 1e9;
    for (int i = 0; i < 10; ++i) {
        const auto start = Clock::now();
        std::memcpy(target.data(), cells.data(), cells.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
        best = std::min(best, secondsSince(start));
    }
    return best;
}

// The map as one region: every cell holds the same index, just opened, its overlay uploaded.
EditorCore oneRegion() {
    EditorCore core = bench::paintableDocument(side);
    std::fill(core.document.level.attributes.begin(), core.document.level.attributes.end(), '\x02');
    startHistory(core.document);
    takePendingUpload(core.overlay);
    core.session.selectedAttribute = 9;
    return core;
}

// The times of one operation, as a multiple of the best plain copy of the cells.
struct InCopies {
    double copy = bestCopySeconds();
    double total = 0;
    std::int64_t runs = 0;

    template <typename Timed>
    void time(Timed&& timed) {
        const auto start = Clock::now();
        timed();
        total += secondsSince(start);
        ++runs;
    }

    void report(benchmark::State& state) const { state.counters["copies"] = total / static_cast<double>(runs) / copy; }
};

void BM_CopyOfTheCells(benchmark::State& state) { bench::copyOfTheCells(state, side); }
BENCHMARK(BM_CopyOfTheCells)->Unit(benchmark::kMillisecond);

// G on a freshly opened map that is one region: the fill keeps every tile for the undo step and for
// the saved state.
void BM_FillOfTheWholeMap(benchmark::State& state) {
    const EditorCore opened = oneRegion();
    std::optional<EditorCore> core;
    InCopies copies;
    for (auto _ : state) {
        state.PauseTiming();
        core.reset();
        core.emplace(opened);
        state.ResumeTiming();
        copies.time([&] { fillRegionAt(*core, bench::screenX(4000), bench::screenY(4000), output); });
    }
    copies.report(state);
}
BENCHMARK(BM_FillOfTheWholeMap)->Unit(benchmark::kMillisecond);

// Argument 0: the undo of that fill; 1: its redo. The opposite move runs untimed between them.
void BM_UndoOrRedoOfTheFill(benchmark::State& state) {
    EditorCore core = oneRegion();
    fillRegionAt(core, bench::screenX(4000), bench::screenY(4000), output);
    const bool timedRedo = state.range(0) == 1;
    if (timedRedo) undo(core);
    InCopies copies;
    for (auto _ : state) {
        copies.time([&] { timedRedo ? redo(core) : undo(core); });
        state.PauseTiming();
        timedRedo ? undo(core) : redo(core);
        takePendingUpload(core.overlay);
        state.ResumeTiming();
    }
    copies.report(state);
}
BENCHMARK(BM_UndoOrRedoOfTheFill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Ctrl+G on the varied map of blocks of 64 x 64 cells: one index of the 34 in the palette, across the map.
void BM_ReplaceAcrossTheMap(benchmark::State& state) {
    const EditorCore opened = bench::paintableDocument(side);
    std::optional<EditorCore> core;
    InCopies copies;
    for (auto _ : state) {
        state.PauseTiming();
        core.reset();
        core.emplace(opened);
        core->session.selectedAttribute = 1;
        state.ResumeTiming();
        copies.time([&] { replaceAttributeAt(*core, bench::screenX(100), bench::screenY(100), output); });
    }
    copies.report(state);
}
BENCHMARK(BM_ReplaceAcrossTheMap)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zam
