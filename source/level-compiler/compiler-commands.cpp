/*
 * Carries out the compiler's commands on arguments already split and counted. Each command turns
 * its texts into paths or numbers, lets the project and level functions do the work, and prints
 * the result on `out`. Commands that create or import a project also build its level before they
 * report success. Failures leave as exceptions, whereas findings and differences are ordinary
 * results that validateCommand and compareCommand turn into exit code 1.
 */
#include "compiler-commands.hpp"

#include <cstdint>
#include <filesystem>
#include <stdexcept>

#include "attribute-map-analysis.hpp"
#include "compiled-level-file.hpp"
#include "compiled-level-writer.hpp"
#include "level-comparison.hpp"
#include "level-report.hpp"
#include "path-text.hpp"
#include "project-creation.hpp"
#include "project-file.hpp"
#include "theme-scaffold.hpp"
#include "validation.hpp"

namespace zam {
namespace {

namespace fs = std::filesystem;

std::string sizeText(const CompiledLevel& level) {
    return std::to_string(level.width) + "x" + std::to_string(level.height);
}

// A fixed set, so that parsing does not depend on the current locale.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

// Warnings alone still return 0, though "valid" is not printed beside them.
int printFindings(const Diagnostics& findings, std::ostream& out) {
    if (findings.empty()) out << "valid\n";
    for (const Diagnostic& finding : findings)
        out << (finding.severity == Severity::Error ? "error: " : "warning: ") << finding.message << "\n";
    return hasError(findings) ? 1 : 0;
}

// "  -12x" skips two blanks, notes the sign, gathers 12 and stops at the x, giving -12. "-" and
// "x5" have no digit where the number must begin and raise.
int parseStoiInteger(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    const std::size_t firstDigit = at;
    // Past this bound the value is out of range whatever digits follow, so the sum cannot overflow.
    constexpr std::int64_t saturated = std::int64_t{1} << 40;
    std::int64_t magnitude = 0;
    // The last step starts from less than 2^40, so the result stays below 10 * 2^40, far inside 64
    // bits. Further digits are passed over without being added.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        if (magnitude < saturated) magnitude = magnitude * 10 + (text[at] - '0');
    if (at == firstDigit) throw std::invalid_argument("invalid stoi argument");
    // Negated in 64 bits, so -2147483648 is accepted although 2147483648 is out of range.
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) throw std::out_of_range("stoi argument out of range");
    return static_cast<int>(value);
}

int newProjectCommand(const CommandArguments& arguments, std::ostream& out) {
    // An empty path stands for no parallax picture.
    const fs::path parallax = arguments.size() > 2 ? pathFromText(arguments[2]) : fs::path();
    const LevelProject project = createNormalProject(pathFromText(arguments[0]), pathFromText(arguments[1]), parallax);
    const CompiledLevel level = checkLevelBuilds(project);
    out << "created " << pathText(project.projectPath) << " (" << sizeText(level) << ")\n";
    return 0;
}

int newGgProjectCommand(const CommandArguments& arguments, std::ostream& out) {
    // Trailing text is ignored, so "64px" counts as 64.
    const int width = parseStoiInteger(arguments[1]);
    const int height = parseStoiInteger(arguments[2]);
    // Checked before the casts to 16 bits, where 65537 would become 1.
    if (width < 1 || width > maxLevelSide || height < 1 || height > maxLevelSide)
        throw std::runtime_error("GG dimensions must be between 1 and " + std::to_string(maxLevelSide));
    const LevelProject project = createGgProject(pathFromText(arguments[0]), static_cast<std::uint16_t>(width),
                                                 static_cast<std::uint16_t>(height), arguments[3]);
    out << "created GG project " << pathText(project.projectPath) << " (" << width << "x" << height << ", theme "
        << project.config.gg.theme << ")\n";
    return 0;
}

int newThemeCommand(const CommandArguments& arguments, std::ostream& out) {
    // Comes before the scaffold call, so that a refused name never reaches it.
    checkCompilerThemeName(arguments[1]);
    const ThemeScaffold theme = createThemeScaffold(pathFromText(arguments[0]), arguments[1]);
    // An existing directory comes back as a flag rather than an exception; raising here makes the
    // command end in failure.
    if (theme.alreadyExisted) throw std::runtime_error("Theme directory already exists: " + pathText(theme.directory));
    out << "created GG theme scaffold " << pathText(theme.directory) << " (add s1.tga and t1.jpg)\n";
    return 0;
}

int importCommand(const CommandArguments& arguments, std::ostream& out) {
    const LevelProject project = importLevel(pathFromText(arguments[0]), pathFromText(arguments[1]));
    // Supplies the size for the message and holds back "imported" until the level has been built.
    const CompiledLevel level = checkLevelBuilds(project);
    out << "imported " << arguments[0] << " into " << pathText(project.projectPath) << " (" << sizeText(level) << ")\n";
    return 0;
}

int inspectCommand(const CommandArguments& arguments, std::ostream& out) {
    out << inspectReport(readLevelSummary(pathFromText(arguments[0]))) << "\n";
    return 0;
}

int validateCommand(const CommandArguments& arguments, std::ostream& out) {
    const LevelProject project = loadProject(pathFromText(arguments[0]));
    // Asset findings come first: a project with a missing or broken asset cannot be built at all.
    if (printFindings(validateAssets(project), out) != 0) return 1;
    // Asset warnings do not stop the command, as printFindings returns 0 for them. Each of the two
    // passes prints its own findings or "valid".
    const CompiledLevel level = checkLevelBuilds(project);
    // Widening the first factor makes the whole product 64 bits wide.
    return printFindings(validateLevel(level, std::uint64_t{level.width} * level.height), out);
}

int buildCommand(const CommandArguments& arguments, std::ostream& out) {
    const CompiledLevel level = buildLevelFile(loadProject(pathFromText(arguments[0])), pathFromText(arguments[1]));
    out << "built " << arguments[1] << " (" << sizeText(level) << ", " << level.placements.size() << " placements)\n";
    return 0;
}

int compareCommand(const CommandArguments& arguments, std::ostream& out) {
    // Differing levels raise nothing; exit code 1 comes from printComparison.
    return printComparison(compareLevels(pathFromText(arguments[0]), pathFromText(arguments[1])), out);
}

}  // namespace zam
