#include "editing/parallax-choice.hpp"

#include <stb_image.h>

#include <stdexcept>
#include <system_error>

#include "compiled-level-file.hpp"
#include "editing/document-edit.hpp"
#include "file-bytes.hpp"
#include "file-system-paths.hpp"
#include "path-text.hpp"

namespace zam {

void chooseParallax(EditorCore& core, const std::filesystem::path& chosen) {
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info(pathText(chosen).c_str(), &width, &height, &channels) == 0) {
        throw std::runtime_error("Selected parallax is not a readable image");
    }
    Bytes bytes = readFileBytes(chosen);
    if (!hasJpegStart(bytes)) {
        throw std::runtime_error("Selected parallax must be a JPEG file");
    }
    const std::filesystem::path absolute = absoluteNormalPath(chosen);
    EditStep step;
    step.status = "parallax selected";
    editDocument(core, step, [&] {
        EditorDocument& document = core.document;
        document.project.parallaxPath = absolute;
        document.level.parallaxJpeg = bytes;
        document.parallaxCopy = shareBytes(std::move(bytes));
        document.level.config.rules.parallax = true;
    });
}

}  // namespace zam
