#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zam {

// Runs one compiler invocation (arguments without the program name) and returns its exit code:
// 0 success, 1 failure or findings or differences, 2 usage. "--help" alone prints the usage text and
// "--version" alone the version, both on `out` with exit code 0.
int runCompiler(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace zam
