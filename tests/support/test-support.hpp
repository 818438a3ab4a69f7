#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "level-model.hpp"

namespace zam::test {

// A fresh directory under the system's temporary directory, removed with everything in it.
struct TempDir {
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path path;
    std::filesystem::path operator/(std::string_view name) const { return path / std::filesystem::path(name); }
};

// Smallest bytes that probeJpegSize measures as width x height (SOI, an APP0 segment, SOF0, EOI).
// Not decodable: use encodeJpeg where pixels matter.
Bytes jpegHeaderOnly(std::uint16_t width, std::uint16_t height);

// A real, decodable JPEG of one flat colour, written with stb_image_write.
Bytes encodeJpeg(int width, int height, Rgb colour = {40, 90, 160});

// A JPEG of width x height pixels given as red, green, blue bytes, written with stb_image_write.
Bytes encodeJpegPixels(int width, int height, std::string_view rgb, int quality);

// A PNG's pixels as red, green, blue bytes, rows top first; `rgb8` tells whether the file itself is
// 8-bit RGB.
struct DecodedPng {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool rgb8 = false;
    Bytes rgb;
};

DecodedPng decodePng(std::string_view bytes);

// A 24-bit BMP of width x height pixels in which pixel (x, y) is (red, green, blue) = (x, y, 7).
Bytes encodeBmp(int width, int height);

// Runs `racer(i)` for every i below `count`, each on a thread of its own, all let go at once once every
// thread has started, and waits for them all.
void race(std::size_t count, const std::function<void(std::size_t)>& racer);

// The failure text of an action, or "succeeded".
std::string errorOf(const std::function<void()>& action);

// errorOf, with files limited to `maxBytes`: a longer write fails midway, even for root. Not on
// Windows.
std::string errorUnderFileSizeLimit(std::uint64_t maxBytes, const std::function<void()>& action);

#ifndef _WIN32
// Writes `bytes` into the FIFO at `path` on another thread, once a reader has opened it; `opened` runs
// in between. A reader that stops early is no failure. The destructor waits for the thread.
struct FifoWriter {
    FifoWriter(const std::filesystem::path& path, Bytes bytes, std::function<void()> opened = {});
    ~FifoWriter();
    FifoWriter(const FifoWriter&) = delete;
    FifoWriter& operator=(const FifoWriter&) = delete;

    std::thread thread;
};
#endif

void writeFile(const std::filesystem::path& path, std::string_view bytes);
Bytes readFile(const std::filesystem::path& path);

void putU16(Bytes& bytes, std::size_t offset, std::uint16_t value);
void putU32(Bytes& bytes, std::size_t offset, std::uint32_t value);
std::uint32_t getU32(std::string_view bytes, std::size_t offset);

// A placement of `kind` at (x, y) with the given slot values.
Placement placed(PlacementKind kind, int x, int y, std::array<std::uint8_t, 5> values = {});

// A GG level of the given size, filled with `index`, defaults elsewhere.
CompiledLevel ggLevel(std::uint16_t width, std::uint16_t height, std::uint8_t index = 1);

}  // namespace zam::test
