#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

namespace zam {

// Where a picture's rows come from: row y of `width` pixels, `bytesPerPixel` bytes each (3 for red,
// green, blue; 4 for red, green, blue and a spare byte that is left out of the file).
struct PngRows {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bytesPerPixel = 3;
    std::function<const std::uint8_t*(std::uint32_t y)> rowAt;
};

// Writes the rows as an 8-bit RGB PNG through writeFileBytes, encoded while it writes: all or nothing,
// with its messages. Compression is set for speed, not the smallest file. The same rows give the same
// bytes on every system.
void writePngFile(const std::filesystem::path& path, const PngRows& rows);

}  // namespace zam
