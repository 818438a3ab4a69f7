/*
 * Switches the streams to binary, then returns the renderer's exit code.
 */
#include <iostream>

#include "program-arguments.hpp"
#include "render-command-line.hpp"

int main(int argc, char** argv) {
    zam::useBinaryStandardStreams();
    return zam::runRenderer(zam::programArguments(argc, argv), std::cout, std::cerr);
}
