#pragma once

#include <benchmark/benchmark.h>

#include <cstring>

#include "attribute-palette.hpp"
#include "document/editor-core.hpp"
#include "editing/terrain-painting.hpp"

namespace zam::bench {

// A GG document of side x side cells as the editor holds it after opening: varied terrain in blocks of
// 64, its saved state taken. No overlay: the benchmarks that need one fill it.
inline EditorCore bigDocument(std::uint16_t side) {
    EditorCore core;
    CompiledLevel& level = core.document.level;
    level.config.mode = LevelMode::Gg;
    level.width = side;
    level.height = side;
    level.attributes.resize(static_cast<std::size_t>(side) * side);
    for (std::size_t i = 0; i < level.attributes.size(); ++i) {
        level.attributes[i] = static_cast<char>((i / side / 64 + i % side / 64) % paletteSize);
    }
    core.document.project.projectPath = "/levels/big.videvodo.json";
    startHistory(core.document);
    return core;
}

// The output height handed to painting: far below any cell, so no point falls in the status band.
inline constexpr float paintOutput = 100000.0f;

// The big document with its overlay sized and a view at zoom 1 without pan, ready to paint.
inline EditorCore paintableDocument(std::uint16_t side) {
    EditorCore core = bigDocument(side);
    markWholeOverlay(core.overlay, core.document.level);
    core.session.view = ViewTransform{1.0f, 0.0f, 0.0f};
    return core;
}

// Screen point of a cell in a paintable document.
inline float screenX(int column) { return 310.5f + static_cast<float>(column); }
inline float screenY(int row) { return 52.5f + static_cast<float>(row); }

// One stroke as one undo step: a press at the cell, then `dabs - 1` motions, each a row down and
// `columnStep` columns right.
inline void paintStroke(EditorCore& core, int column, int row, int dabs, int columnStep) {
    beginPaintStroke(core, screenX(column), screenY(row), paintOutput);
    for (int dab = 1; dab < dabs; ++dab)
        paintAt(core, screenX(column + columnStep * dab), screenY(row + dab), paintOutput);
    endPaintStroke(core);
}

// The baseline beside which the editor's per-edit costs are read: one plain copy of a map's cells.
inline void copyOfTheCells(benchmark::State& state, std::uint16_t side) {
    const Bytes cells(static_cast<std::size_t>(side) * side, 7);
    Bytes target(cells.size(), 0);
    for (auto _ : state) {
        std::memcpy(target.data(), cells.data(), cells.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(cells.size()));
}

}  // namespace zam::bench
