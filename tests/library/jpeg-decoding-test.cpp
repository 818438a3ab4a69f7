/*
 * Compares two ways of decoding the same JPEG: decodeJpegRows, which hands out packed RGB rows,
 * and decodeJpegRgba, which asks a callback for a buffer and fills it with RGBA pixels. The row
 * decode serves as the reference for the colours, and alpha must be 255 throughout. Unusable input
 * must fail before a buffer is requested, while a truncated picture still decodes at its full
 * size.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "jpeg-decoding.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

// A picture with detail in every colour, so that chroma subsampling and the transform both show.
Bytes detailedJpeg(int width, int height) {
    std::string rgb;
    // Red rises with x and blue with y, while green steps by 7 per column and 13 per row and wraps
    // at 256, giving sharp edges.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgb += {static_cast<char>(x * 255 / width), static_cast<char>((x * 7 + y * 13) % 256),
                    static_cast<char>(y * 255 / height)};
    return test::encodeJpegPixels(width, height, rgb, 90);
}

// What decodeJpegRows gives at full size: red, green, blue rows, packed.
std::vector<std::uint8_t> rgbRows(std::string_view jpeg) {
    std::vector<std::uint8_t> rgb;
    DecodedSize decoded;
    decodeJpegRows(
        jpeg, 1, [&](DecodedSize size) { decoded = size; },
        [&](std::uint32_t y, const std::uint8_t* row) {
            // Rows must come from the top down with none skipped or repeated: at width 37, row 2
            // must find 2 * 37 * 3 = 222 bytes collected. The size callback has to run first, as
            // the width is used here.
            EXPECT_EQ(rgb.size(), std::size_t{y} * decoded.width * 3);
            rgb.insert(rgb.end(), row, row + std::size_t{decoded.width} * 3);
        });
    return rgb;
}

struct RgbaPicture {
    DecodedSize size;
    std::vector<std::uint8_t> pixels;
    int placed = 0;
};

RgbaPicture rgbaPicture(std::string_view jpeg) {
    RgbaPicture picture;
    const DecodedSize returned = decodeJpegRgba(jpeg, [&](DecodedSize size) {
        ++picture.placed;
        picture.size = size;
        // Starting from zero means an alpha of 255 can only come from the decoder. The vector is
        // not resized afterwards, so the returned pointer stays valid during the decode.
        picture.pixels.assign(std::size_t{size.width} * size.height * 4, 0);
        return picture.pixels.data();
    });
    EXPECT_EQ(returned, picture.size);
    return picture;
}

TEST(JpegDecoding, RgbaIntoThePlacedBufferIsTheRowDecodeWithOpaqueAlpha) {
    // Odd sizes: partial blocks and a last batch of rows shorter than the others.
    for (const auto& [width, height] : {std::pair{37, 21}, std::pair{64, 48}, std::pair{19, 53}}) {
        const Bytes jpeg = detailedJpeg(width, height);
        const RgbaPicture picture = rgbaPicture(jpeg);
        ASSERT_EQ(picture.placed, 1);
        ASSERT_EQ(picture.size, (DecodedSize{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)}));
        const std::vector<std::uint8_t> rgb = rgbRows(jpeg);
        ASSERT_EQ(rgb.size(), picture.pixels.size() / 4 * 3);
        for (std::size_t pixel = 0; pixel < rgb.size() / 3; ++pixel) {
            for (std::size_t c = 0; c < 3; ++c)
                ASSERT_EQ(picture.pixels[pixel * 4 + c], rgb[pixel * 3 + c])
                    << width << " pixel " << pixel << " channel " << c;
            ASSERT_EQ(picture.pixels[pixel * 4 + 3], 255) << width << " pixel " << pixel;
        }
    }
}

TEST(JpegDecoding, RgbaFailuresAreTheDecodersMessageAndPlaceNothingForABadHeader) {
    int placed = 0;
    const auto place = [&](DecodedSize) -> std::uint8_t* {
        // Counting before the throw exposes a call even if the decoder turned the exception into
        // its own message.
        ++placed;
        throw std::logic_error("a buffer was asked for");
    };
    for (const Bytes& bad : {Bytes(), Bytes("not a picture"), test::jpegHeaderOnly(32, 16)})
        EXPECT_EQ(test::errorOf([&] { decodeJpegRgba(bad, place); }), "Could not decode visual JPEG");
    EXPECT_EQ(placed, 0);

    // A cut-off end is mended, as the row decode mends it: the picture keeps its size.
    const Bytes jpeg = detailedJpeg(64, 48);
    // Only the size is compared, as the pixels after the cut cannot match the full picture.
    const RgbaPicture cut = rgbaPicture(jpeg.substr(0, jpeg.size() * 2 / 3));
    EXPECT_EQ(cut.size, (DecodedSize{64, 48}));
}

}  // namespace
}  // namespace zam
