#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace zam {

// The project's version, as the build gives it ("0.1.0").
std::string_view projectVersion();

// What every program answers to "--help" or "--version" given as its first and only argument: the usage
// text, or the program's name and the project's version, on `out`, and exit code 0. Nothing for any other
// arguments, which the program then takes as it always has.
std::optional<int> answerHelpOrVersion(const std::vector<std::string>& arguments, std::string_view program,
                                       std::string_view usage, std::ostream& out);

}  // namespace zam
