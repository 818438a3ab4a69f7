// Attribute TGA throughput on large maps with realistic content, against a plain memcpy of the
// same pixel bytes measured in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "attribute-image.hpp"
#include "attribute-palette.hpp"
#include "file-bytes.hpp"

namespace {

using namespace zam;

// Terrain in runs of about 16 cells of one attribute, with a few hundred placement markers.
CompiledLevel realisticLevel(std::uint16_t side) {
    CompiledLevel level;
    level.width = side;
    level.height = side;
    // Widened before multiplying, because two 16-bit sides are promoted to int and 65535 * 65535
    // would overflow it.
    const std::size_t cells = std::size_t{side} * side;
    level.attributes.resize(cells);
    // The constant seed gives encode, decode, write and read the same map for a given side, so
    // their times can be compared.
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> runLength(8, 24);
    std::uniform_int_distribution<int> index(0, lastPaletteIndex);
    for (std::size_t at = 0; at < cells;) {
        // Runs ignore row ends and the last is cut to fit: with 5 cells left and a draw of 20, run
        // is 5 and the loop ends exactly at cells. A draw is at least 8, so every pass advances.
        const std::size_t run = std::min<std::size_t>(runLength(random), cells - at);
        std::memset(level.attributes.data() + at, index(random), run);
        at += run;
    }
    // Both bounds are inclusive, so side must be at least 1. Positions are drawn independently,
    // and several placements may share a cell.
    std::uniform_int_distribution<int> position(0, side - 1);
    std::uniform_int_distribution<int> kind(0, 4);
    std::uniform_int_distribution<int> small(0, 3);
    for (int i = 0; i < 400; ++i) {
        Placement placement;
        placement.x = position(random);
        placement.y = position(random);
        placement.kind = static_cast<std::uint8_t>(kind(random));
        for (auto& value : placement.values) value = static_cast<std::uint8_t>(small(random));
        level.placements.push_back(placement);
    }
    return level;
}

std::filesystem::path benchFile(const char* name) { return std::filesystem::temp_directory_path() / name; }

// Call after the timing loop, when iterations() holds the final count. Bytes are counted as 3 per
// pixel without any file header, so every benchmark here shares one scale: side 4096 gives
// 16,777,216 pixels and 50,331,648 bytes per iteration.
void report(benchmark::State& state, std::size_t pixels) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * pixels));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pixels * 3));
}

void memcpyBaseline(benchmark::State& state) {
    const auto side = static_cast<std::uint16_t>(state.range(0));
    const std::size_t pixels = std::size_t{side} * side;
    const Bytes source(pixels * 3, '\x42');
    // Filling the target here touches its pages before timing starts, leaving only the copy in the
    // loop.
    Bytes target(pixels * 3, '\0');
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        // Together with DoNotOptimize this makes the compiler treat the copied bytes as observed,
        // so it can't drop the repeated memcpy.
        benchmark::ClobberMemory();
    }
    report(state, pixels);
}

// The same copy into a newly allocated string, as any function returning fresh pixels must make:
// shows what first-touch page faults cost on this machine.
void freshCopyBaseline(benchmark::State& state) {
    const auto side = static_cast<std::uint16_t>(state.range(0));
    const std::size_t pixels = std::size_t{side} * side;
    const Bytes source(pixels * 3, '\x42');
    for (auto _ : state) {
        // The string is also destroyed inside the loop, so each iteration pays for allocation,
        // copy and release.
        Bytes copy(source);
        benchmark::DoNotOptimize(copy.data());
    }
    report(state, pixels);
}

void encode(benchmark::State& state) {
    const CompiledLevel level = realisticLevel(static_cast<std::uint16_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(encodeAttributeImage(level));
    report(state, level.attributes.size());
}

// range(1): 0x20 top-left origin (as written), 0x00 bottom-left origin, 0x10 mirrored rows.
void decode(benchmark::State& state) {
    const CompiledLevel level = realisticLevel(static_cast<std::uint16_t>(state.range(0)));
    Bytes file = encodeAttributeImage(level);
    // Byte 17 is the image descriptor, the last of the 18-byte TGA header. Only the declared
    // origin changes and the pixel bytes stay put, so the cases differ just in the row and column
    // order the decoder must produce. 0x10 leaves the top-origin bit clear, so its rows also run
    // bottom-up.
    file[17] = static_cast<char>(state.range(1));
    for (auto _ : state) benchmark::DoNotOptimize(decodeAttributeImage(file));
    report(state, level.attributes.size());
}

void writeFile(benchmark::State& state) {
    const CompiledLevel level = realisticLevel(static_cast<std::uint16_t>(state.range(0)));
    const auto path = benchFile("zam-bench-write-attributes.tga");
    // Every iteration writes to the same path; the removal afterwards is untimed.
    for (auto _ : state) writeAttributeImage(level, path);
    std::filesystem::remove(path);
    report(state, level.attributes.size());
}

void readFile(benchmark::State& state) {
    const CompiledLevel level = realisticLevel(static_cast<std::uint16_t>(state.range(0)));
    const auto path = benchFile("zam-bench-read-attributes.tga");
    // Written once before timing, so the loop measures reading and decoding alone.
    writeAttributeImage(level, path);
    for (auto _ : state) benchmark::DoNotOptimize(readAttributeImage(path));
    std::filesystem::remove(path);
    report(state, level.attributes.size());
}

BENCHMARK(memcpyBaseline)->Arg(4096)->Arg(8192)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0);
BENCHMARK(freshCopyBaseline)->Arg(4096)->Arg(8192)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0);
BENCHMARK(encode)->Arg(4096)->Arg(8192)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0);
// The product gives six runs, each side with each descriptor value: the first list feeds range(0),
// the second range(1).
BENCHMARK(decode)->ArgsProduct({{4096, 8192}, {0x20, 0x00, 0x10}})->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0);
BENCHMARK(writeFile)->Arg(4096)->Arg(8192)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0);
BENCHMARK(readFile)->Arg(4096)->Arg(8192)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0);

}  // namespace
