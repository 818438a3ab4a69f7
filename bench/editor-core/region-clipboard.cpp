// Regions on an 8192 x 8192 map, as the editor runs them: the whole map copied to clipboard bytes, those
// bytes pasted back (decoded, floated and stamped, undo capture and overlay marking included) and the
// paste's undo; and a 4096 x 4096 block flipped and turned. Beside one plain copy of the cells measured in
// the same run; each timed operation reports `copies`: its mean time over the best time of that copy
// (of the map's cells, or of the block's for the flips and turns).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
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

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The best of a few plain copies of `cells` cells into memory already touched.
double bestCopySeconds(std::size_t cells) {
    const Bytes from(cells, 7);
    Bytes target(cells, 0);
    double best = 1e9;
    for (int i = 0; i < 10; ++i) {
        const auto start = Clock::now();
        std::memcpy(target.data(), from.data(), from.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
        best = std::min(best, secondsSince(start));
    }
    return best;
}

struct InCopies {
    double copy;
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
    InCopies copies{bestCopySeconds(mapCells)};
    for (auto _ : state) {
        copies.time([&] { benchmark::DoNotOptimize(copySelection(core)); });
    }
    copies.report(state);
}
BENCHMARK(BM_CopyOfTheWholeMap)->Unit(benchmark::kMillisecond);

// The bytes of the whole map decoded, floated at the top-left cell and stamped there, each run on a
// document as it was opened; the block of the previous run is dropped before.
void BM_PasteOfTheWholeMap(benchmark::State& state) {
    EditorCore core = selectedMap();
    const Bytes bytes = *copySelection(core);
    InCopies copies{bestCopySeconds(mapCells)};
    for (auto _ : state) {
        copies.time([&] {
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
    InCopies copies{bestCopySeconds(mapCells)};
    for (auto _ : state) {
        copies.time([&] { undo(core); });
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
    InCopies copies{bestCopySeconds(block.cells.size())};
    for (auto _ : state) {
        copies.time([&] { turnBlock(block, turn, scratch); });
    }
    copies.report(state);
}
BENCHMARK(BM_TurnOfABlock)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zam
