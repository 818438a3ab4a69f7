// Start-up cost of the sprites with their textures: loadSprites on a full archive (seven turret styles x
// 32 frames of 32 x 32 pixels, both gates: 896 tinted turret textures and 2 gate textures), against
// reading the same archive's bytes and making as many textures of untinted pixels, with SDL's software
// renderer.
#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>

#include "file-bytes.hpp"
#include "sprite-textures.hpp"

namespace zam {
namespace {

constexpr std::uint16_t side = 32;
constexpr std::size_t entryHeader = 21;
constexpr std::uint8_t turretType = 9;

// A disc of shaded colours on a transparent background, different for every graphic.
Bytes discPixels(int seed) {
    Bytes bgr(std::size_t{side} * side * 3, '\0');
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int dx = x - side / 2;
            const int dy = y - side / 2;
            if (dx * dx + dy * dy > 15 * 15) continue;
            const auto at = static_cast<std::size_t>((y * side + x) * 3);
            bgr[at] = static_cast<char>((x * 5 + seed) & 0xFF);
            bgr[at + 1] = static_cast<char>((y * 3 + seed * 7) & 0xFF);
            bgr[at + 2] = static_cast<char>(80 + dx * dx + dy * dy / 2);
        }
    }
    return bgr;
}

struct Installation {
    std::filesystem::path root = std::filesystem::temp_directory_path() / "zam-bench-sprite-textures";

    Installation() {
        Bytes archive;
        appendGraphicEntry(archive, 0, unmirroredGateGraphic, side, side, discPixels(1));
        appendGraphicEntry(archive, 0, mirroredGateGraphic, side, side, discPixels(2));
        for (int style = 0; style < turretStyleCount; ++style)
            for (int frame = 0; frame < turretFrameCount; ++frame)
                appendGraphicEntry(archive, turretType, static_cast<std::uint16_t>(turretGraphicBase(style) + frame),
                                   side, side, discPixels(style * turretFrameCount + frame));
        writeFileBytes(root / spriteArchiveName, archive);
    }
    ~Installation() { std::filesystem::remove_all(root); }
};

const Installation& installation() {
    static const Installation made;
    return made;
}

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
    const std::filesystem::path root = installation().root;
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
    const std::filesystem::path path = installation().root / spriteArchiveName;
    SoftwareRenderer target;
    for (auto _ : state) {
        const Bytes bytes = readFileBytes(path);
        SpriteTextures sprites;
        std::size_t made = 0;
        std::size_t at = 0;
        while (at < bytes.size()) {
            const std::size_t size = std::size_t{side} * side * 3;
            const PixelBlock plain = convertPlainPixels(std::string_view(bytes).substr(at + entryHeader, size), side, side);
            const int copies = bytes[at] == turretType ? teamCount : 1;
            for (int copy = 0; copy < copies; ++copy, ++made) {
                auto& slot = made < 2 ? sprites.gates[made] : sprites.turrets[(made - 2) / 128][(made - 2) / 32 % 4][(made - 2) % 32];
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
