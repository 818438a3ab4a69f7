#pragma once

#include <stb_image_write.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace zam::bench {

// A JPEG of width x height pixels that compresses like a real level picture, not like a flat one:
// sky, hills and ground with some texture, at quality 85.
inline std::string paintedJpeg(int width, int height) {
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
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (!stbi_write_jpg_to_func(append, &jpeg, width, height, 3, rgb.data(), 85))
        throw std::runtime_error("could not encode the picture");
    return jpeg;
}

}  // namespace zam::bench
