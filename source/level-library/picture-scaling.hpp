#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace zam {

// Which source pixels along one axis make each output pixel. Shrinking, output pixel o averages the
// source run [o * source / output, (o + 1) * source / output); growing (or keeping the size), it
// repeats the source pixel under its centre, floor((o + 1/2) * source / output).
struct AxisSpans {
    std::vector<std::uint32_t> first;  // per output pixel, its first source pixel
    std::vector<std::uint32_t> end;    // per output pixel, one past its last source pixel
};

AxisSpans axisSpans(std::uint32_t sourceSize, std::uint32_t outputSize);

// Rows of `channels` 8-bit values at the source size turned into rows at the output size, the source
// rows taken in order, top first; each finished output row goes to `emit` as soon as its last source
// row is in, rounded to the nearest value. Holds one row of sums, never a whole picture.
struct RowScaler {
    int channels = 0;
    bool sameSize = false;  // rows pass through untouched
    std::uint32_t sourceWidth = 0;
    std::uint32_t outputWidth = 0;
    AxisSpans columns;
    AxisSpans rows;
    std::vector<std::uint64_t> sums;     // of the output row being made
    std::vector<std::uint64_t> rowSums;  // of the source row just taken
    std::vector<std::uint8_t> output;    // the row handed out
    std::function<void(std::uint32_t y, const std::uint8_t* values)> emit;
};

RowScaler makeRowScaler(int channels, std::uint32_t sourceWidth, std::uint32_t sourceHeight, std::uint32_t outputWidth,
                        std::uint32_t outputHeight,
                        std::function<void(std::uint32_t y, const std::uint8_t* values)> emit);

// Takes source row `y` (sourceWidth x channels values); rows must come in order, each once.
void scaleRow(RowScaler& scaler, std::uint32_t y, const std::uint8_t* values);

// scaleRow for a caller that has summed source row `y` over each output column's span into `rowSums`
// itself (outputWidth x channels sums), from values it never spells out as bytes.
void scaleSummedRow(RowScaler& scaler, std::uint32_t y);

}  // namespace zam
