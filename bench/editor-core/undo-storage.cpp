// The tiled undo storage on an 8192 x 8192 map, beside one plain copy of the map's cells (what a
// history of whole copies pays per step at the least): a stroke's undo point and its captures, an
// undo and redo of a stroke with the comparison with the saved state, and the memory 64 strokes of a
// 9-cell brush leave in the history, as a share of the map's own size.
#include <benchmark/benchmark.h>

#include <cstring>

#include "attribute-palette.hpp"
#include "big-document.hpp"
#include "document/undo-storage.hpp"

namespace zam {
namespace {

constexpr std::uint16_t side = 8192;
constexpr int brush = 9;

struct BigMap {
    AttributeMap cells;
    DocumentParts parts;
    UndoStorage storage;
};

BigMap bigMap() {
    BigMap map;
    map.cells.resize(std::size_t{side} * side);
    for (std::size_t i = 0; i < map.cells.size(); ++i)
        map.cells[i] = static_cast<char>((i / side / 64 + i % side / 64) % paletteSize);
    map.storage = makeUndoStorage(side, side, 64, map.parts);
    return map;
}

// One stroke: an undo point, then 40 dabs along a diagonal line somewhere on the map.
void stroke(BigMap& map, int n) {
    openUndoStep(map.storage, map.parts);
    const int column = 100 + (n * 397) % 7900;
    const int row = 100 + (n * 211) % 7900;
    for (int dab = 0; dab < 40; ++dab) {
        const OverlayRect rect{column + 2 * dab - brush / 2, row + dab - brush / 2, brush, brush};
        captureCells(map.storage, map.cells, rect);
        for (int y = rect.y; y < rect.y + brush; ++y)
            std::memset(map.cells.data() + static_cast<std::size_t>(y) * side + static_cast<std::size_t>(rect.x),
                        1 + n % 33, brush);
    }
}

void BM_CopyOfTheCells(benchmark::State& state) { bench::copyOfTheCells(state, side); }
BENCHMARK(BM_CopyOfTheCells)->Unit(benchmark::kMillisecond);

// With a full history of 64 steps already, as in a long session.
void BM_StrokeWithItsUndoPoint(benchmark::State& state) {
    BigMap map = bigMap();
    int n = 0;
    for (; n < 64; ++n) stroke(map, n);
    for (auto _ : state) stroke(map, n++);
}
BENCHMARK(BM_StrokeWithItsUndoPoint)->Unit(benchmark::kMillisecond);

void BM_UndoAndRedoOfAStrokeWithTheComparison(benchmark::State& state) {
    BigMap map = bigMap();
    for (int n = 0; n < 64; ++n) stroke(map, n);
    std::vector<OverlayRect> changed;
    for (auto _ : state) {
        changed.clear();
        undoStep(map.storage, map.cells, map.parts, changed);
        benchmark::DoNotOptimize(cellsMatchSaved(map.storage, map.cells));
        redoStep(map.storage, map.cells, map.parts, changed);
        benchmark::DoNotOptimize(cellsMatchSaved(map.storage, map.cells));
    }
}
BENCHMARK(BM_UndoAndRedoOfAStrokeWithTheComparison)->Unit(benchmark::kMillisecond);

// heldShareOfMap: what the history holds after 64 strokes, divided by the map's own bytes.
void BM_HistoryOf64Strokes(benchmark::State& state) {
    for (auto _ : state) {
        BigMap map = bigMap();
        for (int n = 0; n < 64; ++n) stroke(map, n);
        state.counters["heldShareOfMap"] =
            static_cast<double>(heldBytes(map.storage)) / static_cast<double>(map.cells.size());
        state.counters["heldKiB"] = static_cast<double>(heldBytes(map.storage)) / 1024.0;
    }
}
BENCHMARK(BM_HistoryOf64Strokes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zam
