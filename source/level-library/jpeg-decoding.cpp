#include "jpeg-decoding.hpp"

#include <algorithm>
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
    std::vector<JSAMPROW> rows;
    ~Decompressor() { jpeg_destroy_decompress(&info); }
};

[[noreturn]] void failDecode() { throw std::runtime_error(std::string(visualDecodeFailureMessage)); }

// Where the decoded rows go: `start` learns the size before the first row; then up to `rowsAtOnce`
// rows at a time are decoded, row y into rowAt(y), and `taken` hears of each batch as it is done.
struct RowTarget {
    J_COLOR_SPACE colours = JCS_RGB;
    std::uint32_t rowsAtOnce = 1;
    std::function<void(DecodedSize size)> start;
    std::function<std::uint8_t*(std::uint32_t y)> rowAt;
    std::function<void(std::uint32_t first, std::uint32_t count)> taken;
};

DecodedSize decode(std::string_view jpeg, int denominator, const RowTarget& target) {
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
    info.out_color_space = target.colours;
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned int>(denominator);
    // The accurate integer transform gives the same pixels on every machine and system.
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);

    const DecodedSize size{info.output_width, info.output_height};
    target.start(size);
    decompressor.rows.resize(target.rowsAtOnce);
    while (info.output_scanline < info.output_height) {
        const std::uint32_t first = info.output_scanline;
        const std::uint32_t wanted = std::min(target.rowsAtOnce, info.output_height - first);
        for (std::uint32_t i = 0; i < wanted; ++i) decompressor.rows[i] = target.rowAt(first + i);
        const JDIMENSION read = jpeg_read_scanlines(&info, decompressor.rows.data(), wanted);
        if (read == 0) failDecode();
        if (target.taken) target.taken(first, read);
    }
    jpeg_finish_decompress(&info);
    return size;
}

// Rows decoded straight into a whole picture are asked for a few at a time: fewer calls into the
// decoder, and libjpeg writes each row where it belongs either way.
constexpr std::uint32_t pictureRowsAtOnce = 16;
constexpr std::size_t rgbaChannels = 4;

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
    std::vector<std::uint8_t> row;
    return decode(jpeg, denominator,
                  {JCS_RGB, 1,
                   [&](DecodedSize size) {
                       row.resize(std::size_t{size.width} * 3);
                       start(size);
                   },
                   [&](std::uint32_t) { return row.data(); },
                   [&](std::uint32_t first, std::uint32_t) { take(first, row.data()); }});
}

DecodedSize decodeJpegRgba(std::string_view jpeg, const std::function<std::uint8_t*(DecodedSize size)>& place) {
    std::uint8_t* pixels = nullptr;
    std::size_t pitch = 0;
    return decode(jpeg, 1,
                  {JCS_EXT_RGBA,
                   pictureRowsAtOnce,
                   [&](DecodedSize size) {
                       pixels = place(size);
                       pitch = std::size_t{size.width} * rgbaChannels;
                   },
                   [&](std::uint32_t y) { return pixels + y * pitch; },
                   {}});
}

}  // namespace zam
