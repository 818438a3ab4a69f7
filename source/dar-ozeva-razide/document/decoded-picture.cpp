#include "document/decoded-picture.hpp"

#include <stb_image.h>

#include <stdexcept>
#include <string>

namespace zam {

void PictureFree::operator()(unsigned char* pixels) const { stbi_image_free(pixels); }

DecodedPicture decodeVisualPicture(std::string_view jpeg) {
    DecodedPicture picture;
    int channels = 0;
    picture.pixels.reset(stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(jpeg.data()),
                                               static_cast<int>(jpeg.size()), &picture.width, &picture.height,
                                               &channels, 4));
    if (!picture.pixels) throw std::runtime_error(std::string(visualDecodeFailureMessage));
    return picture;
}

}  // namespace zam
