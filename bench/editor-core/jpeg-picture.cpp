// A helper of bench/big-maps rather than a benchmark: writes a painted-looking JPEG of a given size,
// or decodes one with libjpeg-turbo as plainly as it can be used, into RGBA rows of one buffer, so that
// the decode the editor cannot avoid can be timed alone.
//
//   zam-bench-jpeg-picture --write <path> <width> <height>
//   zam-bench-jpeg-picture --decode <path>

#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "file-bytes.hpp"
#include "painted-picture.hpp"
#include "plain-jpeg-decode.hpp"

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        if (args.size() == 4 && args[0] == "--write") {
            zam::writeFileBytes(args[1], zam::bench::paintedJpeg(std::stoi(args[2]), std::stoi(args[3])));
            return 0;
        }
        if (args.size() == 2 && args[0] == "--decode") {
            const zam::bench::PlainPicture picture = zam::bench::plainRgbaDecode(zam::readFileBytes(args[1]));
            std::cout << picture.width << "x" << picture.height << "\n";
            return 0;
        }
    } catch (const std::exception& error) {
        std::cerr << "error: " << error.what() << "\n";
        return 1;
    }
    std::cerr << "usage: " << argv[0] << " --write <path> <width> <height> | --decode <path>\n";
    return 2;
}
