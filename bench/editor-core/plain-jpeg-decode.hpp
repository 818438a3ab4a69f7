#pragma once

#include <jpeglib.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <string_view>

namespace zam::bench {

struct PlainPicture {
    unsigned width = 0;
    unsigned height = 0;
};

// The baseline of the editor's visual decode: libjpeg-turbo used as plainly as it can be, the whole
// picture into RGBA rows of one malloc'd buffer, freed at once. libjpeg's own error handling ends the
// program on a broken file: only good ones are timed.
inline PlainPicture plainRgbaDecode(std::string_view jpeg) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const std::size_t pitch = std::size_t{info.output_width} * 4;
    auto* pixels = static_cast<unsigned char*>(std::malloc(pitch * info.output_height));
    if (pixels == nullptr) throw std::bad_alloc();
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + info.output_scanline * pitch;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    const PlainPicture picture{info.output_width, info.output_height};
    jpeg_destroy_decompress(&info);
    std::free(pixels);
    return picture;
}

}  // namespace zam::bench
