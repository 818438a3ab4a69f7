/*
 * Checks a chosen picture completely before touching the document, then stores its path, its bytes
 * and the parallax rule as one edit. A failed check throws, leaving the document and its undo
 * history as they were.
 */
#include "editing/parallax-choice.hpp"

#include <stb_image.h>

#include <climits>
#include <stdexcept>
#include <system_error>

#include "compiled-level-file.hpp"
#include "editing/document-edit.hpp"
#include "file-bytes.hpp"
#include "file-status.hpp"
#include "file-system-paths.hpp"

namespace zam {

namespace {

// Whether a picture's size can be told without decoding it: a JPEG's from its frame header, any other
// picture's by stb_image, which reads no JPEGs.
bool tellsItsSize(std::string_view bytes) {
    if (hasJpegStart(bytes)) {
        const std::optional<JpegSize> size = findJpegSize(bytes);
        return size && size->width > 0 && size->height > 0;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // stb_image takes the length as an int, so larger input is refused before the cast could
    // change its value.
    return bytes.size() <= INT_MAX &&
           stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &width,
                                 &height, &channels) != 0;
}

}  // namespace

void chooseParallax(EditorCore& core, const std::filesystem::path& chosen) {
    const char* const unreadable = "Selected parallax is not a readable image";
    if (probeFileType(chosen) != std::filesystem::file_type::regular) throw std::runtime_error(unreadable);
    Bytes bytes = readFileBytes(chosen);
    if (!tellsItsSize(bytes)) throw std::runtime_error(unreadable);
    // Reached by pictures such as a PNG, which are readable but of the wrong kind and so get a
    // more exact message.
    if (!hasJpegStart(bytes)) {
        throw std::runtime_error("Selected parallax must be a JPEG file");
    }
    const std::filesystem::path absolute = absoluteNormalPath(chosen);
    EditStep step;
    step.status = "parallax selected";
    editDocument(core, step, [&] {
        EditorDocument& document = core.document;
        document.project.parallaxPath = absolute;
        // Copied first, because the next line moves the bytes away.
        document.level.parallaxJpeg = bytes;
        document.parallaxCopy = shareBytes(std::move(bytes));
        document.level.config.rules.parallax = true;
    });
}

}  // namespace zam
