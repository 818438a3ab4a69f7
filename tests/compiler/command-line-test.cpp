#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "command-line.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

const std::string usage =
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

TEST(CommandLine, WrongWordsAndCountsPrintUsageAndDoNothing) {
    const test::TempDir dir;
    const std::string p = (dir / "p.videvodo.json").string();
    const std::string v = (dir / "v.jpg").string();
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"new"},
        {"new", p},
        {"new", p, v, v, v},
        {"new-gg", p, "3", "2"},
        {"new-gg", p, "3", "2", "t", "extra"},
        {"new-theme", dir.path.string()},
        {"new-theme", dir.path.string(), "a", "b"},
        {"import", p},
        {"import", p, p, p},
        {"inspect"},
        {"inspect", p, p},
        {"validate"},
        {"validate", p, p},
        {"build", p},
        {"build", p, p, p},
        {"compare", p},
        {"compare", p, p, p},
        {"Inspect", p},
        {"help"},
        {"--help"},
        {"", p},
    };
    for (const auto& arguments : cases) {
        std::ostringstream out, err;
        std::string shown;
        for (const auto& argument : arguments) shown += "[" + argument + "]";
        EXPECT_EQ(runCompiler(arguments, out, err), 2) << shown;
        EXPECT_EQ(out.str(), usage) << shown;
        EXPECT_EQ(err.str(), "") << shown;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

TEST(CommandLine, FailuresGoToTheErrorStreamBehindErrorPrefix) {
    const test::TempDir dir;
    std::ostringstream out, err;
    EXPECT_EQ(runCompiler({"validate", (dir / "none.videvodo.json").string()}, out, err), 1);
    EXPECT_EQ(out.str(), "");
    const std::string printed = err.str();
    EXPECT_EQ(printed.rfind("error: ", 0), 0u) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1);
    EXPECT_EQ(printed.back(), '\n');
}

struct ProcessRun {
    int exitCode;
    std::string out;
    std::string err;
};

ProcessRun runProcess(const test::TempDir& dir, const std::string& arguments) {
    const auto outPath = dir / "stdout.txt";
    const auto errPath = dir / "stderr.txt";
    const std::string command = std::string("'") + ZAM_COMPILER_PATH + "' " + arguments + " >'" + outPath.string() +
                                "' 2>'" + errPath.string() + "'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status)) << command;
    return {WEXITSTATUS(status), test::readFile(outPath), test::readFile(errPath)};
}

TEST(CompilerProgram, SeparatesOutputStreamsAndExitCodes) {
    const test::TempDir dir;
    ProcessRun run = runProcess(dir, "");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, usage);
    EXPECT_EQ(run.err, "");

    test::writeFile(dir / "bad.lev", std::string(64, 'z'));
    run = runProcess(dir, "inspect '" + (dir / "bad.lev").string() + "'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "error: Not a ZAM v1.4 level\n");

    run = runProcess(dir, "compare '" + (dir / "bad.lev").string() + "' '" + (dir / "bad.lev").string() + "'");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "left bytes: 64\nright bytes: 64\nraw differences: 0\nmeaningful differences: 0\n");
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace zam
