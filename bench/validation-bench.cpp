// Level validation at its limits: 1024 placements of every kind and 16 full sign records, the way
// the writer and the editor's export check run it before every write.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "validation.hpp"

namespace {

zam::CompiledLevel fullLevel(std::uint16_t side) {
    zam::CompiledLevel level;
    level.config.mode = zam::LevelMode::Gg;
    level.width = side;
    level.height = side;
    level.attributes.assign(static_cast<std::size_t>(side) * side, '\1');
    for (int i = 0; i < 16; ++i) level.config.gg.signTexts.push_back({std::string(15, 'a'), "Caf\xC3\xA9 sign"});
    for (int i = 0; i < 1024; ++i) {
        zam::Placement placement;
        placement.x = (i * 37) % side;
        placement.y = (i * 53) % side;
        placement.kind = static_cast<std::uint8_t>(i % 5);
        if (placement.kind == 4) placement.values = {static_cast<std::uint8_t>(i % 64), 1, 0, 0, 0};
        level.placements.push_back(placement);
    }
    return level;
}

void validateFullLevel(benchmark::State& state) {
    const zam::CompiledLevel level = fullLevel(static_cast<std::uint16_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(zam::validateLevel(level));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(level.placements.size()));
}
BENCHMARK(validateFullLevel)->Arg(256)->Arg(4096);

}  // namespace
