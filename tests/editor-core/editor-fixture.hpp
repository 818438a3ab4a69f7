#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "editor-core.hpp"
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
    return core.document.level.attributes[static_cast<std::size_t>(row) * core.document.level.width +
                                          static_cast<std::size_t>(column)];
}

}  // namespace zam::test
