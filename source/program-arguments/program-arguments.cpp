#include "program-arguments.hpp"

namespace zam {

std::vector<std::string> programArguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

// Standard streams pass bytes unchanged here already.
void useBinaryStandardStreams() {}

}  // namespace zam
