#include "help-and-version.hpp"

namespace zam {

// The version comes from the CMake project alone, defined for this file.
std::string_view projectVersion() { return ZAM_PROJECT_VERSION; }

std::optional<int> answerHelpOrVersion(const std::vector<std::string>& arguments, std::string_view program,
                                       std::string_view usage, std::ostream& out) {
    if (arguments.size() != 1) return std::nullopt;
    if (arguments[0] == "--help") {
        out << usage;
    } else if (arguments[0] == "--version") {
        out << program << ' ' << projectVersion() << '\n';
    } else {
        return std::nullopt;
    }
    return 0;
}

}  // namespace zam
