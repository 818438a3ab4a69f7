// The editor's canvas at one pixel a cell against the level renderer's picture of the same project:
// the visual, the overlay, the sprites and the markers, pixel for pixel.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "attribute-image.hpp"
#include "attribute-palette.hpp"
#include "dummy-video.hpp"
#include "level-picture.hpp"
#include "placement-slots.hpp"
#include "project-creation.hpp"
#include "sprite-archive.hpp"
#include "test-support.hpp"
#include "window/drawing/interface-drawing.hpp"
#include "window/state/editor-state.hpp"

namespace zam {
namespace {

namespace fs = std::filesystem;

constexpr int levelWidth = 200;
constexpr int levelHeight = 150;
// The level's top-left corner in the window at pan (12, 12).
constexpr int levelLeft = 322;
constexpr int levelTop = 64;

// A visual with detail everywhere, so that any difference in decoding or placing it shows.
Bytes detailedVisual() {
    std::string rgb;
    for (int y = 0; y < levelHeight; ++y)
        for (int x = 0; x < levelWidth; ++x)
            rgb += {static_cast<char>(x * 255 / levelWidth), static_cast<char>((x * 5 + y * 11) % 256),
                    static_cast<char>(255 - y * 255 / levelHeight)};
    return test::encodeJpegPixels(levelWidth, levelHeight, rgb, 85);
}

// Every attribute in diagonal bands, index 0 among them, and placements of each kind of drawing: a
// turret and a gate in both facings with their sprites, and markers alone, also at the level's edges.
CompiledLevel paintedLevel() {
    CompiledLevel level;
    level.width = levelWidth;
    level.height = levelHeight;
    level.attributes.resize(std::size_t{levelWidth} * levelHeight);
    for (int y = 0; y < levelHeight; ++y)
        for (int x = 0; x < levelWidth; ++x)
            level.attributes[static_cast<std::size_t>(y * levelWidth + x)] =
                static_cast<char>((x / 7 + y / 5) % paletteSize);
    Placement turret{40, 30, 0, {}};
    Placement gate{90, 40, 1, {}};
    Placement turnedGate{120, 90, 1, {}};
    turnedGate.values[gateSlot::facing] = 1;
    level.placements = {turret, gate, turnedGate, {60, 100, 3, {}}, {1, 1, 3, {}}, {199, 149, 3, {}}};
    return level;
}

// A gate graphic of forty colours, longer than a marker, and a Basic turret frame, both of our own.
SpriteArchive ownSprites() {
    Bytes archive;
    Bytes gate;
    for (int i = 1; i <= 40; ++i)
        gate += {static_cast<char>(6 * i), static_cast<char>(250 - 5 * i), static_cast<char>(60 + 3 * i)};
    appendGraphicEntry(archive, 0, unmirroredGateGraphic, 10, 4, gate);
    Bytes turret;
    for (int i = 0; i < 36; ++i) turret += {static_cast<char>(i * 7), '\0', static_cast<char>(176)};
    appendGraphicEntry(archive, 9, turretGraphicBase(0), 6, 6, turret);
    return readSpriteArchive(archive);
}

class CanvasMatchesRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::useDummyVideo();
        test::writeFile(dir / "cave-visual.jpg", detailedVisual());
        project = dir / "cave.videvodo.json";
        const LevelProject created = createNormalProject(project, dir / "cave-visual.jpg", {});
        writeAttributeImage(paintedLevel(), created.attributesPath);
        // Small tiles, so that the canvas's picture and overlay meet tile edges inside the level.
        state.tileSize = 64;
        openEditor(state, project);
        destroySpriteTextures(state.sprites);
        state.sprites = createSpriteTextures(state.renderer, sprites);
        state.core.session.view = {1.0f, 12.0f, 12.0f};
    }

    void TearDown() override { shutdownEditor(state); }

    void setOpacity(int opacity) {
        state.core.session.overlayOpacity = opacity;
        const CompiledLevel& level = state.core.document.level;
        uploadOverlayTiles(state.textures.overlay, level, opacity, {{0, 0, level.width, level.height}});
    }

    // The pixels of the canvas and of the renderer's picture that differ, inside the level's frame
    // (the canvas draws its outline over the level's outermost pixels); the first few described.
    std::string differences(const PictureOptions& options) {
        drawInterface(state.renderer, state.core, state.textures, state.sprites);
        SDL_Surface* shot = SDL_RenderReadPixels(state.renderer, nullptr);
        EXPECT_NE(shot, nullptr) << SDL_GetError();
        if (!shot) return "no pixels";
        const LevelPicture picture = drawLevelPicture(project, options, sprites);
        EXPECT_EQ(picture.width, static_cast<std::uint32_t>(levelWidth));
        EXPECT_EQ(picture.height, static_cast<std::uint32_t>(levelHeight));
        std::ostringstream described;
        int count = 0;
        for (int y = 1; y < levelHeight - 1; ++y)
            for (int x = 1; x < levelWidth - 1; ++x) {
                Uint8 r = 0, g = 0, b = 0, a = 0;
                SDL_ReadSurfacePixel(shot, levelLeft + x, levelTop + y, &r, &g, &b, &a);
                const std::uint8_t* p =
                    picture.pixels.data() + (std::size_t{static_cast<unsigned>(y)} * levelWidth + x) * 4;
                if (r == p[0] && g == p[1] && b == p[2]) continue;
                if (++count <= 5)
                    described << " (" << x << ", " << y << "): canvas " << int{r} << " " << int{g} << " " << int{b}
                              << ", renderer " << int{p[0]} << " " << int{p[1]} << " " << int{p[2]} << ";";
            }
        SDL_DestroySurface(shot);
        return count == 0 ? "" : std::to_string(count) + " pixels differ:" + described.str();
    }

    test::TempDir dir;
    fs::path project;
    SpriteArchive sprites = ownSprites();
    EditorState state;
};

TEST_F(CanvasMatchesRendererTest, EveryLayerAtTheEditorsOpacity) {
    ASSERT_EQ(state.core.session.overlayOpacity, initialOverlayOpacity);
    EXPECT_EQ(differences({1.0, 0, {}, initialOverlayOpacity}), "");
}

TEST_F(CanvasMatchesRendererTest, EveryLayerAtOtherOpacities) {
    for (const int opacity : {16, 99, 255}) {
        setOpacity(opacity);
        EXPECT_EQ(differences({1.0, 0, {}, opacity}), "") << opacity;
    }
}

TEST_F(CanvasMatchesRendererTest, OverlayAndPlacementsOverTheBackground) {
    state.core.session.showVisual = false;
    EXPECT_EQ(differences({1.0, 0, {false, true, true}, initialOverlayOpacity}), "");
}

TEST_F(CanvasMatchesRendererTest, TheVisualAlone) {
    state.core.session.showAttributes = false;
    state.core.document.level.placements.clear();
    EXPECT_EQ(differences({1.0, 0, {true, false, false}, initialOverlayOpacity}), "");
}

}  // namespace
}  // namespace zam
