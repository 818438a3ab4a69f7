// zam-e2e-write-jpeg <path> <width> <height>: writes a JPEG of one colour, for end-to-end tests whose
// pictures are larger than ImageMagick's configured limits allow.
#include <exception>
#include <iostream>
#include <string>

#include "test-support.hpp"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: " << argv[0] << " <path> <width> <height>\n";
        return 2;
    }
    try {
        zam::test::writeFile(argv[1], zam::test::encodeJpeg(std::stoi(argv[2]), std::stoi(argv[3]), {90, 130, 60}));
    } catch (const std::exception& error) {
        std::cerr << "error: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
