/*
 * Drives the compiler commands in process: runCompiler gets an argument list and two string
 * streams, and the tests compare its exit code, its files and the exact text it prints.
 * printFindings and parseStoiInteger are called directly, since the commands' messages and exit
 * codes rest on them. Files live in a TempDir made by the test, or by the table row where rows
 * would clash. The validate and build tests start from writeGgProject, while the new, new-gg and
 * import tests let the command create the project.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>

#include "attribute-image.hpp"
#include "command-line.hpp"
#include "compiled-level-file.hpp"
#include "compiled-level-writer.hpp"
#include "compiler-commands.hpp"
#include "project-file.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

using test::placed;

namespace fs = std::filesystem;

struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

// The argument list begins with the command name, without a program name in front. Both streams
// are created per call, so an Outcome never carries text over from an earlier command in the same
// test.
Outcome run(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    const int exitCode = runCompiler(arguments, out, err);
    return {exitCode, out.str(), err.str()};
}

// A GG project on disk whose attribute image paints `placements` on a 6 x 4 map of normal land.
fs::path writeGgProject(const test::TempDir& dir, const std::vector<Placement>& placements,
                        const std::function<void(LevelProject&)>& change = {}) {
    CompiledLevel level = test::ggLevel(6, 4);
    level.placements = placements;
    LevelProject project;
    project.projectPath = dir / "castle.videvodo.json";
    project.attributesPath = dir / "castle-attributes.tga";
    project.config.mode = LevelMode::Gg;
    // The callback runs after the paths are set and before anything is written. It can therefore
    // derive new paths from projectPath, and its edits end up in the saved project file.
    if (change) change(project);
    // The level itself is not saved. Its placements reach the commands only as pixels of this
    // image, so a test that passes placements also relies on their being read back from it.
    writeAttributeImage(level, project.attributesPath);
    saveProject(project, project.projectPath);
    return project.projectPath;
}

// The result is a flag and not a count: warnings alone give 0, and two errors still give 1.
// Findings print in the order given, without grouping by severity, and "valid" appears only when
// there are none.
TEST(PrintFindings, PrintsEachFindingOrValid) {
    struct Case {
        Diagnostics findings;
        std::string printed;
        int result;
    };
    const std::vector<Case> cases = {
        {{}, "valid\n", 0},
        {{{Severity::Warning, "Level contains no authored starting places"}},
         "warning: Level contains no authored starting places\n",
         0},
        {{{Severity::Error, "First"}, {Severity::Warning, "Second"}, {Severity::Error, "Third"}},
         "error: First\nwarning: Second\nerror: Third\n",
         1},
    };
    for (const auto& testCase : cases) {
        std::ostringstream out;
        EXPECT_EQ(printFindings(testCase.findings, out), testCase.result);
        EXPECT_EQ(out.str(), testCase.printed);
    }
}

// Each text also goes through std::stoi, which keeps the table in step with the library's
// conversion. The messages are checked only on parseStoiInteger, because the what() text of
// std::stoi differs between library implementations.
TEST(ParseStoiInteger, ReadsLikeStoiWithItsOwnMessages) {
    struct Case {
        std::string text;
        int value;            // when no failure is expected
        std::string failure;  // empty when the text converts
    };
    const std::string invalid = "invalid stoi argument";
    const std::string range = "stoi argument out of range";
    // Conversion is decimal and stops at the first character that does not fit, so "12abc" gives
    // 12 and "0x1F" gives 0. The lowest value is written as -2147483647 - 1 because the literal
    // 2147483648 does not fit a 32-bit int and would take a wider type.
    const std::vector<Case> cases = {
        {"0", 0, ""},
        {"65536", 65536, ""},
        {"-5", -5, ""},
        {"12abc", 12, ""},
        {" \t\n+7", 7, ""},
        {"007x", 7, ""},
        {"0x1F", 0, ""},
        {"2147483647", 2147483647, ""},
        {"-2147483648", -2147483647 - 1, ""},
        {"abc", 0, invalid},
        {"", 0, invalid},
        {"-", 0, invalid},
        {"+-1", 0, invalid},
        {"- 1", 0, invalid},
        {"99999999999", 0, range},
        {"2147483648", 0, range},
        {"-2147483649", 0, range},
        {"123456789012345678901234567890", 0, range},
    };
    for (const auto& testCase : cases) {
        if (testCase.failure.empty()) {
            EXPECT_EQ(parseStoiInteger(testCase.text), testCase.value) << testCase.text;
            EXPECT_EQ(std::stoi(testCase.text), testCase.value) << testCase.text;
            continue;
        }
        // Only the message is compared here, not the exception's type. ADD_FAILURE records the
        // failure without throwing, so a text that wrongly converts still goes on to the std::stoi
        // check below.
        try {
            parseStoiInteger(testCase.text);
            ADD_FAILURE() << "no failure for " << testCase.text;
        } catch (const std::exception& failure) {
            EXPECT_EQ(failure.what(), testCase.failure) << testCase.text;
        }
        if (testCase.failure == invalid)
            EXPECT_THROW((void)std::stoi(testCase.text), std::invalid_argument) << testCase.text;
        else
            EXPECT_THROW((void)std::stoi(testCase.text), std::out_of_range) << testCase.text;
    }
}

// Both dimensions are converted, width first, before either is checked against the range. That is
// why "0" x "abc" reports the bad conversion and not the zero, and "abc" x "99999999999" reports
// the width's error.
TEST(NewGgCommand, ConvertsAndChecksTheDimensions) {
    struct Case {
        std::string width;
        std::string height;
        std::string error;  // empty: created with these dimensions
        std::string size;
    };
    const std::string range = "GG dimensions must be between 1 and 65535";
    // The accepted rows show that the printed size comes from the converted numbers and not from
    // the typed text: "12abc" prints as 12 and " 65535" loses its blank. 65535 is the largest
    // accepted value and 65536 the first one refused.
    const std::vector<Case> cases = {
        {"0", "10", range, ""},
        {"65536", "10", range, ""},
        {"-5", "10", range, ""},
        {"10", "0", range, ""},
        {"abc", "10", "invalid stoi argument", ""},
        {"99999999999", "10", "stoi argument out of range", ""},
        {"abc", "99999999999", "invalid stoi argument", ""},
        {"0", "abc", "invalid stoi argument", ""},
        {"12abc", "10", "", "12x10"},
        {" 65535", "1", "", "65535x1"},
    };
    for (const auto& testCase : cases) {
        // Every row uses the same project file name, so each needs its own directory. With a
        // shared one, the second accepted row would fail because the project already exists.
        const test::TempDir dir;
        const fs::path project = dir / "gg.videvodo.json";
        const Outcome result = run({"new-gg", project.string(), testCase.width, testCase.height, "the earth"});
        const std::string label = testCase.width + " x " + testCase.height;
        if (!testCase.error.empty()) {
            EXPECT_EQ(result.exitCode, 1) << label;
            EXPECT_EQ(result.err, "error: " + testCase.error + "\n") << label;
            EXPECT_EQ(result.out, "") << label;
            EXPECT_FALSE(fs::exists(project)) << label;
            continue;
        }
        EXPECT_EQ(result.exitCode, 0) << label;
        EXPECT_EQ(result.out, "created GG project " + project.string() + " (" + testCase.size + ", theme the earth)\n")
            << label;
        EXPECT_EQ(result.err, "") << label;
        // The image sits beside the project and takes its name from it: gg.videvodo.json leads to
        // gg-attributes.tga.
        EXPECT_TRUE(fs::is_regular_file(dir / "gg-attributes.tga")) << label;
    }
}

TEST(NewGgCommand, PrintsTheNormalisedProjectPathAndPassesLibraryErrorsThrough) {
    const test::TempDir dir;
    // "sub" is not created by the test, so the command has to work with the path after "sub/.." is
    // folded away. The second run types the same path and must find the first project under its
    // normalised name.
    const fs::path typed = dir / "sub" / ".." / "gg.videvodo.json";
    Outcome result = run({"new-gg", typed.string(), "3", "2", "winter"});
    EXPECT_EQ(result.out, "created GG project " + (dir / "gg.videvodo.json").string() + " (3x2, theme winter)\n");
    result = run({"new-gg", typed.string(), "3", "2", "winter"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "error: Project already exists: " + (dir / "gg.videvodo.json").string() + "\n");
    // A fresh file name is needed here, because with the earlier one the "already exists" error
    // could hide the check for an empty theme.
    result = run({"new-gg", (dir / "other.videvodo.json").string(), "3", "2", ""});
    EXPECT_EQ(result.err, "error: GG project theme must not be empty\n");
}

TEST(NewThemeCommand, AcceptsOnlyOneDirectoryNameAndNeverOverwrites) {
    const test::TempDir dir;
    const fs::path ggstuff = dir / "ggstuff";
    // The backslash is refused whatever the platform, although it is an ordinary file name
    // character on POSIX systems.
    for (const std::string name : {"a/b", "..", ".", "", "a\\b", "/abs"}) {
        const Outcome result = run({"new-theme", ggstuff.string(), name});
        EXPECT_EQ(result.exitCode, 1) << name;
        EXPECT_EQ(result.err, "error: Theme name must be one directory name\n") << name;
    }
    // A refused name must not leave even the parent directory behind, so the name has to be
    // checked before any directory is made.
    EXPECT_FALSE(fs::exists(ggstuff));

    Outcome result = run({"new-theme", ggstuff.string(), "winter"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "created GG theme scaffold " + (ggstuff / "winter").string() + " (add s1.tga and t1.jpg)\n");
    // This pins the length of the scaffold's info.txt, so an edit that changes the length of that
    // text must change this number too.
    EXPECT_EQ(test::readFile(ggstuff / "winter" / "info.txt").size(), 187u);

    result = run({"new-theme", ggstuff.string(), "winter"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "error: Theme directory already exists: " + (ggstuff / "winter").string() + "\n");

    // A plain file that already has the theme's name blocks the command just as a directory does,
    // and with the same message.
    test::writeFile(ggstuff / "plain", "a file, not a theme");
    result = run({"new-theme", ggstuff.string(), "plain"});
    EXPECT_EQ(result.err, "error: Theme directory already exists: " + (ggstuff / "plain").string() + "\n");
}

// Validation prints one block for the project's settings and then one for the level built from it.
// Errors in the first block end the command, so the second is missing, whereas warnings let it go
// on. An error in either block makes the exit code 1.
TEST(ValidateCommand, PrintsBothPhases) {
    struct Case {
        const char* name;
        std::vector<Placement> placements;
        std::function<void(LevelProject&)> change;
        // A function of the directory, so that a row could name paths which exist only once its
        // TempDir has been made.
        std::function<std::string(const test::TempDir&)> printed;
        int exitCode;
    };
    const std::vector<Case> cases = {
        {"clean",
         {placed(PlacementKind::StartingPlace, 1, 1)},
         {},
         [](const test::TempDir&) { return std::string("valid\nvalid\n"); },
         0},
        {"warning in the first phase",
         {placed(PlacementKind::StartingPlace, 1, 1)},
         [](LevelProject& p) { p.parallaxPath = p.projectPath.parent_path() / "unused.jpg"; },
         [](const test::TempDir&) {
             return std::string("warning: Parallax asset is set but parallax is disabled\nvalid\n");
         },
         0},
        {"warning in the second phase",
         {},
         {},
         [](const test::TempDir&) {
             return std::string("valid\nwarning: Level contains no authored starting places\n");
         },
         0},
        {"errors in the first phase stop before building",
         {},
         [](LevelProject& p) {
             // Both limits are broken at once, 200 characters against 127 and 150 against 100, to
             // show that the first phase gathers all its errors instead of stopping at the first.
             p.config.maker = std::string(200, 'm');
             p.config.rules.bombing = 150;
         },
         [](const test::TempDir&) {
             return std::string(
                 "error: Maker exceeds its 127 character limit\n"
                 "error: Civilians and bombing must be between 0 and 100\n");
         },
         1},
        {"errors in the second phase",
         {placed(PlacementKind::Teleport, 2, 1, {2, 0, 8, 0, 0})},
         {},
         [](const test::TempDir&) {
             // The numbers in the message are one higher than those in the placement's data: 2
             // prints as teleport 3 and target 8 as teleport 9. The missing starting place is
             // still reported after the error.
             return std::string(
                 "valid\n"
                 "error: Teleport 3 targets missing teleport 9\n"
                 "warning: Level contains no authored starting places\n");
         },
         1},
    };
    for (const auto& testCase : cases) {
        const test::TempDir dir;
        const fs::path project = writeGgProject(dir, testCase.placements, testCase.change);
        const Outcome result = run({"validate", project.string()});
        EXPECT_EQ(result.out, testCase.printed(dir)) << testCase.name;
        // Findings are the command's normal output, so the error stream stays empty even when the
        // exit code is 1.
        EXPECT_EQ(result.err, "") << testCase.name;
        EXPECT_EQ(result.exitCode, testCase.exitCode) << testCase.name;
    }
}

TEST(ValidateCommand, MissingAttributeImageIsAFindingNotAFailure) {
    const test::TempDir dir;
    const fs::path project = writeGgProject(dir, {});
    // The image goes only after the project is saved, which leaves a readable project pointing at
    // a file that is no longer there.
    fs::remove(dir / "castle-attributes.tga");
    const Outcome result = run({"validate", project.string()});
    EXPECT_EQ(result.out, "error: Attribute TGA does not exist: " + (dir / "castle-attributes.tga").string() + "\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitCode, 1);
}

TEST(BuildCommand, WritesTheLevelAndReportsIt) {
    const test::TempDir dir;
    const fs::path project =
        writeGgProject(dir, {placed(PlacementKind::StartingPlace, 1, 1), placed(PlacementKind::Turret, 4, 2)});
    // The "out" directory does not exist yet, so the build has to create it.
    const std::string output = (dir / "out" / "castle.lev").string();
    const Outcome result = run({"build", project.string(), output});
    EXPECT_EQ(result.out, "built " + output + " (6x4, 2 placements)\n");
    EXPECT_EQ(result.exitCode, 0);
    const CompiledLevel level = readLevel(output);
    EXPECT_EQ(level.placements.size(), 2u);
    EXPECT_EQ(level.config.mode, LevelMode::Gg);
}

TEST(BuildCommand, ValidationErrorWritesNothing) {
    const test::TempDir dir;
    // Six columns by two rows make 12 gates, and the expected 24 segments mean two for each gate,
    // above the limit of 16. Unlike validate, build sends the finding to the error stream and
    // leaves standard output empty.
    std::vector<Placement> gates;
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 2; ++y) gates.push_back(placed(PlacementKind::Gate, x, y, {0, 1, 0, 0, 0}));
    const fs::path project = writeGgProject(dir, gates);
    const fs::path output = dir / "castle.lev";
    const Outcome result = run({"build", project.string(), output.string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "error: Gates create 24 wall segments, but the runtime limit is 16\n");
    EXPECT_FALSE(fs::exists(output));
}

TEST(NewCommand, CreatesANormalProjectAndBuildsIt) {
    const test::TempDir dir;
    test::writeFile(dir / "art.jpg", test::jpegHeaderOnly(320, 200));
    test::writeFile(dir / "picture.png", "\x89PNG\r\n\x1a\nnot a jpeg");
    const fs::path project = dir / "levels" / "castle.videvodo.json";

    Outcome result = run({"new", project.string(), (dir / "picture.png").string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "error: Asset is not a JPEG file\n");
    // The asset is checked before anything is created, so a refused image leaves no "levels"
    // directory.
    EXPECT_FALSE(fs::exists(dir / "levels"));

    result = run({"new", project.string(), (dir / "art.jpg").string()});
    EXPECT_EQ(result.out, "created " + project.string() + " (320x200)\n");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(fs::is_regular_file(dir / "levels" / "castle-attributes.tga"));
    // Parallax depends on the optional third argument: it is off with one image, and the second
    // project below turns it on by naming far.jpg. The printed size remains that of the main
    // image, 320x200, and ignores the 100x50 one.
    EXPECT_FALSE(loadProject(project).config.rules.parallax);

    const fs::path second = dir / "levels" / "second.videvodo.json";
    test::writeFile(dir / "far.jpg", test::jpegHeaderOnly(100, 50));
    result = run({"new", second.string(), (dir / "art.jpg").string(), (dir / "far.jpg").string()});
    EXPECT_EQ(result.out, "created " + second.string() + " (320x200)\n");
    EXPECT_TRUE(loadProject(second).config.rules.parallax);
}

TEST(ImportCommand, TurnsALevelIntoAProjectAndBuildsIt) {
    const test::TempDir dir;
    CompiledLevel level = test::ggLevel(5, 3);
    level.placements.push_back(placed(PlacementKind::StartingPlace, 2, 2, {1, 0, 0, 0, 0}));
    const std::string levelPath = (dir / "castle.lev").string();
    writeLevel(level, levelPath);
    const fs::path project = dir / "out" / "castle.videvodo.json";

    Outcome result = run({"import", levelPath, project.string()});
    EXPECT_EQ(result.out, "imported " + levelPath + " into " + project.string() + " (5x3)\n");
    EXPECT_EQ(result.exitCode, 0);
    // The second "valid" shows that the starting place survived the import. Had it been lost on
    // the way, that phase would print the warning about missing starting places instead.
    EXPECT_EQ(run({"validate", project.string()}).out, "valid\nvalid\n");

    result = run({"import", levelPath, project.string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "error: Project already exists: " + project.string() + "\n");
}

}  // namespace
}  // namespace zam
