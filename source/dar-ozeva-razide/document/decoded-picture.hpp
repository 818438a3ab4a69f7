#pragma once

#include <memory>
#include <string_view>

#include "file-system-calls.hpp"
#include "jpeg-decoding.hpp"

namespace zam {

// Frees a picture's pixels: those of allocatePictureMemory, through which stb_image allocates too.
struct PictureFree {
    void operator()(unsigned char* pixels) const;
};

// A decoded picture, 4 bytes (RGBA) per pixel, rows top first: the layout of an ABGR8888 texture.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char, PictureFree> pixels;
};

// The visual JPEG's pixels, decoded by the level renderer's decoder straight into the picture's own
// memory; raises visualDecodeFailureMessage when the bytes are not a picture.
DecodedPicture decodeVisualPicture(std::string_view jpeg);

// The pixels of the picture in an open file (any that stb_image decodes), read from its start as the
// decoder asks, so the file is never whole in memory beside them; no pixels where it does not decode.
DecodedPicture decodePictureFile(const SystemFile& file);

}  // namespace zam
