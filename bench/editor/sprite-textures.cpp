// Start-up cost of the sprites with their textures: loadSprites on a full archive (seven turret styles x
// 32 frames of 32 x 32 pixels, both gates: 896 tinted turret textures and 2 gate textures), against
// reading the same archive's bytes and making as many textures of untinted pixels, with SDL's software
// renderer.
#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>

#include "../editor-core/sprite-archive-on-disk.hpp"
#include "file-bytes.hpp"
#include "window/state/sprite-textures.hpp"

namespace zam {
namespace {

constexpr std::size_t entryHeader = 21;
constexpr char turretType = 9;

using bench::archiveOnDisk;
using bench::u16At;

struct SoftwareRenderer {
    SDL_Surface* surface = SDL_CreateSurface(1280, 800, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;

    SoftwareRenderer() {
        if (!renderer) throw std::runtime_error(SDL_GetError());
    }
    ~SoftwareRenderer() {
        SDL_DestroyRenderer(renderer);
        SDL_DestroySurface(surface);
    }
};

void BM_LoadSprites(benchmark::State& state) {
    const std::filesystem::path root = archiveOnDisk().root;
    SoftwareRenderer target;
    for (auto _ : state) {
        SpriteTextures sprites = loadSprites(target.renderer, root);
        if (!sprites.turrets[6][3][31].texture) state.SkipWithError("a sprite is missing");
        destroySpriteTextures(sprites);
    }
}

// The floor: the archive's bytes, then each entry's pixels converted plainly and made into as many
// textures as the load makes (four per turret frame, one per gate).
void BM_ReadBytesAndMakeUntintedTextures(benchmark::State& state) {
    const std::filesystem::path path = archiveOnDisk().root / spriteArchiveName;
    SoftwareRenderer target;
    for (auto _ : state) {
        const Bytes bytes = readFileBytes(path);
        SpriteTextures sprites;
        std::size_t made = 0;
        std::size_t at = 0;
        while (at < bytes.size()) {
            const auto width = static_cast<int>(u16At(bytes, at + 15));
            const auto height = static_cast<int>(u16At(bytes, at + 17));
            const auto size = static_cast<std::size_t>(width * height * 3);
            const PixelBlock plain =
                convertPlainPixels(std::string_view(bytes).substr(at + entryHeader, size), width, height);
            const int copies = bytes[at] == turretType ? teamCount : 1;
            for (int copy = 0; copy < copies; ++copy, ++made) {
                auto& slot = made < 2 ? sprites.gates[made]
                                      : sprites.turrets[(made - 2) / 128][(made - 2) / 32 % 4][(made - 2) % 32];
                slot = createSpriteTexture(target.renderer, plain);
            }
            at += entryHeader + size;
        }
        if (made != 898) state.SkipWithError("wrong number of textures");
        destroySpriteTextures(sprites);
    }
}

BENCHMARK(BM_LoadSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBytesAndMakeUntintedTextures)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zam
