/*
 * Scales a picture one source row at a time, averaging pixels along an axis that shrinks and
 * repeating them along one that grows. makeRowScaler works out the spans of both axes once.
 * scaleRow then sums a row across its columns, and addRowSums adds that down into the output rows
 * it belongs to, emitting each when its last source row arrives. The running sums live in the
 * scaler between calls, so one scaler serves one picture at a time.
 */
#include "picture-scaling.hpp"

#include <algorithm>
#include <stdexcept>

namespace zam {

AxisSpans axisSpans(std::uint32_t sourceSize, std::uint32_t outputSize) {
    AxisSpans spans;
    spans.first.resize(outputSize);
    spans.end.resize(outputSize);
    const std::uint64_t source = sourceSize;
    const std::uint64_t output = outputSize;
    for (std::uint64_t o = 0; o < output; ++o) {
        // Shrinking 5 to 2 gives the spans [0, 2) and [2, 5): each run ends where the next begins,
        // so every source pixel counts once.
        if (sourceSize > outputSize) {
            spans.first[o] = static_cast<std::uint32_t>(o * source / output);
            spans.end[o] = static_cast<std::uint32_t>((o + 1) * source / output);
        } else {
            // Doubling both sides keeps the half of the centre in whole numbers: growing 2 to 5
            // takes source pixels 0, 0, 1, 1, 1.
            spans.first[o] = static_cast<std::uint32_t>((2 * o + 1) * source / (2 * output));
            spans.end[o] = spans.first[o] + 1;
        }
    }
    return spans;
}

RowScaler makeRowScaler(int channels, std::uint32_t sourceWidth, std::uint32_t sourceHeight, std::uint32_t outputWidth,
                        std::uint32_t outputHeight,
                        std::function<void(std::uint32_t y, const std::uint8_t* values)> emit) {
    // A zero source size would still yield spans one pixel long, pointing at pixels that do not
    // exist.
    if (channels <= 0 || sourceWidth == 0 || sourceHeight == 0 || outputWidth == 0 || outputHeight == 0)
        throw std::invalid_argument("A picture to scale needs a size");
    RowScaler scaler;
    scaler.channels = channels;
    scaler.sameSize = sourceWidth == outputWidth && sourceHeight == outputHeight;
    scaler.sourceWidth = sourceWidth;
    scaler.outputWidth = outputWidth;
    scaler.columns = axisSpans(sourceWidth, outputWidth);
    scaler.rows = axisSpans(sourceHeight, outputHeight);
    const std::size_t values = std::size_t{outputWidth} * static_cast<std::size_t>(channels);
    scaler.sums.assign(values, 0);
    scaler.rowSums.assign(values, 0);
    scaler.output.assign(values, 0);
    scaler.emit = std::move(emit);
    return scaler;
}

namespace {

void sumColumns(RowScaler& scaler, const std::uint8_t* values) {
    const auto channels = static_cast<std::size_t>(scaler.channels);
    std::uint64_t* out = scaler.rowSums.data();
    for (std::size_t o = 0; o < scaler.outputWidth; ++o, out += channels) {
        const std::uint8_t* pixel = values + std::size_t{scaler.columns.first[o]} * channels;
        const std::uint8_t* const end = values + std::size_t{scaler.columns.end[o]} * channels;
        // The first pixel is assigned rather than added, which wipes what the previous source row
        // left in rowSums.
        for (std::size_t c = 0; c < channels; ++c) out[c] = pixel[c];
        for (pixel += channels; pixel < end; pixel += channels)
            for (std::size_t c = 0; c < channels; ++c) out[c] += pixel[c];
    }
}

void emitRow(RowScaler& scaler, std::uint32_t outputY) {
    const auto channels = static_cast<std::size_t>(scaler.channels);
    const std::uint64_t height = scaler.rows.end[outputY] - scaler.rows.first[outputY];
    for (std::size_t o = 0; o < scaler.outputWidth; ++o) {
        const std::uint64_t count = height * (scaler.columns.end[o] - scaler.columns.first[o]);
        for (std::size_t c = 0; c < channels; ++c) {
            const std::size_t i = o * channels + c;
            // Adding half the count before dividing rounds to nearest: a sum of 10 over 4 pixels
            // gives (10 + 2) / 4 = 3.
            scaler.output[i] = static_cast<std::uint8_t>((scaler.sums[i] + count / 2) / count);
        }
    }
    scaler.emit(outputY, scaler.output.data());
}

}  // namespace

namespace {

// The output rows that source row `y` belongs to, from the first: one when shrinking, none or
// several when growing.
std::uint32_t firstOutputRow(const RowScaler& scaler, std::uint32_t y) {
    const AxisSpans& rows = scaler.rows;
    // The ends never descend, so a binary search finds the first span still open at y. With 5 rows
    // shrunk to 2 the ends are 2 and 5, and source row 2 lands in output row 1.
    return static_cast<std::uint32_t>(std::upper_bound(rows.end.begin(), rows.end.end(), y) - rows.end.begin());
}

bool feedsOutput(const RowScaler& scaler, std::uint32_t o, std::uint32_t y) {
    return o < scaler.rows.first.size() && scaler.rows.first[o] <= y;
}

void addRowSums(RowScaler& scaler, std::uint32_t o, std::uint32_t y) {
    const AxisSpans& rows = scaler.rows;
    for (; feedsOutput(scaler, o, y); ++o) {
        // A span's first source row replaces the sums, so they need no clearing between output
        // rows. When growing, every span is one row long, so each repeat is replaced and emitted
        // at once.
        if (rows.first[o] == y)
            scaler.sums = scaler.rowSums;
        else
            for (std::size_t i = 0; i < scaler.sums.size(); ++i) scaler.sums[i] += scaler.rowSums[i];
        if (rows.end[o] == y + 1) emitRow(scaler, o);
    }
}

}  // namespace

void scaleRow(RowScaler& scaler, std::uint32_t y, const std::uint8_t* values) {
    if (scaler.sameSize) {
        // The caller's own pointer is passed on here, not the scaler's output buffer.
        scaler.emit(y, values);
        return;
    }
    const std::uint32_t o = firstOutputRow(scaler, y);
    if (!feedsOutput(scaler, o, y)) return;
    sumColumns(scaler, values);
    addRowSums(scaler, o, y);
}

// There is no same-size shortcut here: the sums are read from rowSums even then, so the caller
// fills them before every call.
void scaleSummedRow(RowScaler& scaler, std::uint32_t y) { addRowSums(scaler, firstOutputRow(scaler, y), y); }

}  // namespace zam
