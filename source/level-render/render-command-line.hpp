#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zam {

// Runs one renderer invocation (arguments without the program name) and returns its exit code:
// 0 success (nothing printed), 1 failure ("error: " and the message on `err`, no picture written),
// 2 usage (the problem and the usage text on `err`). "--help" alone prints the usage text and "--version"
// alone the version, both on `out` with exit code 0.
int runRenderer(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace zam
