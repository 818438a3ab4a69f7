#pragma once

#include <string>
#include <vector>

namespace zam {

// The program's arguments after its name, as UTF-8 text whatever the system hands them over in.
std::vector<std::string> programArguments(int argc, char** argv);

// Sets standard output and standard error to pass bytes as they are, so the console output is the
// same bytes everywhere (no line feed grows a carriage return on the way out).
void useBinaryStandardStreams();

}  // namespace zam
