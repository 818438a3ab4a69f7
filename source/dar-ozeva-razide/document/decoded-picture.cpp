#include "document/decoded-picture.hpp"

#include <cstdlib>
#include <new>

#include "document/picture-memory.hpp"

namespace zam {

void PictureFree::operator()(unsigned char* pixels) const { std::free(pixels); }

DecodedPicture decodeVisualPicture(std::string_view jpeg) {
    DecodedPicture picture;
    decodeJpegRgba(jpeg, [&picture](DecodedSize size) {
        const std::size_t bytes = std::size_t{4} * size.width * size.height;
        picture.pixels.reset(static_cast<unsigned char*>(allocatePictureMemory(bytes)));
        if (!picture.pixels) throw std::bad_alloc();
        picture.width = static_cast<int>(size.width);
        picture.height = static_cast<int>(size.height);
        return picture.pixels.get();
    });
    return picture;
}

}  // namespace zam
