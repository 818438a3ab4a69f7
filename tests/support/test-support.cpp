/*
 * Makes the inputs that tests need and reads back what they produced: temporary directories, JPEG
 * and BMP images, a plain level, whole files and little-endian numbers inside byte strings. Other
 * helpers bring about awkward conditions, such as threads starting together, a file size limit or
 * a FIFO fed from a second thread. Helpers throw when an image library or a file fails them, which
 * keeps a broken set-up from passing for a result.
 */
#include "test-support.hpp"

#include <png.h>

#include <stb_image_write.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <condition_variable>
#include <csignal>
#include <fstream>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

namespace zam::test {

TempDir::TempDir() {
    std::random_device entropy;
    path =
        std::filesystem::temp_directory_path() / ("zam-test-" + std::to_string(entropy()) + std::to_string(entropy()));
    std::filesystem::create_directories(path);
}

// A test may have taken away the directory's permissions, without which its entries could not be
// removed, so the owner's are added back first. Errors go to an error_code because an exception
// leaving a destructor ends the program.
TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path, ignored);
}

Bytes jpegHeaderOnly(std::uint16_t width, std::uint16_t height) {
    Bytes b = {'\xFF', '\xD8', '\xFF', '\xE0', '\x00', '\x10', 'J',    'F',    'I',    'F',
               '\x00', '\x01', '\x01', '\x00', '\x00', '\x01', '\x00', '\x01', '\x00', '\x00'};
    // Height comes before width, each with its high byte first: a width of 300 is stored as 0x01
    // 0x2C.
    const Bytes frame = {'\xFF',
                         '\xC0',
                         '\x00',
                         '\x11',
                         '\x08',
                         static_cast<char>(height >> 8),
                         static_cast<char>(height & 0xFF),
                         static_cast<char>(width >> 8),
                         static_cast<char>(width & 0xFF),
                         '\x03',
                         '\x01',
                         '\x22',
                         '\x00',
                         '\x02',
                         '\x11',
                         '\x01',
                         '\x03',
                         '\x11',
                         '\x01'};
    b += frame;
    b += "\xFF\xD9";
    return b;
}

Bytes encodeJpeg(int width, int height, Rgb colour) {
    std::string pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height * 3);
    for (int i = 0; i < width * height; ++i) {
        pixels.push_back(static_cast<char>(colour.red));
        pixels.push_back(static_cast<char>(colour.green));
        pixels.push_back(static_cast<char>(colour.blue));
    }
    return encodeJpegPixels(width, height, pixels, 90);
}

// stb hands over the encoded data in pieces, which sink appends to out. Only a lambda without
// captures converts to a plain function pointer, so out travels through context. rgb must hold
// width * height * 3 bytes; its size is not checked here.
Bytes encodeJpegPixels(int width, int height, std::string_view rgb, int quality) {
    Bytes out;
    auto sink = [](void* context, void* data, int size) {
        static_cast<Bytes*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (!stbi_write_jpg_to_func(sink, &out, width, height, 3, rgb.data(), quality))
        throw std::runtime_error("stb could not encode a test JPEG");
    return out;
}

DecodedPng decodePng(std::string_view bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw std::runtime_error("libpng could not read a test PNG");
    // The stored format has to be noted before the next line replaces it with the one to convert
    // to. The buffer size below depends on that new format.
    const bool rgb8 = image.format == PNG_FORMAT_RGB;
    image.format = PNG_FORMAT_RGB;
    DecodedPng png{image.width, image.height, rgb8, Bytes(PNG_IMAGE_SIZE(image), '\0')};
    if (!png_image_finish_read(&image, nullptr, png.rgb.data(), 0, nullptr))
        throw std::runtime_error("libpng could not decode a test PNG");
    return png;
}

Bytes encodeBmp(int width, int height) {
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, and (15 + 3) / 4 * 4 makes
    // the row 16. The padding stays zero.
    const int rowBytes = (3 * width + 3) / 4 * 4;
    Bytes bytes(54 + static_cast<std::size_t>(rowBytes * height), '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    putU32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    putU32(bytes, 10, 54);
    putU32(bytes, 14, 40);
    putU32(bytes, 18, static_cast<std::uint32_t>(width));
    putU32(bytes, 22, static_cast<std::uint32_t>(height));
    putU16(bytes, 26, 1);
    putU16(bytes, 28, 24);
    // Red holds x and green holds y, so a decoded pixel tells where it came from while both stay
    // below 256. In a 2 by 2 image rows take 8 bytes, which puts y = 0 at byte 62 and y = 1 at 54.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows are stored bottom up, pixels as blue, green, red.
            const std::size_t at = 54 + static_cast<std::size_t>((height - 1 - y) * rowBytes + 3 * x);
            bytes[at] = 7;
            bytes[at + 1] = static_cast<char>(y);
            bytes[at + 2] = static_cast<char>(x);
        }
    }
    return bytes;
}

// Threads count waiting down under the mutex and sleep until the last arrival makes it 0. Each
// then calls racer with its own index, outside the lock so that the calls can overlap. An
// exception leaving racer would end the program.
void race(std::size_t count, const std::function<void(std::size_t)>& racer) {
    // A mutex and a condition rather than std::latch, whose wait can miss its wake-up in the MinGW
    // build's standard library and hang the test.
    std::mutex mutex;
    std::condition_variable allThere;
    std::size_t waiting = count;
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < count; ++i)
        threads.emplace_back([&, i] {
            {
                std::unique_lock lock(mutex);
                if (--waiting == 0)
                    allThere.notify_all();
                else
                    allThere.wait(lock, [&] { return waiting == 0; });
            }
            racer(i);
        });
    for (std::thread& thread : threads) thread.join();
}

std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "succeeded";
}

#ifdef _WIN32
std::string errorUnderFileSizeLimit(std::uint64_t, const std::function<void()>&) {
    throw std::logic_error("Windows has no file size limit; the test should have been skipped");
}
#else
// The limit holds for the whole process, other threads included. Only the soft limit is lowered,
// since an unprivileged process could not raise a lowered hard limit again. errorOf turns a
// std::exception from action into text, so the restoring lines are still reached.
std::string errorUnderFileSizeLimit(std::uint64_t maxBytes, const std::function<void()>& action) {
    rlimit saved{};
    if (::getrlimit(RLIMIT_FSIZE, &saved) != 0) throw std::runtime_error("test could not read the file size limit");
    rlimit limited = saved;
    limited.rlim_cur = maxBytes;
    // Past the limit the kernel raises SIGXFSZ; ignored, the write just fails.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &limited) != 0) throw std::runtime_error("test could not limit file sizes");
    const std::string error = errorOf(action);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    return error;
}
#endif

#ifndef _WIN32
// Opening a FIFO for writing blocks until a reader opens it, so this needs its own thread, and
// opened runs only after that. A write may take just part of the bytes; the loop goes on with the
// rest until none is left or a write fails.
FifoWriter::FifoWriter(const std::filesystem::path& path, Bytes bytes, std::function<void()> opened)
    : thread([path, bytes = std::move(bytes), opened = std::move(opened)] {
          const int fd = ::open(path.c_str(), O_WRONLY);
          if (fd < 0) return;
          if (opened) opened();
          for (std::string_view rest = bytes; !rest.empty();) {
              const ssize_t written = ::write(fd, rest.data(), rest.size());
              if (written <= 0) break;
              rest.remove_prefix(static_cast<std::size_t>(written));
          }
          ::close(fd);
      }) {}

// Destroying a thread that is still joinable would end the program. The join waits for the writer
// to finish, so a reader must have opened the FIFO.
FifoWriter::~FifoWriter() { thread.join(); }
#endif

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("test could not write " + path.string());
}

Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("test could not read " + path.string());
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void putU16(Bytes& bytes, std::size_t offset, std::uint16_t value) {
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>(value >> 8);
}

void putU32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t getU32(std::string_view bytes, std::size_t offset) {
    std::uint32_t value = 0;
    // Works from the highest byte down. Without the cast a byte of 0x80 or more could be
    // sign-extended and overwrite the bits above it.
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

Placement placed(PlacementKind kind, int x, int y, std::array<std::uint8_t, 5> values) {
    return {x, y, static_cast<std::uint8_t>(kind), values};
}

CompiledLevel ggLevel(std::uint16_t width, std::uint16_t height, std::uint8_t index) {
    CompiledLevel level;
    level.config.mode = LevelMode::Gg;
    level.width = width;
    level.height = height;
    // One byte per cell, all equal to index: 20 by 10 gives 200 bytes.
    level.attributes.assign(static_cast<std::size_t>(width) * height, static_cast<char>(index));
    return level;
}

}  // namespace zam::test
