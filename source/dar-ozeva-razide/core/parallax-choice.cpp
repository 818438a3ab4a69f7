/*
 * Makes a chosen JPEG the document's parallax picture and switches the parallax rule on. The file
 * is checked and read before the undo point is recorded, so a refused picture leaves the document
 * and its history as they were.
 */
#include "parallax-choice.hpp"

#include <stb_image.h>

#include <stdexcept>
#include <system_error>

#include "document-operations.hpp"
#include "editor-title.hpp"
#include "file-bytes.hpp"

namespace zam {

void chooseParallax(EditorCore& core, const std::filesystem::path& chosen) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // This reads only the image header and accepts other formats as well, hence the separate JPEG
    // test below.
    if (stbi_info(chosen.string().c_str(), &width, &height, &channels) == 0) {
        throw std::runtime_error("Selected parallax is not a readable image");
    }
    Bytes bytes = readFileBytes(chosen);
    // A JPEG begins with FF D8. The casts matter where char is signed, as 0xFF would otherwise
    // compare as -1.
    if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xD8) {
        throw std::runtime_error("Selected parallax must be a JPEG file");
    }
    recordUndoPoint(core);
    // The throwing overload would name its failure "cannot make absolute path"; it is "absolute" here
    // as everywhere else.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(chosen, error);
    if (error) throw std::filesystem::filesystem_error("absolute", chosen, error);
    EditorDocument& document = core.document;
    document.project.parallaxPath = absolute.lexically_normal();
    // The level takes a copy first, because the next line moves the bytes away.
    document.level.parallaxJpeg = bytes;
    document.parallaxCopy = shareBytes(std::move(bytes));
    document.level.config.rules.parallax = true;
    document.modified = true;
    refreshTitle(core, "parallax selected");
}

}  // namespace zam
