#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "compiled-level-file.hpp"
#include "compiled-level-writer.hpp"

namespace zam {
namespace {

// A square GG level whose map is made of runs of 1 to 31 cells (about 16 on average), each a
// different palette index from the one before, from a fixed seed so every run measures the same map.
CompiledLevel realisticLevel(std::uint16_t side) {
    CompiledLevel level;
    level.config.mode = LevelMode::Gg;
    level.width = side;
    level.height = side;
    const std::size_t cells = std::size_t{side} * side;
    level.attributes.reserve(cells + 32);
    std::mt19937 random(1234);
    unsigned index = 0;
    while (level.attributes.size() < cells) {
        index = (index + 1 + random() % 33) % 34;
        level.attributes.append(1 + random() % 31, static_cast<char>(index));
    }
    level.attributes.resize(cells);
    return level;
}

std::filesystem::path benchFile(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string("zam-bench-") + name + ".lev");
}

void setCells(benchmark::State& state, std::size_t cells) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * cells));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * cells));
}

void encodeAttributesBench(benchmark::State& state) {
    const CompiledLevel level = realisticLevel(static_cast<std::uint16_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(encodeAttributes(level.attributes));
    setCells(state, level.attributes.size());
}

void decodeAttributesBench(benchmark::State& state) {
    const CompiledLevel level = realisticLevel(static_cast<std::uint16_t>(state.range(0)));
    const Bytes section = encodeAttributes(level.attributes);
    for (auto _ : state) benchmark::DoNotOptimize(decodeAttributes(section, 0, level.attributes.size()));
    setCells(state, level.attributes.size());
}

void writeLevelBench(benchmark::State& state) {
    const CompiledLevel level = realisticLevel(static_cast<std::uint16_t>(state.range(0)));
    const auto path = benchFile("write");
    for (auto _ : state) writeLevel(level, path);
    std::filesystem::remove(path);
    setCells(state, level.attributes.size());
}

void readLevelBench(benchmark::State& state) {
    const CompiledLevel level = realisticLevel(static_cast<std::uint16_t>(state.range(0)));
    const auto path = benchFile("read");
    writeLevel(level, path);
    for (auto _ : state) benchmark::DoNotOptimize(readLevel(path));
    std::filesystem::remove(path);
    setCells(state, level.attributes.size());
}

// A config with every text and sign record in use, so the block's every field is coded.
LevelConfig fullConfig() {
    LevelConfig config;
    config.maker = "A maker of levels";
    config.email = "maker@example.org";
    config.rules.parallax = true;
    config.gg.theme = "the moon";
    for (int i = 0; i < 16; ++i) config.gg.signTexts.push_back({"Caf\xC3\xA9 sign", std::string(15, 'a')});
    return config;
}

void encodeConfigBench(benchmark::State& state) {
    const LevelConfig config = fullConfig();
    for (auto _ : state) benchmark::DoNotOptimize(encodeConfig(config));
}

void decodeConfigBench(benchmark::State& state) {
    const Bytes block = encodeConfig(fullConfig());
    for (auto _ : state) benchmark::DoNotOptimize(decodeConfig(block, 0));
}

// The floor for anything that produces one byte per cell.
void memcpyBaseline(benchmark::State& state) {
    const std::size_t cells = static_cast<std::size_t>(state.range(0)) * static_cast<std::size_t>(state.range(0));
    const Bytes source(cells, '\x01');
    Bytes copy(cells, '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), source.data(), cells);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    setCells(state, cells);
}

// The same copy into a newly allocated buffer, as every reader result is: shows what first-touch page
// faults cost on this machine for maps too large for the allocator to recycle.
void copyIntoFreshBufferBaseline(benchmark::State& state) {
    const std::size_t cells = static_cast<std::size_t>(state.range(0)) * static_cast<std::size_t>(state.range(0));
    const Bytes source(cells, '\x01');
    for (auto _ : state) {
        Bytes copy = source;
        benchmark::DoNotOptimize(copy.data());
    }
    setCells(state, cells);
}

BENCHMARK(encodeAttributesBench)->Name("encodeAttributes")->Arg(4096)->Arg(8192)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeAttributesBench)->Name("decodeAttributes")->Arg(4096)->Arg(8192)->Unit(benchmark::kMillisecond);
BENCHMARK(writeLevelBench)->Name("writeLevel")->Arg(4096)->Arg(8192)->Unit(benchmark::kMillisecond);
BENCHMARK(readLevelBench)->Name("readLevel")->Arg(4096)->Arg(8192)->Unit(benchmark::kMillisecond);
BENCHMARK(encodeConfigBench)->Name("encodeConfig");
BENCHMARK(decodeConfigBench)->Name("decodeConfig");
BENCHMARK(memcpyBaseline)->Name("memcpy")->Arg(4096)->Arg(8192)->Unit(benchmark::kMillisecond);
BENCHMARK(copyIntoFreshBufferBaseline)->Name("memcpyFresh")->Arg(4096)->Arg(8192)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zam
