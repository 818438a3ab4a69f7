// A helper of bench/big-maps rather than a benchmark: writes a painted-looking JPEG of a given size,
// or decodes one with libjpeg-turbo as plainly as it can be used, into RGBA rows of one buffer, so that
// the decode the editor cannot avoid can be timed alone.
//
//   zam-bench-jpeg-picture --write <path> <width> <height>
//   zam-bench-jpeg-picture --decode <path>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <stb_image_write.h>

#include "file-bytes.hpp"

namespace {

void appendToBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// Sky, hills and ground with some texture: compresses like a real level picture, not like a flat one.
int writePicture(const std::string& path, int width, int height) {
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            const int ground = height / 3 + (x * 7 % 97) + (x / 64 % 5) * 11;
            const int grain = (x * 31 + y * 17) % 23;
            if (y < ground) {
                p[0] = static_cast<unsigned char>(60 + y * 80 / height);
                p[1] = static_cast<unsigned char>(110 + y * 60 / height);
                p[2] = 200;
            } else {
                p[0] = static_cast<unsigned char>(90 + grain * 3);
                p[1] = static_cast<unsigned char>(70 + grain * 2 + (x / 16 + y / 8) % 9);
                p[2] = static_cast<unsigned char>(40 + grain);
            }
        }
    }
    std::string jpeg;
    if (!stbi_write_jpg_to_func(appendToBytes, &jpeg, width, height, 3, rgb.data(), 85))
        throw std::runtime_error("could not encode the picture");
    zam::writeFileBytes(path, jpeg);
    return 0;
}

// libjpeg's own error handling, which ends the program on a broken file: this only times good ones.
int decodePicture(const std::string& path) {
    const zam::Bytes jpeg = zam::readFileBytes(path);
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const std::size_t pitch = std::size_t{info.output_width} * 4;
    auto* pixels = static_cast<unsigned char*>(std::malloc(pitch * info.output_height));
    if (pixels == nullptr) throw std::bad_alloc();
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + info.output_scanline * pitch;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    std::cout << info.output_width << "x" << info.output_height << "\n";
    jpeg_destroy_decompress(&info);
    std::free(pixels);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        if (args.size() == 4 && args[0] == "--write")
            return writePicture(args[1], std::stoi(args[2]), std::stoi(args[3]));
        if (args.size() == 2 && args[0] == "--decode") return decodePicture(args[1]);
    } catch (const std::exception& error) {
        std::cerr << "error: " << error.what() << "\n";
        return 1;
    }
    std::cerr << "usage: " << argv[0] << " --write <path> <width> <height> | --decode <path>\n";
    return 2;
}
