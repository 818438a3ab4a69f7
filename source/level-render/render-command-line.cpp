/*
 * Turns a command line into one rendered PNG and an exit code. A lone help or version request is
 * answered first; otherwise the words are parsed into a request, the sprites are loaded if
 * placements are drawn, and the picture is drawn and then written. Parsing finishes before any
 * file is read, so a usage mistake costs no work. Usage problems and failures travel as different
 * exception types, which is how they reach different exit codes.
 */
#include "render-command-line.hpp"

#include <charconv>
#include <exception>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string_view>

#include "game-installation.hpp"
#include "help-and-version.hpp"
#include "level-picture.hpp"
#include "path-text.hpp"
#include "program-directory.hpp"
#include "sprite-archive.hpp"

namespace zam {
namespace {

// The usage text; its defaults and limits are the picture options' own.
std::string usageText() {
    const PictureOptions defaults;
    std::ostringstream text;
    text << "ZAM level renderer: draws a level into a PNG as the editor shows it\n"
            "\n"
            "Usage:\n"
            "  zam-level-render [--scale F | --width PX | --fit PX] [--layers LIST] [--opacity N] [--game DIR]\n"
            "                   [--] INPUT OUTPUT.png\n"
            "  zam-level-render --help | --version\n"
            "\n"
            "  INPUT          a project (.videvodo.json) or a compiled level (.lev)\n"
            "  --scale F      picture pixels per map cell, above 0 and at most "
         << largestPictureScale << " (default " << defaults.scale
         << ")\n"
            "  --width PX     the picture's width in pixels; the scale follows from the level's width\n"
            "  --fit PX       the picture fits inside PX x PX pixels, the level's aspect kept (a thumbnail)\n"
            "  --layers LIST  a comma list of visual, attributes, placements (default all three)\n"
            "  --opacity N    the attribute overlay's opacity, 0 to 255 (default "
         << defaults.opacity
         << ")\n"
            "  --game DIR     the game's installation, for the sprites of data/all3.gfx\n"
            "  --             what follows is INPUT and OUTPUT.png, whatever they begin with\n";
    return text.str();
}

// A usage problem: what was wrong, said before the usage text.
struct UsageProblem {
    // The type does not derive from std::exception, so the handler for failures would not catch
    // it. It has to be thrown inside the first try block of runRenderer.
    std::string text;
};

// The parsed command line. The scale has a default, so its value cannot tell whether it was given;
// the flag does. Without a game directory one is searched for. After parsing, the operands are
// exactly two: input, then output.
struct RenderRequest {
    PictureOptions options;
    bool scaleGiven = false;
    std::optional<std::filesystem::path> game;
    std::vector<std::string> operands;
};

// Accepts a text only if all of it is the number: "12px" reads 12 but stops before the end, so it
// gives none. Empty text, a leading space or plus sign, and values too large for the type give
// none too, as does a minus sign for unsigned types.
template <typename Number>
std::optional<Number> parseNumber(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Starts with every layer off and turns on those named; naming one twice changes nothing. In
// "visual,attributes" the comma is at 6, so "visual" is taken and 7 characters are dropped before
// the next round. An empty piece, as after a trailing comma, is an unknown layer.
PictureLayers parseLayers(std::string_view list) {
    PictureLayers layers{false, false, false};
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        if (name == "visual")
            layers.visual = true;
        else if (name == "attributes")
            layers.attributes = true;
        else if (name == "placements")
            layers.placements = true;
        else
            throw UsageProblem{"unknown layer \"" + std::string(name) + "\""};
        if (comma == std::string_view::npos) return layers;
        list.remove_prefix(comma + 1);
    }
}

// Options and operands may be mixed in any order, and a repeated option keeps its last value.
RenderRequest parseArguments(const std::vector<std::string>& arguments) {
    RenderRequest request;
    bool widthGiven = false;
    bool fitGiven = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" or a word with a single dash counts as an operand. After "--", words
        // beginning with two dashes do as well.
        if (optionsEnded || argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
            request.operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument != "--scale" && argument != "--width" && argument != "--fit" && argument != "--layers" &&
            argument != "--opacity" && argument != "--game")
            throw UsageProblem{"unknown option " + argument};
        if (i + 1 == arguments.size()) throw UsageProblem{argument + " needs a value"};
        // The next word is taken as the value whatever it looks like, so "--width --fit" is a bad
        // value for --width and not a second option.
        const std::string& value = arguments[++i];
        const UsageProblem badValue{"bad value for " + argument + ": " + value};
        if (argument == "--scale") {
            const std::optional<double> scale = parseNumber<double>(value);
            // The range is written as a negated condition so that "nan", which from_chars accepts,
            // is refused: every comparison with it is false.
            if (!scale || !(*scale > 0.0 && *scale <= largestPictureScale)) throw badValue;
            request.options.scale = *scale;
            request.scaleGiven = true;
        } else if (argument == "--width") {
            const std::optional<std::uint32_t> width = parseNumber<std::uint32_t>(value);
            if (!width || *width == 0) throw badValue;
            request.options.width = *width;
            widthGiven = true;
        } else if (argument == "--fit") {
            const std::optional<std::uint32_t> fit = parseNumber<std::uint32_t>(value);
            if (!fit || *fit == 0) throw badValue;
            request.options.fit = *fit;
            fitGiven = true;
        } else if (argument == "--layers") {
            request.options.layers = parseLayers(value);
        } else if (argument == "--opacity") {
            // Parsed as a full int, so 300 is read correctly and then refused by the range test.
            const std::optional<int> opacity = parseNumber<int>(value);
            if (!opacity || *opacity < 0 || *opacity > 255) throw badValue;
            request.options.opacity = *opacity;
        } else {
            request.game = pathFromText(value);
        }
    }
    // The sizes named in one order, whatever order they came in.
    std::vector<std::string> sizes;
    if (request.scaleGiven) sizes.emplace_back("--scale");
    if (widthGiven) sizes.emplace_back("--width");
    if (fitGiven) sizes.emplace_back("--fit");
    // With all three sizes given, only the first two in this order are named.
    if (sizes.size() > 1) throw UsageProblem{sizes[0] + " and " + sizes[1] + " exclude each other"};
    if (request.operands.size() < 2) throw UsageProblem{"missing operand"};
    if (request.operands.size() > 2) throw UsageProblem{"too many operands"};
    return request;
}

// The game's installation as the editor searches for it around the program, or the program's own
// directory, which then holds no sprites.
std::filesystem::path findGame() {
    const std::filesystem::path base = programDirectory();
    return findResourceRootAmong(resourceRootCandidates(base, {}), resourceRootFallback(base, {}));
}

}  // namespace

int runRenderer(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    // This answers only when the request is the sole argument; "--help" beside other words reaches
    // parseArguments and is an unknown option there.
    if (const std::optional<int> answered = answerHelpOrVersion(arguments, "zam-level-render", usageText(), out))
        return *answered;
    RenderRequest request;
    try {
        request = parseArguments(arguments);
    } catch (const UsageProblem& problem) {
        err << "zam-level-render: " << problem.text << "\n\n" << usageText();
        return 2;
    }
    try {
        // Sprites only when they are drawn: the archive is the game's biggest file.
        SpriteArchive sprites;
        // A directory given with --game is used as it is, with no search and no fallback.
        if (request.options.layers.placements) sprites = loadSpriteArchive(request.game ? *request.game : findGame());
        const LevelPicture picture = drawLevelPicture(pathFromText(request.operands[0]), request.options, sprites);
        // Reached only once the whole picture is drawn, so a level that cannot be read or drawn
        // never gets as far as the output path.
        writeLevelPicture(picture, pathFromText(request.operands[1]));
        return 0;
    } catch (const std::exception& failure) {
        err << "error: " << failure.what() << "\n";
        return 1;
    }
}

}  // namespace zam
