// Building a large normal project: the attribute scan against a plain copy of the TGA's bytes.
//
//   zam-bench-build-level-bench [benchmark flags]
//   zam-bench-build-level-bench --write-project <project path> <width> [height]
//       writes a painted width x height normal project (square without a height: TGA, header-only
//       JPEG, project file) and exits; bench/time-commands times the compiler on such projects.
//   zam-bench-build-level-bench --write-jpeg-header <path> <width> <height>
//       writes a JPEG that has a frame header and no picture, for a claim of that size.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#include "attribute-image.hpp"
#include "attribute-map-analysis.hpp"
#include "compiled-level-writer.hpp"
#include "file-bytes.hpp"
#include "project-file.hpp"

namespace fs = std::filesystem;

namespace {

// SOI, a JFIF APP0 segment, a baseline frame header and EOI: enough to be measured, nothing to decode.
zam::Bytes jpegHeaderOnly(std::uint16_t width, std::uint16_t height) {
    zam::Bytes b = {'\xFF', '\xD8', '\xFF', '\xE0', '\x00', '\x10', 'J',    'F',    'I',    'F',
                    '\x00', '\x01', '\x01', '\x00', '\x00', '\x01', '\x00', '\x01', '\x00', '\x00'};
    const zam::Bytes frame = {'\xFF',
                              '\xC0',
                              '\x00',
                              '\x11',
                              '\x08',
                              static_cast<char>(height >> 8),
                              static_cast<char>(height & 0xFF),
                              static_cast<char>(width >> 8),
                              static_cast<char>(width & 0xFF),
                              '\x03',
                              '\x01',
                              '\x22',
                              '\x00',
                              '\x02',
                              '\x11',
                              '\x01',
                              '\x03',
                              '\x11',
                              '\x01'};
    b += frame;
    b += "\xFF\xD9";
    return b;
}

// Level-like terrain: sky, a rolling ground line, land with brick and rock below, water pools,
// repair pads; and 300 valid placements of every kind spread over the map.
zam::CompiledLevel paintedLevel(std::uint16_t width, std::uint16_t height) {
    zam::CompiledLevel level;
    level.width = width;
    level.height = height;
    level.attributes.assign(std::size_t{width} * height, '\0');
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            const std::size_t ground = height / 3 + (x * 7 % 97) + (x / 64 % 5) * 11;
            char index = 0;
            if (y > ground + height / 2)
                index = 3;  // indestructible bedrock
            else if (y > ground + 40)
                index = (x / 16 + y / 8) % 9 == 0 ? 2 : 1;  // land with brick seams
            else if (y > ground)
                index = (x / 200) % 3 == 1 ? 12 : 1;  // water pools in the topsoil
            else if (y + 2 > ground && x % 300 < 24)
                index = 4;  // repair pads on the surface
            level.attributes[y * width + x] = index;
        }
    }

    // A 20 x 15 grid, one placement per cell of the grid: distinct cells for any size from 32 up.
    for (std::size_t i = 0; i < 300; ++i) {
        zam::Placement p;
        p.x = static_cast<std::int32_t>((i % 20) * width / 20 + width / 40);
        p.y = static_cast<std::int32_t>((i / 20) * height / 15 + height / 30);
        if (i < 64) {
            p.kind = 4;  // teleports 0..63, each leading to the next
            p.values = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i % 4),
                        static_cast<std::uint8_t>((i + 1) % 64), 0, 0};
        } else if (i < 72) {
            p.kind = 1;  // 8 single gates, 8 wall segments
            p.values = {static_cast<std::uint8_t>(i % 5), 0, static_cast<std::uint8_t>(i % 4),
                        static_cast<std::uint8_t>(i % 4), static_cast<std::uint8_t>(i % 2)};
        } else if (i < 172) {
            p.kind = 0;
            p.values = {static_cast<std::uint8_t>(i % 7), static_cast<std::uint8_t>(i % 16),
                        static_cast<std::uint8_t>(i % 4), static_cast<std::uint8_t>(i % 33), 0};
        } else if (i < 272) {
            p.kind = 2;
            p.values = {static_cast<std::uint8_t>(i % 5), static_cast<std::uint8_t>(i % 4), 0, 0, 0};
        } else {
            p.kind = 3;
            p.values = {static_cast<std::uint8_t>(i % 4), 0, 0, 0, 0};
        }
        level.placements.push_back(p);
    }
    return level;
}

zam::LevelProject writeProject(const fs::path& projectPath, const zam::CompiledLevel& level) {
    zam::LevelProject project;
    project.projectPath = fs::absolute(projectPath).lexically_normal();
    project.attributesPath = project.projectPath.parent_path() / "bench-attributes.tga";
    project.visualPath = project.projectPath.parent_path() / "bench-visual.jpg";
    zam::writeAttributeImage(level, project.attributesPath);
    zam::writeFileBytes(project.visualPath, jpegHeaderOnly(level.width, level.height));
    zam::saveProject(project, project.projectPath);
    return project;
}

// One project per shape for the whole run, removed when the program ends.
struct BenchProject {
    fs::path directory;
    zam::LevelProject project;
    std::size_t pixels = 0;

    BenchProject(const std::string& name, const zam::CompiledLevel& level) {
        std::random_device entropy;
        directory = fs::temp_directory_path() / ("zam-bench-" + name + "-" + std::to_string(entropy()));
        project = writeProject(directory / "bench.videvodo.json", level);
        pixels = std::size_t{level.width} * level.height;
    }
    ~BenchProject() {
        std::error_code ignored;
        fs::remove_all(directory, ignored);
    }
};

const BenchProject& paintedProject() {
    static const BenchProject project("painted", paintedLevel(4096, 4096));
    return project;
}

// Every pixel a different palette colour from its neighbour: no run of one colour to lean on.
const BenchProject& speckledProject() {
    static const BenchProject project("speckled", [] {
        zam::CompiledLevel level;
        level.width = level.height = 4096;
        level.attributes.resize(std::size_t{4096} * 4096);
        for (std::size_t i = 0; i < level.attributes.size(); ++i)
            level.attributes[i] = static_cast<char>((i * 7 + i / 4096) % 34);
        level.placements.push_back({0, 0, 3, {0, 0, 0, 0, 0}});
        return level;
    }());
    return project;
}

void reportPixels(benchmark::State& state, std::size_t pixels) {
    const auto total = static_cast<double>(pixels) * static_cast<double>(state.iterations());
    state.counters["pixels/s"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(pixels * 3) * state.iterations());
}

void BM_CopyTgaBytes(benchmark::State& state) {
    const BenchProject& bench = paintedProject();
    const zam::Bytes source = zam::readFileBytes(bench.project.attributesPath);
    zam::Bytes target(source.size(), '\0');
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    reportPixels(state, bench.pixels);
}
BENCHMARK(BM_CopyTgaBytes)->Unit(benchmark::kMillisecond);

// The same copy into fresh memory each time, as every whole-file read and decode gets it: the
// price of first touching that many pages on this machine.
void BM_CopyTgaBytesFresh(benchmark::State& state) {
    const BenchProject& bench = paintedProject();
    const zam::Bytes source = zam::readFileBytes(bench.project.attributesPath);
    for (auto _ : state) {
        zam::Bytes target(source);
        benchmark::DoNotOptimize(target.data());
    }
    reportPixels(state, bench.pixels);
}
BENCHMARK(BM_CopyTgaBytesFresh)->Unit(benchmark::kMillisecond);

// The part of a build before the scan; BM_BuildLevel minus this is the scan and its output.
void BM_ReadAttributeImage(benchmark::State& state) {
    const BenchProject& bench = paintedProject();
    for (auto _ : state) {
        zam::AttributeImage image = zam::readAttributeImage(bench.project.attributesPath);
        benchmark::DoNotOptimize(image.pixels.data());
    }
    reportPixels(state, bench.pixels);
}
BENCHMARK(BM_ReadAttributeImage)->Unit(benchmark::kMillisecond);

// The scan alone, on warm memory: the pixels are decoded once and the level's cells are reused.
void scanBench(benchmark::State& state, const BenchProject& bench) {
    const zam::AttributeImage image = zam::readAttributeImage(bench.project.attributesPath);
    zam::CompiledLevel level;
    for (auto _ : state) {
        zam::analyseAttributeImage(image, level);
        benchmark::DoNotOptimize(level.attributes.data());
    }
    reportPixels(state, bench.pixels);
}

void BM_ScanPainted(benchmark::State& state) { scanBench(state, paintedProject()); }
BENCHMARK(BM_ScanPainted)->Unit(benchmark::kMillisecond);

void BM_ScanSpeckled(benchmark::State& state) { scanBench(state, speckledProject()); }
BENCHMARK(BM_ScanSpeckled)->Unit(benchmark::kMillisecond);

void BM_BuildLevel(benchmark::State& state) {
    const BenchProject& bench = paintedProject();
    for (auto _ : state) {
        zam::CompiledLevel level = zam::buildLevel(bench.project);
        benchmark::DoNotOptimize(level.attributes.data());
    }
    reportPixels(state, bench.pixels);
}
BENCHMARK(BM_BuildLevel)->Unit(benchmark::kMillisecond);

void BM_BuildLevelSpeckled(benchmark::State& state) {
    const BenchProject& bench = speckledProject();
    for (auto _ : state) {
        zam::CompiledLevel level = zam::buildLevel(bench.project);
        benchmark::DoNotOptimize(level.attributes.data());
    }
    reportPixels(state, bench.pixels);
}
BENCHMARK(BM_BuildLevelSpeckled)->Unit(benchmark::kMillisecond);

void BM_BuildAndWriteLevel(benchmark::State& state) {
    const BenchProject& bench = paintedProject();
    const fs::path output = bench.directory / "bench.lev";
    for (auto _ : state) zam::writeLevel(zam::buildLevel(bench.project), output);
    reportPixels(state, bench.pixels);
}
BENCHMARK(BM_BuildAndWriteLevel)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--write-jpeg-header") {
        try {
            const int width = std::stoi(argv[3]);
            const int height = std::stoi(argv[4]);
            zam::writeFileBytes(argv[2],
                                jpegHeaderOnly(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)));
        } catch (const std::exception& error) {
            std::cerr << "error: " << error.what() << "\n";
            return 1;
        }
        return 0;
    }
    if (argc >= 2 && std::string(argv[1]) == "--write-project") {
        if (argc != 4 && argc != 5) {
            std::cerr << "usage: " << argv[0] << " --write-project <project path> <width> [height]\n";
            return 2;
        }
        try {
            const int width = std::stoi(argv[3]);
            const int height = argc == 5 ? std::stoi(argv[4]) : width;
            for (const int side : {width, height})
                if (side < 32 || side > 65535) throw std::runtime_error("sides must be between 32 and 65535");
            writeProject(argv[2], paintedLevel(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)));
        } catch (const std::exception& error) {
            std::cerr << "error: " << error.what() << "\n";
            return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
