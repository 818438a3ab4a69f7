#pragma once

#include <optional>

namespace zam {

// Answers "--help" or "--version" given alone, on standard output, before any window or restart: the
// exit code, or nothing for any other arguments.
std::optional<int> answerHelpOrVersion(int argc, char* argv[]);

// Opens the project named by the first argument, or the launcher without one, and runs the editor.
// Returns 0 after a normal close or when there is nothing to open, 1 after an error, which is shown
// in a box and on standard error.
int runProgram(int argc, char* argv[]);

}  // namespace zam
