/*
 * Prepares the standard streams before runCompiler, whose result becomes the exit status.
 */
#include <iostream>

#include "command-line.hpp"
#include "program-arguments.hpp"

int main(int argc, char** argv) {
    zam::useBinaryStandardStreams();
    return zam::runCompiler(zam::programArguments(argc, argv), std::cout, std::cerr);
}
