// Start-up cost of the sprites: a full archive (seven turret styles x 32 frames of 32 x 32 pixels, both
// gates) read, decoded and tinted into 896 turret blocks and 2 gate blocks, against reading the same
// archive's bytes and copying the same pixels into as many fresh blocks.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "file-bytes.hpp"
#include "sprite-archive-on-disk.hpp"
#include "sprite-archive.hpp"

namespace zam {
namespace {

using bench::archiveOnDisk;
using bench::u16At;

// The floor: the file's bytes, then each stored picture copied into as many fresh blocks as the
// load makes (four per turret frame, one per gate).
void BM_ReadBytesAndCopyPixels(benchmark::State& state) {
    const std::filesystem::path path = archiveOnDisk().root / spriteArchiveName;
    for (auto _ : state) {
        const Bytes bytes = readFileBytes(path);
        std::vector<std::vector<std::uint8_t>> blocks;
        blocks.reserve(turretStyleCount * turretFrameCount * teamCount + 2);
        std::size_t at = 0;
        while (at < bytes.size()) {
            const std::size_t size = u16At(bytes, at + 15) * u16At(bytes, at + 17) * 3;
            const int copies = bytes[at] == 9 ? teamCount : 1;
            for (int copy = 0; copy < copies; ++copy) {
                std::vector<std::uint8_t>& block = blocks.emplace_back(size / 3 * 4);
                std::memcpy(block.data(), bytes.data() + at + 21, size);
            }
            at += 21 + size;
        }
        benchmark::DoNotOptimize(blocks.data());
        state.counters["blocks"] = static_cast<double>(blocks.size());
    }
}
BENCHMARK(BM_ReadBytesAndCopyPixels)->Unit(benchmark::kMillisecond);

// The same reading with the plain conversion of every block, as the gates get it.
void BM_ReadBytesAndConvertPlainly(benchmark::State& state) {
    const std::filesystem::path path = archiveOnDisk().root / spriteArchiveName;
    for (auto _ : state) {
        const Bytes bytes = readFileBytes(path);
        std::vector<PixelBlock> blocks;
        blocks.reserve(turretStyleCount * turretFrameCount * teamCount + 2);
        std::size_t at = 0;
        while (at < bytes.size()) {
            const auto width = static_cast<int>(u16At(bytes, at + 15));
            const auto height = static_cast<int>(u16At(bytes, at + 17));
            const auto size = static_cast<std::size_t>(width * height * 3);
            const int copies = bytes[at] == 9 ? teamCount : 1;
            for (int copy = 0; copy < copies; ++copy) {
                blocks.push_back(convertPlainPixels(std::string_view(bytes).substr(at + 21, size), width, height));
            }
            at += 21 + size;
        }
        benchmark::DoNotOptimize(blocks.data());
    }
}
BENCHMARK(BM_ReadBytesAndConvertPlainly)->Unit(benchmark::kMillisecond);

void BM_LoadSpriteArchive(benchmark::State& state) {
    const std::filesystem::path root = archiveOnDisk().root;
    for (auto _ : state) {
        const SpriteArchive sprites = loadSpriteArchive(root);
        benchmark::DoNotOptimize(sprites.turrets[6][3][31].rgba.data());
    }
}
BENCHMARK(BM_LoadSpriteArchive)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zam
