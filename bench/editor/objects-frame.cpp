// What the placements add to a frame: a 4096 x 4096 level with its picture and attribute overlay, drawn
// whole with 1024 placements (turrets and gates with sprites, the other kinds as markers, a gate
// selected) against the same frame without placements, with SDL's software renderer. Arguments: zoom in
// hundredths (17 is the fitted view), placements.
#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "window/drawing/interface-drawing.hpp"
#include "window/state/editor-state.hpp"
#include "window/state/sprite-textures.hpp"

namespace zam {
namespace {

// The placement grid spans the map exactly: 32 columns 128 cells apart make 4096, so this side,
// the grid and the spacing have to change together.
constexpr int mapSide = 4096;
constexpr int placementGrid = 32;  // placements on a 32 x 32 grid, 128 cells apart

// Three bytes a pixel, each kept to its low eight bits, so the pattern repeats every 256 bytes;
// the seed shifts where it starts, which makes neighbouring frames differ.
PixelBlock patternBlock(int width, int height, int seed) {
    Bytes bgr(static_cast<std::size_t>(width * height * 3), '\0');
    for (std::size_t i = 0; i < bgr.size(); ++i)
        bgr[i] = static_cast<char>((i * 13 + static_cast<std::size_t>(seed)) & 0xFF);
    return convertPlainPixels(bgr, width, height);
}

// Fills every style, team and frame slot as well as both gates, so no turret or gate lacks a
// picture whichever one a placement picks.
SpriteArchive patternSprites() {
    SpriteArchive archive;
    for (int style = 0; style < turretStyleCount; ++style)
        for (int team = 0; team < teamCount; ++team)
            for (int frame = 0; frame < turretFrameCount; ++frame)
                archive.turrets[style][team][frame] = patternBlock(32, 32, style * 100 + team * 40 + frame);
    archive.gates = {patternBlock(64, 12, 1), patternBlock(64, 12, 2)};
    return archive;
}

// Placements go row by row, each in the middle of its 128-cell square: number 33 lands at column
// 1, row 1, so at (192, 192). The map holds 1024 of them; number 1024 would get y = 4160, below
// the last row.
std::vector<Placement> gridPlacements(std::size_t count) {
    std::vector<Placement> placements;
    for (std::size_t i = 0; i < count; ++i) {
        Placement placement;
        placement.x = static_cast<std::int32_t>(i % placementGrid * 128 + 64);
        placement.y = static_cast<std::int32_t>(i / placementGrid * 128 + 64);
        const auto n = static_cast<std::uint8_t>(i % 256);
        // The kinds take turns in sixes with turrets taking two of them, so 1024 placements hold
        // 342 turrets and 171 gates.
        switch (i % 6) {
            case 0:
            case 1:
                placement.kind = static_cast<std::uint8_t>(PlacementKind::Turret);
                placement.values = {static_cast<std::uint8_t>(n % 7), 0, static_cast<std::uint8_t>(n % 4),
                                    static_cast<std::uint8_t>(n % 33), 0};
                break;
            case 2:
                placement.kind = static_cast<std::uint8_t>(PlacementKind::Gate);
                placement.values = {0, 0, 0, static_cast<std::uint8_t>(n % 4), static_cast<std::uint8_t>(n % 2)};
                break;
            case 3: placement.kind = static_cast<std::uint8_t>(PlacementKind::Object); break;
            case 4: placement.kind = static_cast<std::uint8_t>(PlacementKind::StartingPlace); break;
            default: placement.kind = static_cast<std::uint8_t>(PlacementKind::Teleport); break;
        }
        placements.push_back(placement);
    }
    return placements;
}

// The surface is declared before the renderer because members are initialised in that order and
// the renderer draws into it. If either fails the renderer is null, so the constructor's single
// check covers both.
struct Frame {
    SDL_Surface* surface = SDL_CreateSurface(1280, 800, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    EditorCore core;
    LayerTextures textures;
    SpriteTextures sprites;

    Frame(float zoom, std::size_t placements) {
        if (!renderer) throw std::runtime_error(SDL_GetError());
        CompiledLevel& level = core.document.level;
        level.width = mapSide;
        level.height = mapSide;
        level.attributes.resize(std::size_t{mapSide} * mapSide);
        // Runs of 4099 cells are three longer than a row, so each run starts three cells further
        // right than the last and the edges slant instead of lining up with rows.
        for (std::size_t i = 0; i < level.attributes.size(); ++i)
            level.attributes[i] = static_cast<char>(i / 4099 % 34);
        level.placements = gridPlacements(placements);
        core.session.editorMode = EditorMode::Objects;
        // Index 2 is the first gate, as 2 % 6 picks that case; with no placements nothing is
        // selected.
        if (placements > 2) core.session.objects.selectedPlacement = 2;  // a gate
        core.session.view = {zoom, 12.0f, 12.0f};

        textures.overlay = createOverlayLayer(renderer, mapSide, mapSide, preferredTileSize);
        uploadOverlayTiles(textures.overlay, level, core.session.overlayOpacity, {{0, 0, mapSide, mapSide}});
        DecodedPicture picture{mapSide, mapSide, {}};
        picture.pixels.reset(static_cast<unsigned char*>(std::malloc(std::size_t{mapSide} * mapSide * 4)));
        std::memset(picture.pixels.get(), 0x80, std::size_t{mapSide} * mapSide * 4);
        textures.visual = createPictureLayer(renderer, picture, preferredTileSize, SDL_SCALEMODE_LINEAR);
        sprites = createSpriteTextures(renderer, patternSprites());
    }
    // Textures go before the renderer that made them, since destroying it frees its textures too,
    // and the surface goes last because the renderer draws into it.
    ~Frame() {
        destroySpriteTextures(sprites);
        destroyTiledLayer(textures.overlay);
        destroyTiledLayer(textures.visual);
        SDL_DestroyRenderer(renderer);
        SDL_DestroySurface(surface);
    }
};

// The level, textures and sprites are made once before the loop, so only drawing and presenting
// are timed.
void BM_ObjectsModeFrame(benchmark::State& state) {
    Frame frame(static_cast<float>(state.range(0)) / 100.0f, static_cast<std::size_t>(state.range(1)));
    for (auto _ : state) {
        drawInterface(frame.renderer, frame.core, frame.textures, frame.sprites);
        SDL_RenderPresent(frame.renderer);
    }
}

// Each zoom runs with and without placements, and the difference within a pair is their cost. At
// 100 a cell is a pixel, so most of the grid lies outside the 1280 x 800 surface.
BENCHMARK(BM_ObjectsModeFrame)
    ->Args({17, 0})
    ->Args({17, 1024})
    ->Args({100, 0})
    ->Args({100, 1024})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zam
