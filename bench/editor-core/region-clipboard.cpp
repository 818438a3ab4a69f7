// Regions on an 8192 x 8192 map, as the editor runs them: the whole map copied to clipboard bytes, those
// bytes pasted back (decoded, floated and stamped, undo capture and overlay marking included) and the
// paste's undo; and a 4096 x 4096 block flipped and turned. Beside one plain copy of the cells measured in
// the same run; each timed operation reports `copies`: its processor time over that of a plain copy of
// as many cells (the map's, or the block's for the flips and turns) made beside each of its runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <optional>

#include "big-document.hpp"
#include "editing/document-operations.hpp"
#include "editing/region-editing.hpp"
#include "objects/region-transform.hpp"

namespace zam {
namespace {

constexpr std::uint16_t side = 8192;
constexpr int blockSide = 4096;
constexpr float output = bench::paintOutput;

// Processor time: on a machine shared with other work, what the operation itself costs.
double processorSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// An operation's time as a multiple of one plain copy of `cells` cells into memory already touched,
// the copy made beside every run of the operation (its timing paused), so both meet the same state of
// the machine.
struct InCopies {
    Bytes from;
    Bytes target;
    double operation = 0;
    double copy = 0;

    explicit InCopies(std::size_t cells) : from(cells, 7), target(cells, 0) {}

    template <typename Timed>
    void time(benchmark::State& state, Timed&& timed) {
        double start = processorSeconds();
        timed();
        operation += processorSeconds() - start;
        state.PauseTiming();
        start = processorSeconds();
        std::memcpy(target.data(), from.data(), from.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
        copy += processorSeconds() - start;
        state.ResumeTiming();
    }

    void report(benchmark::State& state) const { state.counters["copies"] = operation / copy; }
};

constexpr std::size_t mapCells = std::size_t{side} * side;

EditorCore selectedMap() {
    EditorCore core = bench::paintableDocument(side);
    takePendingUpload(core.overlay);
    core.session.region.selection = OverlayRect{0, 0, side, side};
    return core;
}

void BM_CopyOfTheCells(benchmark::State& state) { bench::copyOfTheCells(state, side); }
BENCHMARK(BM_CopyOfTheCells)->Unit(benchmark::kMillisecond);

void BM_CopyOfTheWholeMap(benchmark::State& state) {
    EditorCore core = selectedMap();
    InCopies copies(mapCells);
    for (auto _ : state) {
        copies.time(state, [&] { benchmark::DoNotOptimize(copySelection(core)); });
    }
    copies.report(state);
}
BENCHMARK(BM_CopyOfTheWholeMap)->Unit(benchmark::kMillisecond);

// The bytes of the whole map decoded, floated at the top-left cell and stamped there, each run on a
// document as it was opened; the block of the previous run is dropped before.
void BM_PasteOfTheWholeMap(benchmark::State& state) {
    EditorCore core = selectedMap();
    const Bytes bytes = *copySelection(core);
    InCopies copies(mapCells);
    for (auto _ : state) {
        copies.time(state, [&] {
            floatClipboardBlock(core, bytes, bench::screenX(0), bench::screenY(0));
            pressRegion(core, bench::screenX(0), bench::screenY(0), output);
        });
        state.PauseTiming();
        dropFloatingBlock(core);
        undo(core);
        takePendingUpload(core.overlay);
        state.ResumeTiming();
    }
    copies.report(state);
}
BENCHMARK(BM_PasteOfTheWholeMap)->Unit(benchmark::kMillisecond);

void BM_UndoOfThePaste(benchmark::State& state) {
    EditorCore core = selectedMap();
    const Bytes bytes = *copySelection(core);
    floatClipboardBlock(core, bytes, bench::screenX(0), bench::screenY(0));
    pressRegion(core, bench::screenX(0), bench::screenY(0), output);
    dropFloatingBlock(core);
    InCopies copies(mapCells);
    for (auto _ : state) {
        copies.time(state, [&] { undo(core); });
        state.PauseTiming();
        redo(core);
        takePendingUpload(core.overlay);
        state.ResumeTiming();
    }
    copies.report(state);
}
BENCHMARK(BM_UndoOfThePaste)->Unit(benchmark::kMillisecond);

// Argument: the RegionTurn. The block is the big document's top-left quarter, turned again and again.
void BM_TurnOfABlock(benchmark::State& state) {
    const EditorCore core = bench::bigDocument(side);
    RegionBlock block = copyBlock(core.document.level, {0, 0, blockSide, blockSide});
    Bytes scratch;
    const auto turn = static_cast<RegionTurn>(state.range(0));
    turnBlock(block, turn, scratch);  // the scratch is touched once, as a block that floats keeps it
    InCopies copies(block.cells.size());
    for (auto _ : state) {
        copies.time(state, [&] { turnBlock(block, turn, scratch); });
    }
    copies.report(state);
}
BENCHMARK(BM_TurnOfABlock)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zam
