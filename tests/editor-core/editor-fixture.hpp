#pragma once

#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/editor-core.hpp"
#include "editing/document-operations.hpp"
#include "project-creation.hpp"
#include "test-support.hpp"

namespace zam::test {

// Far below any test level, so no point is in the status bar band.
inline constexpr float tallOutput = 100000.0f;

// A blank GG project written the way the launcher creates one, opened the way the editor opens it.
inline EditorCore openGgCore(const TempDir& dir, std::uint16_t width, std::uint16_t height,
                             const std::string& name = "cave.videvodo.json") {
    createGgProject(dir / name, width, height, "the earth");
    return openEditorCore(dir / name);
}

// A blank normal project over a real visual JPEG of the given size.
inline EditorCore openNormalCore(const TempDir& dir, std::uint16_t width, std::uint16_t height,
                                 const std::string& name = "cave.videvodo.json") {
    writeFile(dir / "picture.jpg", encodeJpeg(width, height));
    createNormalProject(dir / name, dir / "picture.jpg", {});
    return openEditorCore(dir / name);
}

// The screen point in the middle of a cell, for the view of `core`.
inline std::pair<float, float> screenOf(const EditorCore& core, int column, int row) {
    const auto& view = core.session.view;
    return {310.0f + view.panX + (static_cast<float>(column) + 0.5f) * view.zoom,
            52.0f + view.panY + (static_cast<float>(row) + 0.5f) * view.zoom};
}

inline char cellOf(const EditorCore& core, int column, int row) {
    return core.document.level
        .attributes[static_cast<std::size_t>(row) * core.document.level.width + static_cast<std::size_t>(column)];
}

// The overlay texture as the window holds it: every upload applied to a plain buffer of texels.
struct OverlayTexture {
    int width = 0;
    std::vector<std::uint8_t> texels;
};

inline void uploadBands(OverlayTexture& texture, const CompiledLevel& level, int opacity, const OverlayRect& rect) {
    forEachOverlayBand(level, opacity, rect, [&](const OverlayRect& band, const std::uint8_t* texels, int pitch) {
        for (int row = 0; row < band.height; ++row) {
            const std::size_t at = (static_cast<std::size_t>(band.y + row) * static_cast<std::size_t>(texture.width) +
                                    static_cast<std::size_t>(band.x)) *
                                   overlayBytesPerTexel;
            std::memcpy(texture.texels.data() + at,
                        texels + static_cast<std::size_t>(row) * static_cast<std::size_t>(pitch),
                        static_cast<std::size_t>(band.width) * overlayBytesPerTexel);
        }
    });
}

// The whole overlay of the level as one upload would lay it out.
inline OverlayTexture wholeOverlay(const CompiledLevel& level, int opacity) {
    OverlayTexture texture{level.width, std::vector<std::uint8_t>(static_cast<std::size_t>(level.width) * level.height *
                                                                  overlayBytesPerTexel)};
    uploadBands(texture, level, opacity, {0, 0, level.width, level.height});
    return texture;
}

// Uploads what the core marked since the last upload, as the window does after every event.
inline void uploadPending(OverlayTexture& texture, EditorCore& core) {
    for (const OverlayRect& part : takePendingUpload(core.overlay)) {
        uploadBands(texture, core.document.level, core.session.overlayOpacity, part);
    }
}

// Whether the texture, brought up to date, shows what a fresh whole upload would.
inline bool showsLevel(OverlayTexture& texture, EditorCore& core) {
    uploadPending(texture, core);
    return texture.texels == wholeOverlay(core.document.level, core.session.overlayOpacity).texels;
}

// The texel the window shows for a cell.
inline std::array<std::uint8_t, 4> shownTexel(const EditorCore& core, int column, int row) {
    std::array<std::uint8_t, 4> texel{};
    forEachOverlayBand(
        core.document.level, core.session.overlayOpacity, {column, row, 1, 1},
        [&](const OverlayRect&, const std::uint8_t* texels, int) { std::memcpy(texel.data(), texels, 4); });
    return texel;
}

// The pending overlay parts as one rectangle that holds them all (empty when none are pending).
inline OverlayRect unitedPending(const AttributeOverlay& overlay) {
    OverlayRect united{};
    for (const OverlayRect& part : overlay.pendingUpload) united = unite(united, part);
    return united;
}

}  // namespace zam::test
