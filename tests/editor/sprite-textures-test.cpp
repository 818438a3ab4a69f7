// The sprites' textures as start-up makes them from the game's archive, with SDL's software renderer.
#include "window/state/sprite-textures.hpp"

#include <gtest/gtest.h>

#include "test-support.hpp"

namespace zam {
namespace {

// Each test has its own temporary folder and a software renderer that draws into a 64 x 64
// surface, so no window is needed.
class SpriteTexturesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        target = SDL_CreateSurface(64, 64, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(target, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
    }

    void TearDown() override {
        // The textures belong to the renderer and the renderer draws into the surface, so they go
        // in that order: destroying the renderer first would leave the sprites with dead texture
        // pointers.
        destroySpriteTextures(sprites);
        SDL_DestroyRenderer(renderer);
        SDL_DestroySurface(target);
    }

    void writeArchive(const Bytes& archive) { test::writeFile(dir / "data" / "all3.gfx", archive); }

    SpriteTextures load() { return loadSprites(renderer, dir.path); }

    test::TempDir dir;
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    SpriteTextures sprites;
};

// A mirrored gate of 6 x 2 pixels, then Laser frame 3 of 4 x 5 pixels.
Bytes gateAndTurret() {
    Bytes archive;
    appendGraphicEntry(archive, 1, mirroredGateGraphic, 6, 2, Bytes(6 * 2 * 3, '\x50'));
    appendGraphicEntry(archive, 9, 12003, 4, 5, Bytes(4 * 5 * 3, '\x70'));
    return archive;
}

TEST_F(SpriteTexturesTest, EveryLoadedGraphicBecomesATextureOfItsSize) {
    writeArchive(gateAndTurret());
    sprites = load();
    const SpriteTexture& gate = sprites.gates[1];
    ASSERT_NE(gate.texture, nullptr);
    EXPECT_EQ((std::pair{gate.width, gate.height}), (std::pair{6.0f, 2.0f}));
    // Both start at a value other than the expected one, so a query that writes nothing cannot
    // pass.
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_ScaleMode scale = SDL_SCALEMODE_LINEAR;
    EXPECT_TRUE(SDL_GetTextureBlendMode(gate.texture, &blend));
    EXPECT_TRUE(SDL_GetTextureScaleMode(gate.texture, &scale));
    EXPECT_EQ(blend, SDL_BLENDMODE_BLEND);
    EXPECT_EQ(scale, SDL_SCALEMODE_NEAREST);
    EXPECT_EQ(sprites.gates[0].texture, nullptr);
    // The archive holds a single turret graphic, yet each of the four teams must get a texture for
    // frame 3.
    for (int team = 0; team < 4; ++team) {
        const SpriteTexture& frame = sprites.turrets[6][team][3];
        EXPECT_NE(frame.texture, nullptr) << team;
        EXPECT_EQ((std::pair{frame.width, frame.height}), (std::pair{4.0f, 5.0f})) << team;
    }
    EXPECT_EQ(sprites.turrets[6][0][0].texture, nullptr);

    // The edge check sees the first frames and the gates as they were made.
    const SpriteSizes sizes = loadedSpriteSizes(sprites);
    EXPECT_EQ(sizes.gate[1].width, 6.0f);
    EXPECT_EQ(sizes.gate[0].width, 0.0f);
    EXPECT_EQ(sizes.turret[6][2].width, 0.0f) << "frame 3 is not the first";

    // TearDown destroys the same set again, so this call has to leave null pointers and zero sizes
    // behind.
    destroySpriteTextures(sprites);
    EXPECT_EQ(sprites.gates[1].texture, nullptr);
    EXPECT_EQ(sprites.gates[1].width, 0.0f);
}

TEST_F(SpriteTexturesTest, AnArchiveThatIsMissingOrEndsInPixelsGivesWhatItHolds) {
    sprites = load();
    EXPECT_EQ(sprites.gates[1].texture, nullptr) << "no archive: markers only";

    Bytes archive = gateAndTurret();
    // A cut within pixels drops that graphic only: the gate before it still loads, and no error is
    // raised.
    archive.resize(archive.size() - 1);  // the turret's pixels are one byte short
    writeArchive(archive);
    sprites = load();
    EXPECT_NE(sprites.gates[1].texture, nullptr);
    EXPECT_EQ(sprites.turrets[6][0][3].texture, nullptr);
}

TEST_F(SpriteTexturesTest, AnArchiveEndingInAGraphicsHeaderStopsStartUp) {
    Bytes archive = gateAndTurret();
    for (const std::size_t cut : {std::size_t{1}, std::size_t{2}, std::size_t{16}, std::size_t{18}}) {
        // The first entry takes 57 bytes, a 21-byte header and 36 of pixels. The cuts leave 1 to
        // 18 bytes of the second header, so its size fields cannot all be relied on and loading
        // must fail with an error, unlike a cut within pixels.
        Bytes cutArchive = archive.substr(0, 21 + 6 * 2 * 3 + cut);
        writeArchive(cutArchive);
        EXPECT_EQ(test::errorOf([&] { sprites = load(); }), "Unexpected end of all3.gfx") << cut;
    }
}

}  // namespace
}  // namespace zam
