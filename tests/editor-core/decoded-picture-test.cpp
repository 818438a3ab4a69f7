/*
 * Checks that the editor's decoded picture has the same colours as the rows of the JPEG decoder,
 * with an alpha of 255 added, and that undecodable input fails with one fixed message.
 */
#include "document/decoded-picture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test-support.hpp"

namespace zam {
namespace {

TEST(DecodedPicture, TheVisualIsTheRenderersDecodeWithOpaqueAlpha) {
    std::string rgb;
    // Red climbs to 40 * 6 = 240 while green falls from 200 to 55, so exchanged channels or axes
    // would show.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 41; ++x)
            rgb += {static_cast<char>(x * 6), static_cast<char>(200 - y * 5), static_cast<char>((x * y) % 256)};
    const Bytes jpeg = test::encodeJpegPixels(41, 30, rgb, 85);

    const DecodedPicture picture = decodeVisualPicture(jpeg);
    ASSERT_EQ(picture.width, 41);
    ASSERT_EQ(picture.height, 30);
    ASSERT_TRUE(picture.pixels);
    // The renderer draws the same JPEG from these rows, at full size.
    std::vector<std::uint8_t> rows;
    // JPEG is lossy, so the expected values come from a second decode and not from the pixels that
    // were encoded.
    decodeJpegRows(
        jpeg, 1, [](DecodedSize) {},
        [&](std::uint32_t, const std::uint8_t* row) { rows.insert(rows.end(), row, row + 41 * 3); });
    ASSERT_EQ(rows.size(), std::size_t{41} * 30 * 3);
    for (std::size_t pixel = 0; pixel < std::size_t{41} * 30; ++pixel) {
        // The picture has four bytes per pixel and the rows have three: pixel 2 starts at byte 8
        // here and at byte 6 there.
        const unsigned char* texel = picture.pixels.get() + pixel * 4;
        ASSERT_EQ(texel[0], rows[pixel * 3]) << pixel;
        ASSERT_EQ(texel[1], rows[pixel * 3 + 1]) << pixel;
        ASSERT_EQ(texel[2], rows[pixel * 3 + 2]) << pixel;
        ASSERT_EQ(texel[3], 255) << pixel;
    }
}

TEST(DecodedPicture, WhatIsNoPictureFailsWithTheVisualsMessage) {
    for (const Bytes& bad : {Bytes(), Bytes("\xFF\xD8 but nothing else"), test::jpegHeaderOnly(16, 16)})
        EXPECT_EQ(test::errorOf([&] { decodeVisualPicture(bad); }), "Could not decode visual JPEG");
}

}  // namespace
}  // namespace zam
