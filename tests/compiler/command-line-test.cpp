/*
 * Tests the compiler's command line at two levels. The CommandLine tests call runCompiler in this
 * process with string streams, which is quick and covers many argument lists. The CompilerProgram
 * tests start the built program through a POSIX shell, for what only a real process shows: its
 * exit status, its separate output streams, a memory limit, pipes and FIFOs. Those are skipped on
 * Windows, and each test keeps its files in a temporary directory of its own.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "command-line.hpp"
#include "compiled-level-writer.hpp"
#include "test-support.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define ZAM_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZAM_ADDRESS_SANITIZER
#endif
#endif

namespace zam {
namespace {

// Compared as a whole, byte for byte, so any change to the compiler's usage text has to be
// repeated here.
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

// Covers too few and too many words for the commands, wrong letter case, and help or version
// requests with company. The usage text is expected on standard output even though the exit code
// is 2.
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
        {"-h"},
        {"--help", "inspect"},
        {"--version", p},
        {"--Version"},
        {"", p},
    };
    for (const auto& arguments : cases) {
        std::ostringstream out, err;
        std::string shown;
        // The brackets keep empty arguments visible in a failure message: an empty word shows as
        // [].
        for (const auto& argument : arguments) shown += "[" + argument + "]";
        EXPECT_EQ(runCompiler(arguments, out, err), 2) << shown;
        EXPECT_EQ(out.str(), usage) << shown;
        EXPECT_EQ(err.str(), "") << shown;
    }
    // The paths above point into this directory, so a command that acted before checking its word
    // count would leave a file here.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

TEST(CommandLine, HelpAndVersionAloneAnswerOnStandardOutput) {
    const struct {
        std::string argument;
        std::string printed;
    } cases[] = {
        {"--help", usage},
        {"--version", std::string("zam-level-compiler ") + ZAM_PROJECT_VERSION + "\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(runCompiler({c.argument}, out, err), 0) << c.argument;
        EXPECT_EQ(out.str(), c.printed);
        EXPECT_EQ(err.str(), "");
    }
}

// The project file does not exist, so the words are valid and the command itself fails: exit code
// 1 instead of 2.
TEST(CommandLine, FailuresGoToTheErrorStreamBehindErrorPrefix) {
    const test::TempDir dir;
    std::ostringstream out, err;
    EXPECT_EQ(runCompiler({"validate", (dir / "none.videvodo.json").string()}, out, err), 1);
    EXPECT_EQ(out.str(), "");
    const std::string printed = err.str();
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(printed.rfind("error: ", 0), 0u) << printed;
    // One line feed in all, and it is the last character, so the message is exactly one line.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1);
    EXPECT_EQ(printed.back(), '\n');
}

#ifndef _WIN32
// What one run of the built program left behind: its exit code and the full text of each stream.
struct ProcessRun {
    int exitCode;
    std::string out;
    std::string err;
};

// `prefix` goes before the program in the shell's command line.
ProcessRun runProcess(const test::TempDir& dir, const std::string& arguments, const std::string& prefix = "") {
    const auto outPath = dir / "stdout.txt";
    const auto errPath = dir / "stderr.txt";
    // The program and both output files are quoted here, but the arguments go in as they are, so
    // callers quote their own paths.
    const std::string command = prefix + "'" + ZAM_COMPILER_PATH + "' " + arguments + " >'" + outPath.string() +
                                "' 2>'" + errPath.string() + "'";
    // system returns a wait status, not an exit code. WEXITSTATUS has a meaning only if the
    // process ended normally, hence the check before it.
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status)) << command;
    return {WEXITSTATUS(status), test::readFile(outPath), test::readFile(errPath)};
}

#endif

TEST(CompilerProgram, SeparatesOutputStreamsAndExitCodes) {
#ifdef _WIN32
    GTEST_SKIP()
        << "runs the program through a POSIX shell; the Windows program is compared with the Linux one instead";
#else
    const test::TempDir dir;
    ProcessRun run = runProcess(dir, "");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, usage);
    EXPECT_EQ(run.err, "");
    run = runProcess(dir, "--help");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, usage);
    run = runProcess(dir, "--version");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, std::string("zam-level-compiler ") + ZAM_PROJECT_VERSION + "\n");
    EXPECT_EQ(run.err, "");

    // Sixty-four equal bytes stand for a file that is no level at all.
    test::writeFile(dir / "bad.lev", std::string(64, 'z'));
    run = runProcess(dir, "inspect '" + (dir / "bad.lev").string() + "'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "error: Not a ZAM v1.4 level\n");

    // Comparing works on any bytes: the file that inspect refused is accepted here, and against
    // itself it shows no differences.
    run = runProcess(dir, "compare '" + (dir / "bad.lev").string() + "' '" + (dir / "bad.lev").string() + "'");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "left bytes: 64\nright bytes: 64\nraw differences: 0\nmeaningful differences: 0\n");
    EXPECT_EQ(run.err, "");
#endif
}

// A 65535 x 65535 level's cells take 4 GiB: under a 512 MiB address space limit they cannot be had.
TEST(CompilerProgram, AGgLevelTooBigForMemoryFailsInOneLineOfItsOwn) {
#if defined(_WIN32)
    GTEST_SKIP() << "runs the program through a POSIX shell";
#elif defined(ZAM_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit under an address space limit";
#else
    const test::TempDir dir;
    // The shell's ulimit -v counts in KiB: 524288 / 1024 = 512 MiB. Set before the program in the
    // same command line, the limit is inherited by it.
    const ProcessRun run =
        runProcess(dir, "new-gg '" + (dir / "big.videvodo.json").string() + "' 65535 65535 x", "ulimit -v 524288; ");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "error: Not enough memory for the cells of a 65535x65535 level\n");
    // The failure must come before anything is written, so no project file may be left.
    EXPECT_FALSE(std::filesystem::exists(dir / "big.videvodo.json"));
#endif
}

#ifndef _WIN32
// Built piecewise: g++ 12 misreports `"'" + string` under -Wrestrict.
std::string quoted(const std::string& text) {
    // The text must hold no single quote, since that would end the quoting early.
    std::string result = "'";
    result += text;
    result += '\'';
    return result;
}

// What a shell's pipes and <(...) hand the program: levels are read from a pipe to its end, and a
// FIFO as the output receives the level instead of being replaced.
#endif

TEST(CompilerProgram, ReadsLevelsFromPipesAndWritesIntoAFifo) {
#ifdef _WIN32
    GTEST_SKIP()
        << "runs the program through a POSIX shell; the Windows program is compared with the Linux one instead";
#else
    const test::TempDir dir;
    writeLevel(test::ggLevel(5, 3), dir / "gg.lev");
    const std::string level = quoted((dir / "gg.lev").string());
    const std::string compiler = quoted(ZAM_COMPILER_PATH);
    const std::string output = quoted((dir / "out.txt").string());
    const auto shell = [&](const std::string& command) {
        // The parentheses make the redirection cover every command inside, so the text holds both
        // streams of a whole pipeline.
        const std::string line = "(" + command + ") >" + output + " 2>&1";
        const int status = std::system(line.c_str());
        EXPECT_TRUE(WIFEXITED(status)) << command;
        return std::make_pair(WEXITSTATUS(status), test::readFile(dir / "out.txt"));
    };

    // The run on a plain file sets the expected result; the piped run must match it in exit code
    // and text alike.
    const auto fromFile = shell(compiler + " inspect " + level);
    EXPECT_EQ(fromFile.first, 0) << fromFile.second;
    EXPECT_EQ(shell("cat " + level + " | " + compiler + " inspect /dev/stdin"), fromFile);
    const std::string size = std::to_string(std::filesystem::file_size(dir / "gg.lev"));
    EXPECT_EQ(shell("cat " + level + " | " + compiler + " compare /dev/stdin " + level).second,
              "left bytes: " + size + "\nright bytes: " + size + "\nraw differences: 0\nmeaningful differences: 0\n");

    const std::string project = quoted((dir / "gg.videvodo.json").string());
    const std::string fifo = quoted((dir / "fifo.lev").string());
    // Fatal checks, because the build below needs both the project and the FIFO to be there.
    ASSERT_EQ(shell(compiler + " import " + level + " " + project).first, 0);
    // Opening a FIFO waits for the other end, so the reader below runs in the background while the
    // build writes. The build's status is saved before the wait, which would otherwise replace it.
    ASSERT_EQ(shell("mkfifo " + fifo).first, 0);
    // A build that fails opens the FIFO once itself, so the reader ends and the test cannot hang.
    const auto built =
        shell("cat " + fifo + " > " + quoted((dir / "copy.lev").string()) + " & " + compiler + " build " + project +
              " " + fifo + "; status=$?; [ $status -eq 0 ] || : > " + fifo + "; wait; exit $status");
    EXPECT_EQ(built.first, 0) << built.second;
    // Import followed by build has to give back the original level byte for byte.
    EXPECT_EQ(test::readFile(dir / "copy.lev"), test::readFile(dir / "gg.lev"));
    // Shows that the build wrote into the FIFO and did not put a regular file in its place.
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo.lev"));
#endif
}

}  // namespace
}  // namespace zam
