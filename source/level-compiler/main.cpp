#include <iostream>

#include "command-line.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return zam::runCompiler(arguments, std::cout, std::cerr);
}
