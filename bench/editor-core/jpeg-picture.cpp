// A helper of bench/big-maps rather than a benchmark: writes a painted-looking JPEG of a given size,
// or decodes one to RGBA with stb_image as the editor does, so the decode can be timed alone.
//
//   zam-bench-jpeg-picture --write <path> <width> <height>
//   zam-bench-jpeg-picture --decode <path>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <stb_image.h>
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

int decodePicture(const std::string& path) {
    const zam::Bytes jpeg = zam::readFileBytes(path);
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(jpeg.data()),
                                                  static_cast<int>(jpeg.size()), &width, &height, &channels, 4);
    if (pixels == nullptr) throw std::runtime_error(std::string("could not decode: ") + stbi_failure_reason());
    stbi_image_free(pixels);
    std::cout << width << "x" << height << "\n";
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
