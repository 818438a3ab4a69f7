/*
 * Checks the zam-level-render command line from arguments to results: a small compiled level goes
 * into a temporary directory, the renderer runs on it, and the exit code, both output streams and
 * the decoded picture are compared with expectations. Most tests call runRenderer in process
 * through render; the last one, left out on Windows, starts the built program through the shell.
 * Each test makes its own Fixture, so none depends on files another left behind.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "compiled-level-writer.hpp"
#include "path-text.hpp"
#include "render-command-line.hpp"
#include "sprite-archive.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

using test::TempDir;

struct Outcome {
    int code = 0;
    std::string err;
    std::string out;
};

// The braces fill Outcome in field order, err before out; swapping the two strings would still
// compile, but the tests would then compare the wrong stream.
Outcome render(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    const int code = runRenderer(arguments, out, err);
    return {code, err.str(), out.str()};
}

// dir has to stay the first member, as lev and output are built from its path during
// initialisation. The constructor writes the level but not output, which therefore doesn't exist
// until a run succeeds; the failure tests rely on that.
struct Fixture {
    TempDir dir;
    std::string lev = pathText(dir / "level.lev");
    std::string output = pathText(dir / "picture.png");

    Fixture() {
        CompiledLevel level = test::ggLevel(20, 10, 1);
        level.placements = {{4, 4, 2, {}}};
        writeLevel(level, dir / "level.lev");
    }
};

TEST(RenderCommandLine, WritesThePictureTheOptionsAskFor) {
    Fixture fixture;
    // Sizes follow from the 20 by 10 level. A width of 7 gives a height of 3.5, expected as 4, and
    // a fit of 15 gives 7.5, expected as 8. A fit of 1000 stops at the largest scale, whereas a
    // --width that is too large is an error in a later test.
    const struct {
        std::vector<std::string> options;
        std::uint32_t width;
        std::uint32_t height;
    } cases[] = {
        {{}, 20, 10},
        {{"--scale", "2.5"}, 50, 25},
        {{"--width", "7"}, 7, 4},
        {{"--layers", "attributes", "--opacity", "0"}, 20, 10},
        {{"--layers", "placements,visual", "--game", pathText(fixture.dir.path)}, 20, 10},
        {{"--fit", "8"}, 8, 4},
        {{"--fit", "15"}, 15, 8},
        {{"--fit", "1000"}, 320, 160},  // grown 16 times at most
        {{"--width", "7", "--"}, 7, 4},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.options;
        arguments.push_back(fixture.lev);
        arguments.push_back(fixture.output);
        // The cases share one output path, so from the second on a run must also replace an
        // existing picture.
        const Outcome run = render(arguments);
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, "");
        const test::DecodedPng png = test::decodePng(test::readFile(fixture.output));
        EXPECT_EQ(png.width, c.width);
        EXPECT_EQ(png.height, c.height);
    }
}

TEST(RenderCommandLine, TakesSpritesFromTheGameNamed) {
    Fixture fixture;
    const std::filesystem::path game = fixture.dir / "game";
    std::filesystem::create_directories(game / "ggstuff");
    Bytes archive;
    appendGraphicEntry(archive, 0, unmirroredGateGraphic, 8, 8, Bytes(8 * 8 * 3, '\x50'));
    test::writeFile(game / "data" / "all3.gfx", archive);
    CompiledLevel level = test::ggLevel(20, 10, 0);
    level.placements = {{10, 5, 1, {}}};
    writeLevel(level, fixture.dir / "gate.lev");
    const std::string lev = pathText(fixture.dir / "gate.lev");

    // This run without --game is the baseline: level and scale are the same in the next one, so a
    // difference in the pixels comes from the sprite archive.
    ASSERT_EQ(render({"--scale", "2", lev, fixture.output}).code, 0);
    const Bytes markersOnly = test::decodePng(test::readFile(fixture.output)).rgb;
    ASSERT_EQ(render({"--scale", "2", "--game", pathText(game), lev, fixture.output}).code, 0);
    const Bytes withSprite = test::decodePng(test::readFile(fixture.output)).rgb;
    // The gate's 16 x 16 pixels about (20, 10), outside its 6-pixel marker.
    const std::size_t corner = (std::size_t{2} * 40 + 12) * 3;
    // At scale 2 the 8 by 8 sprite covers 16 by 16 pixels, starting 8 left of and 8 above (20,
    // 10), at (12, 2). In a picture 40 pixels wide that pixel starts at byte (2 * 40 + 12) * 3 =
    // 276.
    EXPECT_EQ(withSprite.substr(corner, 3), "\x50\x50\x50");
    EXPECT_EQ(markersOnly.substr(corner, 3), "\x10\x12\x18");
    // A cut archive fails as it fails the editor.
    test::writeFile(game / "data" / "all3.gfx", archive.substr(0, 2));
    EXPECT_EQ(render({"--game", pathText(game), lev, fixture.output}).err, "error: Unexpected end of all3.gfx\n");
}

TEST(RenderCommandLine, UsageProblemsPrintTheUsageAndExitTwo) {
    Fixture fixture;
    // Cases with both operands name a readable level, so the arguments alone have to stop the run.
    // Where "--" stands before the output, the trailing --fit counts as a third operand, not as an
    // option lacking its value.
    const struct {
        std::vector<std::string> arguments;
        std::string problem;
    } cases[] = {
        {{}, "missing operand"},
        {{fixture.lev}, "missing operand"},
        {{fixture.lev, fixture.output, "third"}, "too many operands"},
        {{"--zoom", "2", fixture.lev, fixture.output}, "unknown option --zoom"},
        {{fixture.lev, fixture.output, "--scale"}, "--scale needs a value"},
        {{"--scale", "0", fixture.lev, fixture.output}, "bad value for --scale: 0"},
        {{"--scale", "16.5", fixture.lev, fixture.output}, "bad value for --scale: 16.5"},
        {{"--scale", "2x", fixture.lev, fixture.output}, "bad value for --scale: 2x"},
        {{"--scale", "nan", fixture.lev, fixture.output}, "bad value for --scale: nan"},
        {{"--width", "0", fixture.lev, fixture.output}, "bad value for --width: 0"},
        {{"--width", "-3", fixture.lev, fixture.output}, "bad value for --width: -3"},
        {{"--opacity", "256", fixture.lev, fixture.output}, "bad value for --opacity: 256"},
        {{"--layers", "visual,,placements", fixture.lev, fixture.output}, "unknown layer \"\""},
        {{"--layers", "overlay", fixture.lev, fixture.output}, "unknown layer \"overlay\""},
        {{"--scale", "2", "--width", "40", fixture.lev, fixture.output}, "--scale and --width exclude each other"},
        {{"--fit", "0", fixture.lev, fixture.output}, "bad value for --fit: 0"},
        {{"--fit", "1e3", fixture.lev, fixture.output}, "bad value for --fit: 1e3"},
        {{"--fit", "8", "--width", "40", fixture.lev, fixture.output}, "--width and --fit exclude each other"},
        {{"--fit", "8", "--scale", "2", fixture.lev, fixture.output}, "--scale and --fit exclude each other"},
        {{fixture.lev, "--", fixture.output, "--fit"}, "too many operands"},
        // --help and --version are answers only alone.
        {{"--help", fixture.lev, fixture.output}, "unknown option --help"},
        {{"--version", "--help"}, "unknown option --version"},
    };
    for (const auto& c : cases) {
        const Outcome run = render(c.arguments);
        EXPECT_EQ(run.code, 2) << c.problem;
        EXPECT_EQ(run.out, "") << c.problem;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "zam-level-render: " + c.problem);
        EXPECT_NE(run.err.find("Usage:\n  zam-level-render [--scale F | --width PX | --fit PX]"), std::string::npos)
            << c.problem;
    }
    // Checking once after the loop is enough, since no case may create the picture.
    EXPECT_FALSE(std::filesystem::exists(fixture.output));
}

TEST(RenderCommandLine, FailuresPrintOneErrorLineAndWriteNothing) {
    Fixture fixture;
    const std::string missing = pathText(fixture.dir / "missing.lev");
    // These arguments are well formed, so the exit code is 1 and not 2. A width of 400 can be
    // refused only once the level is known, as its limit is 16 * 20 = 320. The third case fails
    // because its output path is a directory.
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{missing, fixture.output}, "Could not open " + missing},
        {{"--width", "400", fixture.lev, fixture.output},
         "Picture width 400 is more than 16 times the level's width 20"},
        {{fixture.lev, pathText(fixture.dir.path)}, "Could not create " + pathText(fixture.dir.path)},
        // After "--" a name that looks like an option is a file's.
        {{"--", "--scale.lev", fixture.output}, "Could not open --scale.lev"},
    };
    for (const auto& c : cases) {
        const Outcome run = render(c.arguments);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err, "error: " + c.message + "\n");
    }
    EXPECT_FALSE(std::filesystem::exists(fixture.output));
}

TEST(RenderCommandLine, HelpAndVersionAloneAnswerOnStandardOutput) {
    const Outcome help = render({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.err, "");
    // The usage error's text, its defaults those of the picture options.
    EXPECT_EQ("zam-level-render: missing operand\n\n" + help.out, render({}).err);
    EXPECT_NE(help.out.find("above 0 and at most 16 (default 1)\n"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("0 to 255 (default 144)\n"), std::string::npos) << help.out;
    const Outcome version = render({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.err, "");
    EXPECT_EQ(version.out, std::string("zam-level-render ") + ZAM_PROJECT_VERSION + "\n");
}

#ifndef _WIN32
// The program itself: its exit codes and that standard output stays empty.
TEST(RenderProgram, ExitCodesAndStreams) {
    Fixture fixture;
    const std::string program = ZAM_RENDER_PATH;
    const std::string out = pathText(fixture.dir / "out.txt");
    const std::string err = pathText(fixture.dir / "err.txt");
    // std::system returns a wait status, from which WEXITSTATUS takes the exit code. The
    // redirections empty both files at each run, so a later read sees only what the latest run
    // printed.
    const auto run = [&](const std::string& arguments) {
        const int status = std::system((program + " " + arguments + " >" + out + " 2>" + err).c_str());
        return WEXITSTATUS(status);
    };
    EXPECT_EQ(run(fixture.lev + " " + fixture.output), 0);
    EXPECT_TRUE(std::filesystem::exists(fixture.output));
    EXPECT_EQ(run("--bogus"), 2);
    EXPECT_EQ(test::readFile(out), "");
    EXPECT_EQ(run("--version"), 0);
    EXPECT_EQ(test::readFile(out), std::string("zam-level-render ") + ZAM_PROJECT_VERSION + "\n");
    EXPECT_EQ(test::readFile(err), "");
    // The first run already created fixture.output, so a fresh name is needed to show that a
    // failed run leaves no picture.
    EXPECT_EQ(run(pathText(fixture.dir / "none.lev") + " " + pathText(fixture.dir / "other.png")), 1);
    EXPECT_EQ(test::readFile(err), "error: Could not open " + pathText(fixture.dir / "none.lev") + "\n");
    EXPECT_FALSE(std::filesystem::exists(fixture.dir / "other.png"));
}
#endif

}  // namespace
}  // namespace zam
