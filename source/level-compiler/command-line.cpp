/*
 * Dispatches a command line to one of the compiler's commands. runCompiler first lets a help or
 * version request be answered, then looks up the first argument in the table and passes the rest
 * to the command found. Commands print to `out` and raise on failure; the exception becomes an
 * error line on `err` and exit code 1.
 */
#include "command-line.hpp"

#include <array>
#include <exception>
#include <optional>
#include <string_view>

#include "compiler-commands.hpp"
#include "help-and-version.hpp"

namespace zam {
namespace {

constexpr std::string_view usageText =
    "ZAM level compiler\n"
    "\n"
    "Usage:\n"
    "  zam-level-compiler new <project.videvodo.json> <visual.jpg> [parallax.jpg]\n"
    "  zam-level-compiler new-gg <project.videvodo.json> <width> <height> <theme>\n"
    "  zam-level-compiler new-theme <ggstuff-directory> <theme-name>\n"
    "  zam-level-compiler import <level.lev> <project.videvodo.json>\n"
    "  zam-level-compiler inspect <level.lev>\n"
    "  zam-level-compiler validate <project.videvodo.json>\n"
    "  zam-level-compiler build <project.videvodo.json> <output.lev>\n"
    "  zam-level-compiler compare <left.lev> <right.lev>\n";

struct Command {
    std::string_view word;
    std::size_t fewestArguments;
    std::size_t mostArguments;
    int (*run)(const CommandArguments&, std::ostream&);
};

// The counts guard the commands, which index their arguments on the strength of them;
// newProjectCommand alone tests for an optional one, hence 2 to 3. A new entry also needs its line
// in usageText, which is separate.
constexpr std::array<Command, 8> commands{{
    {"new", 2, 3, newProjectCommand},
    {"new-gg", 4, 4, newGgProjectCommand},
    {"new-theme", 2, 2, newThemeCommand},
    {"import", 2, 2, importCommand},
    {"inspect", 1, 1, inspectCommand},
    {"validate", 1, 1, validateCommand},
    {"build", 2, 2, buildCommand},
    {"compare", 2, 2, compareCommand},
}};

// Null covers no arguments, an unknown word and a wrong count alike: "build" with one path matches
// the word but has 1 argument where 2 are needed.
const Command* findCommand(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return nullptr;
    const std::size_t count = arguments.size() - 1;
    for (const Command& command : commands)
        if (command.word == arguments[0])
            return count >= command.fewestArguments && count <= command.mostArguments ? &command : nullptr;
    return nullptr;
}

}  // namespace

int runCompiler(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (const std::optional<int> answered = answerHelpOrVersion(arguments, "zam-level-compiler", usageText, out))
        return *answered;
    const Command* command = findCommand(arguments);
    if (command == nullptr) {
        out << usageText;
        return 2;
    }
    try {
        // A found command implies a first argument, so begin() + 1 is valid.
        return command->run(CommandArguments(arguments.begin() + 1, arguments.end()), out);
    } catch (const std::exception& failure) {
        err << "error: " << failure.what() << "\n";
        return 1;
    }
}

}  // namespace zam
