#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace zam {

inline constexpr std::string_view visualDecodeFailureMessage = "Could not decode visual JPEG";

struct DecodedSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    bool operator==(const DecodedSize&) const = default;
};

// The size a JPEG of width x height pixels decodes to at 1/denominator (1, 2, 4 or 8): each side
// rounded up.
DecodedSize scaledJpegSize(std::uint32_t width, std::uint32_t height, int denominator);

// The largest of 8, 4, 2 and 1 at which a JPEG of width x height still decodes to at least
// outputWidth x outputHeight, so a small picture of a big JPEG decodes a fraction of its pixels.
int jpegDenominatorFor(std::uint32_t width, std::uint32_t height, std::uint32_t outputWidth,
                       std::uint32_t outputHeight);

// Decodes a JPEG at 1/denominator of its size into red, green, blue rows, top first, handing each row
// to `take` as it is decoded; only a few rows are ever in memory. Returns the decoded size, which
// `start` learns before the first row. A JPEG that cannot be decoded raises visualDecodeFailureMessage;
// damage that the decoder can mend (a cut-off end) is mended silently.
DecodedSize decodeJpegRows(std::string_view jpeg, int denominator, const std::function<void(DecodedSize size)>& start,
                           const std::function<void(std::uint32_t y, const std::uint8_t* rgb)>& take);

// Decodes a whole JPEG into red, green, blue and alpha (always 255) rows, top first, straight into the
// buffer that `place` gives for the decoded size: 4 x width x height bytes, rows packed. Nothing of the
// picture's size is held beside that buffer. The colours are decodeJpegRows' at full size, the failures
// its failures.
DecodedSize decodeJpegRgba(std::string_view jpeg, const std::function<std::uint8_t*(DecodedSize size)>& place);

}  // namespace zam
