#include "png-encoding.hpp"

#include <png.h>

#include <csetjmp>
#include <new>
#include <stdexcept>
#include <string_view>

#include "file-bytes.hpp"

namespace zam {

namespace {

// Rows are handed to the compressor in bands of about this many bytes, each band's output being one
// piece of the file.
constexpr std::size_t bandBytes = std::size_t{1} << 20;
// The fastest deflate level and the one filter that costs next to nothing: a picture mostly of
// photographs, where better compression buys little.
constexpr int compressionLevel = 1;
constexpr int rowFilter = PNG_FILTER_SUB;

struct PngEncoder {
    const PngRows& rows;
    png_structp png = nullptr;
    png_infop info = nullptr;
    Bytes piece;
    std::uint32_t nextRow = 0;
    bool started = false;
    bool finished = false;

    explicit PngEncoder(const PngRows& source) : rows(source) {}
    ~PngEncoder() { png_destroy_write_struct(&png, &info); }
};

[[noreturn]] void failEncode() { throw std::runtime_error("Could not encode PNG"); }

// libpng reports an error by a jump back into encodeBand, never by unwinding its C frames.
[[noreturn]] void jumpBack(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void keepQuiet(png_structp, png_const_charp) {}

void collect(png_structp png, png_bytep data, png_size_t size) {
    auto* encoder = static_cast<PngEncoder*>(png_get_io_ptr(png));
    try {
        encoder->piece.append(reinterpret_cast<const char*>(data), size);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory");
    }
}

void flushNothing(png_structp) {}

// The next band of rows (the header before the first, the end after the last) into `piece`. Returns
// false when libpng failed. Holds no object of its own, so a jump back skips no destructor.
bool encodeBand(PngEncoder& encoder) {
    if (setjmp(png_jmpbuf(encoder.png)) != 0) return false;
    const PngRows& rows = encoder.rows;
    if (!encoder.started) {
        png_set_write_fn(encoder.png, &encoder, collect, flushNothing);
        png_set_IHDR(encoder.png, encoder.info, rows.width, rows.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(encoder.png, compressionLevel);
        png_set_filter(encoder.png, PNG_FILTER_TYPE_BASE, rowFilter);
        png_write_info(encoder.png, encoder.info);
        if (rows.bytesPerPixel == 4) png_set_filler(encoder.png, 0, PNG_FILLER_AFTER);
        encoder.started = true;
    }
    const std::size_t rowBytes = std::size_t{rows.width} * static_cast<std::size_t>(rows.bytesPerPixel);
    std::size_t fed = 0;
    while (encoder.nextRow < rows.height && fed < bandBytes) {
        png_write_row(encoder.png, rows.rowAt(encoder.nextRow));
        ++encoder.nextRow;
        fed += rowBytes;
    }
    if (encoder.nextRow == rows.height) {
        png_write_end(encoder.png, encoder.info);
        encoder.finished = true;
    }
    return true;
}

}  // namespace

void writePngFile(const std::filesystem::path& path, const PngRows& rows) {
    if (rows.width == 0 || rows.height == 0 || (rows.bytesPerPixel != 3 && rows.bytesPerPixel != 4))
        throw std::invalid_argument("A PNG needs a size and 3 or 4 bytes a pixel");
    PngEncoder encoder(rows);
    encoder.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpBack, keepQuiet);
    if (encoder.png == nullptr) failEncode();
    encoder.info = png_create_info_struct(encoder.png);
    if (encoder.info == nullptr) failEncode();
    writeFileBytes(path, [&encoder]() -> std::string_view {
        encoder.piece.clear();
        // The compressor may keep a whole band to itself; an empty piece would end the file.
        while (encoder.piece.empty() && !encoder.finished)
            if (!encodeBand(encoder)) failEncode();
        return encoder.piece;
    });
}

}  // namespace zam
