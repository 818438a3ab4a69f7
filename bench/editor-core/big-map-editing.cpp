// The editor's own painting and history on an 8192 x 8192 map, as a press, an undo and a redo run
// them (overlay refresh, modified flag and title included), and the undo point that drops a step of
// the whole map, beside one plain copy of the map's cells, and the memory 64 strokes of a 9-cell
// brush add to what the document and its overlay hold after opening. A frame at 60 Hz lasts 16.7 ms.
#include <benchmark/benchmark.h>

#include "big-document.hpp"
#include "editing/document-operations.hpp"
#include "editing/terrain-fill.hpp"
#include "editing/terrain-painting.hpp"

namespace zam {
namespace {

constexpr std::uint16_t side = 8192;
constexpr float output = bench::paintOutput;

EditorCore bigCore() { return bench::paintableDocument(side); }

using bench::screenX;
using bench::screenY;

// One stroke of 40 dabs along a diagonal somewhere on the map, as one undo step.
void stroke(EditorCore& core, int n) {
    core.session.selectedAttribute = static_cast<std::uint8_t>(1 + n % 33);
    bench::paintStroke(core, 100 + (n * 397) % 7900, 100 + (n * 211) % 7900, 40, 2);
}

void BM_CopyOfTheCells(benchmark::State& state) { bench::copyOfTheCells(state, side); }
BENCHMARK(BM_CopyOfTheCells)->Unit(benchmark::kMillisecond);

// From the press to the stamped cells, with the history already full.
void BM_PressToStamped(benchmark::State& state) {
    EditorCore core = bigCore();
    for (int n = 0; n < static_cast<int>(maxUndoSteps); ++n) stroke(core, n);
    int n = 0;
    for (auto _ : state) {
        core.session.selectedAttribute = static_cast<std::uint8_t>(1 + n % 33);
        beginPaintStroke(core, screenX(300 + (n * 97) % 7600), screenY(300 + (n * 89) % 7600), output);
        state.PauseTiming();
        endPaintStroke(core);
        ++n;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PressToStamped)->Unit(benchmark::kMillisecond);

// Argument 0: undo of a stroke; 1: its redo. The opposite move runs untimed between them.
void BM_UndoOrRedoOfAStroke(benchmark::State& state) {
    EditorCore core = bigCore();
    for (int n = 0; n < static_cast<int>(maxUndoSteps); ++n) stroke(core, n);
    const bool timedRedo = state.range(0) == 1;
    if (timedRedo) undo(core);
    for (auto _ : state) {
        benchmark::DoNotOptimize(timedRedo ? redo(core) : undo(core));
        state.PauseTiming();
        timedRedo ? undo(core) : redo(core);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoOrRedoOfAStroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The undo point that drops a step holding a whole map's cells (a replace of an attribute that every
// tile of a map painted cell by cell holds, then pushed to the history's end by 63 strokes): the step's
// memory is freed and handed back to the system.
void BM_UndoPointDroppingAWholeMapStep(benchmark::State& state) {
    EditorCore core = bigCore();
    AttributeMap& cells = core.document.level.attributes;
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<char>((i * 7 + i / side) % paletteSize);
    startHistory(core.document);
    for (auto _ : state) {
        state.PauseTiming();
        const auto held = static_cast<std::uint8_t>(cells[std::size_t{5} * side + 5]);
        core.session.selectedAttribute = static_cast<std::uint8_t>((held + 1) % paletteSize);
        replaceAttributeAt(core, screenX(5), screenY(5), output);
        for (int n = 1; n < static_cast<int>(maxUndoSteps); ++n) stroke(core, n);
        state.ResumeTiming();
        recordUndoPoint(core);
    }
}
BENCHMARK(BM_UndoPointDroppingAWholeMapStep)->Unit(benchmark::kMillisecond)->Iterations(5);

// What 64 strokes add to the bytes the core holds after opening (the cells: the overlay keeps no
// texels), in percent.
void BM_MemoryOf64Strokes(benchmark::State& state) {
    double percent = 0;
    for (auto _ : state) {
        EditorCore core = bigCore();
        const std::size_t opened = core.document.level.attributes.capacity();
        const std::size_t before = heldBytes(core.document.undo);
        core.session.brushSize = 9;
        for (int n = 0; n < static_cast<int>(maxUndoSteps); ++n) stroke(core, n);
        percent = 100.0 * static_cast<double>(heldBytes(core.document.undo) - before) / static_cast<double>(opened);
        benchmark::DoNotOptimize(percent);
    }
    state.counters["growthPercent"] = percent;
}
BENCHMARK(BM_MemoryOf64Strokes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zam
