// Costs of the editor's per-edit work on a 4096 x 4096 map, side by side: a brush stamp with its
// overlay refresh against a whole overlay refresh, and the undo history's operations against one
// plain copy of the map's cells. The last benchmark reports the memory a session with a full undo
// history holds.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "big-document.hpp"
#include "editing/document-operations.hpp"
#include "editing/terrain-painting.hpp"

namespace zam {
namespace {

constexpr std::uint16_t side = 4096;
constexpr float output = bench::paintOutput;

EditorCore bigCore() { return bench::paintableDocument(side); }

using bench::screenX;
using bench::screenY;

// One stroke of a few stamps somewhere in the middle of the map, as one undo step.
void stroke(EditorCore& core, int n) {
    core.session.selectedAttribute = static_cast<std::uint8_t>(1 + n % 33);
    bench::paintStroke(core, 100 + (n * 37) % 3800, 100 + (n * 53) % 3800, 8, 3);
}

void BM_CopyOfTheCells(benchmark::State& state) { bench::copyOfTheCells(state, side); }
BENCHMARK(BM_CopyOfTheCells)->Unit(benchmark::kMillisecond);

// Every texel of the overlay made band by band, as the first upload and an opacity step make them.
void BM_WholeOverlayTexels(benchmark::State& state) {
    EditorCore core = bigCore();
    const CompiledLevel& level = core.document.level;
    for (auto _ : state) {
        forEachOverlayBand(
            level, core.session.overlayOpacity, {0, 0, level.width, level.height},
            [](const OverlayRect&, const std::uint8_t* texels, int) { benchmark::DoNotOptimize(texels); });
    }
}
BENCHMARK(BM_WholeOverlayTexels)->Unit(benchmark::kMillisecond);

// paintAt: the cells, the modified flag, the stamp marked for the overlay's upload, the title.
void BM_BrushStampWithOverlayRefresh(benchmark::State& state) {
    EditorCore core = bigCore();
    core.session.brushSize = static_cast<int>(state.range(0));
    int n = 0;
    for (auto _ : state) {
        core.session.selectedAttribute = static_cast<std::uint8_t>(1 + n % 33);
        const auto rect = paintAt(core, screenX(200 + (n * 97) % 3600), screenY(200 + (n * 89) % 3600), output);
        benchmark::DoNotOptimize(rect);
        ++n;
    }
}
BENCHMARK(BM_BrushStampWithOverlayRefresh)->Arg(9)->Arg(63)->Unit(benchmark::kMicrosecond);

// With a full history, as in a long session: the oldest step is dropped.
void BM_RecordUndoPoint(benchmark::State& state) {
    EditorCore core = bigCore();
    for (int n = 0; n < static_cast<int>(maxUndoSteps); ++n) stroke(core, n);
    for (auto _ : state) {
        recordUndoPoint(core);
        benchmark::DoNotOptimize(core.document.undo.undoSteps.back().parts.placements.data());
    }
}
BENCHMARK(BM_RecordUndoPoint)->Unit(benchmark::kMillisecond);

// One undo or redo of a stroke: the exchange of its tiles, the overlay refresh of those tiles, the
// comparison with the saved state.
void BM_Undo(benchmark::State& state) {
    EditorCore core = bigCore();
    stroke(core, 1);
    for (auto _ : state) {
        undo(core);
        state.PauseTiming();
        redo(core);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Undo)->Unit(benchmark::kMillisecond);

void BM_Redo(benchmark::State& state) {
    EditorCore core = bigCore();
    stroke(core, 1);
    undo(core);
    for (auto _ : state) {
        redo(core);
        state.PauseTiming();
        undo(core);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Redo)->Unit(benchmark::kMillisecond);

// A stroke on the bottom rows, which a search for changed cells or a whole-map comparison would reach
// last.
void BM_RedoOfAStrokeOnTheBottomRows(benchmark::State& state) {
    EditorCore core = bigCore();
    core.session.selectedAttribute = 0;
    beginPaintStroke(core, screenX(2000), screenY(side - 1), output);
    endPaintStroke(core);
    undo(core);
    for (auto _ : state) {
        redo(core);
        state.PauseTiming();
        undo(core);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RedoOfAStrokeOnTheBottomRows)->Unit(benchmark::kMillisecond);

// The comparison that decides the modified flag after a stroke: only the tiles it touched are read.
void BM_ModifiedComparison(benchmark::State& state) {
    EditorCore core = bigCore();
    stroke(core, 1);
    for (auto _ : state) benchmark::DoNotOptimize(differsFromSaved(core.document));
}
BENCHMARK(BM_ModifiedComparison)->Unit(benchmark::kMillisecond);

// A session with 64 strokes on the undo stack: bytes the document and its history
// hold, and the process's peak resident size so far (this runs last, after the other benchmarks).
void BM_SessionWith64UndoSteps(benchmark::State& state) {
    std::size_t held = 0;
    for (auto _ : state) {
        EditorCore core = bigCore();
        for (int n = 0; n < static_cast<int>(maxUndoSteps) + 6; ++n) stroke(core, n);
        held = core.document.level.attributes.capacity() + heldBytes(core.document.undo);
        benchmark::DoNotOptimize(held);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["heldMiB"] = static_cast<double>(held) / (1024.0 * 1024.0);
    state.counters["peakRssMiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_SessionWith64UndoSteps)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zam
