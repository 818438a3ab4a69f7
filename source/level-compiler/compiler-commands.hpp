#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "level-model.hpp"

namespace zam {

using CommandArguments = std::vector<std::string>;

// Prints each finding as "error: " or "warning: " + message, or "valid" when there is none.
// Returns 1 when a finding is an error, else 0.
int printFindings(const Diagnostics& findings, std::ostream& out);

// Decimal text to int the way std::stoi reads it (leading blanks, a sign, trailing text ignored),
// failing with "invalid stoi argument" or "stoi argument out of range".
int parseStoiInteger(const std::string& text);

// Each command takes its own arguments (the command word excluded), already counted, prints its
// result on `out` and returns the exit code; failures are raised for the caller's error frame.
int newProjectCommand(const CommandArguments& arguments, std::ostream& out);
int newGgProjectCommand(const CommandArguments& arguments, std::ostream& out);
int newThemeCommand(const CommandArguments& arguments, std::ostream& out);
int importCommand(const CommandArguments& arguments, std::ostream& out);
int inspectCommand(const CommandArguments& arguments, std::ostream& out);
int validateCommand(const CommandArguments& arguments, std::ostream& out);
int buildCommand(const CommandArguments& arguments, std::ostream& out);
int compareCommand(const CommandArguments& arguments, std::ostream& out);

}  // namespace zam
