#include "jpeg-decoding.hpp"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace zam {

namespace {

// libjpeg reports a fatal error through error_exit, which must not return: it jumps back to the
// decode, which then raises the error as an exception (libjpeg's C frames are never unwound).
struct JumpingErrors {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

[[noreturn]] void jumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<JumpingErrors*>(info->err)->back, 1); }

// Warnings about mended damage would reach standard error; the decode stays quiet.
void keepQuiet(j_common_ptr) {}

// Everything the decode holds lives here, made before the jump target, so a jump back skips no
// constructor or destructor.
struct Decompressor {
    jpeg_decompress_struct info{};
    JumpingErrors errors{};
    std::vector<std::uint8_t> row;
    ~Decompressor() { jpeg_destroy_decompress(&info); }
};

[[noreturn]] void failDecode() { throw std::runtime_error(std::string(visualDecodeFailureMessage)); }

}  // namespace

DecodedSize scaledJpegSize(std::uint32_t width, std::uint32_t height, int denominator) {
    const auto d = static_cast<std::uint32_t>(denominator);
    return {(width + d - 1) / d, (height + d - 1) / d};
}

int jpegDenominatorFor(std::uint32_t width, std::uint32_t height, std::uint32_t outputWidth,
                       std::uint32_t outputHeight) {
    for (const int denominator : {8, 4, 2}) {
        const DecodedSize size = scaledJpegSize(width, height, denominator);
        if (size.width >= outputWidth && size.height >= outputHeight) return denominator;
    }
    return 1;
}

DecodedSize decodeJpegRows(std::string_view jpeg, int denominator, const std::function<void(DecodedSize size)>& start,
                           const std::function<void(std::uint32_t y, const std::uint8_t* rgb)>& take) {
    if (jpeg.empty()) failDecode();
    Decompressor decompressor;
    jpeg_decompress_struct& info = decompressor.info;
    info.err = jpeg_std_error(&decompressor.errors.manager);
    decompressor.errors.manager.error_exit = jumpBack;
    decompressor.errors.manager.output_message = keepQuiet;
    jpeg_create_decompress(&info);
    if (setjmp(decompressor.errors.back) != 0) failDecode();

    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned int>(denominator);
    // The accurate integer transform gives the same pixels on every machine and system.
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);

    const DecodedSize size{info.output_width, info.output_height};
    start(size);
    decompressor.row.resize(std::size_t{size.width} * 3);
    JSAMPROW rows[1] = {decompressor.row.data()};
    while (info.output_scanline < info.output_height) {
        const std::uint32_t y = info.output_scanline;
        if (jpeg_read_scanlines(&info, rows, 1) != 1) failDecode();
        take(y, decompressor.row.data());
    }
    jpeg_finish_decompress(&info);
    return size;
}

}  // namespace zam
