#pragma once

#include <benchmark/benchmark.h>

#include <cstring>

#include "editor-core.hpp"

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
    core.document.undo.saved = takeSnapshot(core.document);
    return core;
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
