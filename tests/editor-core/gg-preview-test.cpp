/*
 * Checks the GG preview from its file names to the decoded picture, with a test launcher in place
 * of the real runtime. The PreviewPlan tests cover the steps that need no document: names,
 * arguments, the search for the runtime and the verdict on a run. The fixture tests call
 * runGgPreview, which writes the level beside the project, calls the launcher with both paths,
 * accepts or refuses the picture and removes both temporary files. The launcher records its calls,
 * so a test can also tell whether a failure came before or after the runtime was started.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>

#include "compiled-level-file.hpp"
#include "editor-fixture.hpp"
#include "gg/gg-preview.hpp"
#include "path-text.hpp"

namespace zam {
namespace {

// How much older than the level a picture must be to count as older: Windows takes write times
// within 2 s.
#ifdef _WIN32
constexpr std::chrono::seconds olderBy{3};
#else
// Stamps are compared without such an allowance here, so a picture one millisecond older is
// already too old.
constexpr std::chrono::milliseconds olderBy{1};
#endif

namespace fs = std::filesystem;
using test::errorOf;

TEST(PreviewPlan, TemporaryFilesSitBesideTheProject) {
    const PreviewFiles files = previewFiles("/levels/cave.videvodo.json");
    EXPECT_EQ(files.level, fs::path("/levels/.zam-gg-preview.lev"));
    EXPECT_EQ(files.picture, fs::path("/levels/.zam-gg-preview.bmp"));
}

// The folder has a space in its name, which must stay inside a single argument. The fixture's
// launcher relies on this order too: it reads the level path at index 2 and the picture path at
// index 4.
TEST(PreviewPlan, TheRuntimeGetsExactlyItsFiveArguments) {
    EXPECT_EQ(runtimeArguments("/game/ZAM.exe", previewFiles("/my levels/cave.videvodo.json")),
              (std::vector<std::string>{"/game/ZAM.exe", "--render-level-preview",
                                        pathText(fs::path("/my levels") / ".zam-gg-preview.lev"), "--preview-output",
                                        pathText(fs::path("/my levels") / ".zam-gg-preview.bmp")}));
}

TEST(PreviewPlan, TheRuntimeIsTheFirstCandidateThatIsARegularFile) {
    struct Case {
        std::vector<std::string> files;        // made as regular files, relative to the game directory
        std::vector<std::string> directories;  // made as directories
        // The path is expected as the candidate spells it, so "bin/.." stays in it and is not
        // shortened.
        std::string found;                     // relative to the game directory; empty: none
    };
    // The first three rows remove one candidate after another to show the order of preference. In
    // the fourth, game/ZAM.exe exists but is a directory, so the search passes over it and over
    // the absent Zamvault.exe and ends at bin/../ZAM.exe.
    for (const Case& c :
         {Case{{"game/ZAM.exe", "game/Zamvault.exe", "ZAM.exe"}, {}, "game/ZAM.exe"},
          Case{{"game/Zamvault.exe", "ZAM.exe"}, {}, "game/Zamvault.exe"}, Case{{"ZAM.exe"}, {}, "bin/../ZAM.exe"},
          Case{{"ZAM.exe"}, {"game/ZAM.exe"}, "bin/../ZAM.exe"}, Case{{}, {}, ""}}) {
        test::TempDir dir;
        fs::create_directories(dir / "game");
        // Without a bin directory the path bin/../ZAM.exe would not resolve on POSIX systems, even
        // with ZAM.exe in place.
        fs::create_directories(dir / "bin");
        for (const std::string& file : c.files) test::writeFile(dir / file, "runtime");
        for (const std::string& directory : c.directories) fs::create_directories(dir / directory);
        // The candidate list is the same in each case, since it does not depend on which of the
        // files exist.
        EXPECT_EQ(runtimeCandidates(dir / "game", dir / "bin"),
                  (std::vector<fs::path>{dir / "game/ZAM.exe", dir / "game/Zamvault.exe", dir / "bin/../ZAM.exe"}));
        EXPECT_EQ(findRuntime(dir / "game", dir / "bin"), c.found.empty() ? fs::path() : dir / c.found);
    }
}

TEST(PreviewPlan, OnlyAWaitedRunWithStatusZeroAndAPictureSucceeds) {
    struct Case {
        RuntimeRun run;
        bool picture;
        bool succeeded;
    };
    // Each row but the first breaks one or more conditions. The row {true, "", false, 0} matters
    // most: an exit code of 0 counts for nothing unless the run was waited for. A picture does not
    // make up for a bad run, and a good run does not make up for a missing picture.
    for (const Case& c : {Case{{true, "", true, 0}, true, true}, Case{{true, "", true, 0}, false, false},
                          Case{{true, "", true, 1}, true, false}, Case{{true, "", false, -1}, true, false},
                          Case{{true, "", false, 0}, true, false}, Case{{false, "no", false, -1}, true, false}}) {
        EXPECT_EQ(runtimeSucceeded(c.run, c.picture), c.succeeded)
            << c.run.started << c.run.waited << c.run.exitCode << c.picture;
    }
}

// What the stand-in runtime does when it is started.
enum class Runtime {
    WritesPicture,
    FailsWithPicture,
    ExitsWithoutPicture,
    CannotStart,
    WritesGarbage,
    LinksPicture,
    TimesOut,
    WritesPictureStampedAsTheLevel,  // on a coarse file system the stamps of both may be equal
    LeavesAnOlderPicture,            // a picture stamped before the level was written
    LeavesADirectory,
    LeavesAFifo,
    LeavesAnotherUsersPicture
};

// Keeps the project and the game installation in two separate directories, so a test can place a
// file outside the project's folder and see whether a preview reached it. Members are initialised
// in the order they are declared, so dir has to stay ahead of core, which is opened in it.
struct PreviewFixture : ::testing::Test {
    test::TempDir dir;
    test::TempDir game;
    EditorCore core = test::openGgCore(dir, 12, 10);
    std::vector<std::vector<std::string>> launches;

    // Builds the least installation that passes the checks: the theme folder with its three files
    // and a ZAM.exe. The files need only exist, as their contents are a single letter. Tests that
    // want an early failure take one of them away again.
    void SetUp() override {
        const fs::path theme = game / "ggstuff" / "the earth";
        fs::create_directories(theme);
        for (const char* file : {"info.txt", "s1.tga", "t1.jpg"}) test::writeFile(theme / file, "x");
        test::writeFile(game / "ZAM.exe", "runtime");
    }

    // Returns a launcher that records its arguments, checks what the runtime would find, and then
    // leaves the files and the result that the chosen behaviour calls for. It captures this, so it
    // must not outlive the fixture. Recording comes first, so even a run that reports it could not
    // start is counted in launches.
    RuntimeLauncher standIn(Runtime behaviour) {
        return [this, behaviour](const std::vector<std::string>& arguments) {
            launches.push_back(arguments);
            // What the runtime finds: the document as a compiled level, and no picture from before.
            EXPECT_EQ(readLevel(arguments.at(2)), core.document.level);
            EXPECT_FALSE(fs::exists(arguments.at(4)));
            switch (behaviour) {
                case Runtime::WritesPicture:
                    test::writeFile(arguments.at(4), test::encodeBmp(3, 2));
                    return RuntimeRun{true, "", true, 0};
                case Runtime::FailsWithPicture:
                    test::writeFile(arguments.at(4), test::encodeBmp(3, 2));
                    return RuntimeRun{true, "", true, 1};
                case Runtime::ExitsWithoutPicture: return RuntimeRun{true, "", true, 0};
                case Runtime::CannotStart: return RuntimeRun{false, "Permission denied", false, -1};
                case Runtime::WritesGarbage:
                    test::writeFile(arguments.at(4), "BM but no picture");
                    return RuntimeRun{true, "", true, 0};
                case Runtime::TimesOut:  // ended at the time limit, its picture half written
                    test::writeFile(arguments.at(4), "BM");
                    // The fifth value marks the time limit. It is what separates this run from
                    // other unsuccessful ones and leads to the message "GG preview timed out"
                    // instead of the general one.
                    return RuntimeRun{true, "", false, -1, true};
                case Runtime::LinksPicture:
                    test::writeFile(game / "elsewhere.bmp", test::encodeBmp(3, 2));
                    // The target is a valid picture just written, so a refusal can only be due to
                    // the link.
                    fs::create_symlink(game / "elsewhere.bmp", arguments.at(4));
                    return RuntimeRun{true, "", true, 0};
                case Runtime::WritesPictureStampedAsTheLevel:
                    test::writeFile(arguments.at(4), test::encodeBmp(3, 2));
                    // Copies the level's stamp, so the picture is exactly as old as the level and
                    // not newer; such a tie must still count as fresh.
                    fs::last_write_time(arguments.at(4), fs::last_write_time(arguments.at(2)));
                    return RuntimeRun{true, "", true, 0};
                case Runtime::LeavesAnOlderPicture:
                    test::writeFile(arguments.at(4), test::encodeBmp(3, 2));
                    // The picture itself is valid and belongs to this user, so its age alone is
                    // what gets it refused.
                    fs::last_write_time(arguments.at(4), fs::last_write_time(arguments.at(2)) - olderBy);
                    return RuntimeRun{true, "", true, 0};
                case Runtime::LeavesADirectory:
                    fs::create_directory(arguments.at(4));
                    return RuntimeRun{true, "", true, 0};
                case Runtime::LeavesAFifo:
#ifndef _WIN32
                    EXPECT_EQ(::mkfifo(arguments.at(4).c_str(), 0600), 0);
#endif
                    return RuntimeRun{true, "", true, 0};
                case Runtime::LeavesAnotherUsersPicture:
                    test::writeFile(arguments.at(4), test::encodeBmp(3, 2));
#ifndef _WIN32
                    // The sum differs from the current user whatever that user's number is. The
                    // call succeeds only for root, which the test checks before it adds this case.
                    EXPECT_EQ(::chown(arguments.at(4).c_str(), ::geteuid() + 4242, ::getegid()), 0);
#endif
                    return RuntimeRun{true, "", true, 0};
            }
            // Each enumerator returns from the switch above; this gives the lambda a result for
            // the path after it.
            return RuntimeRun{};
        };
    }

    // Runs a whole preview with the given behaviour. There are three outcomes: a picture, an empty
    // optional for a level that is not previewed, and an exception carrying the message for a
    // failure. The bin directory is not created, as game/ZAM.exe is found before it is needed.
    std::optional<DecodedPicture> preview(Runtime behaviour) {
        return runGgPreview(core, game.path, game / "bin", {}, standIn(behaviour));
    }

    // fs::exists follows links and so does not notice one that leads nowhere; tests that deal with
    // links check symlink_status as well.
    void expectNoTemporaryFiles() {
        EXPECT_FALSE(fs::exists(dir / ".zam-gg-preview.lev"));
        EXPECT_FALSE(fs::exists(dir / ".zam-gg-preview.bmp"));
    }
};

TEST_F(PreviewFixture, APictureWithStatusZeroIsDecodedAndBothFilesAreGone) {
    // A leftover must be gone before the launch, or a runtime that wrote nothing could seem to
    // have succeeded; the launcher checks that the name is free.
    test::writeFile(dir / ".zam-gg-preview.bmp", "left from an earlier run");
    const std::optional<DecodedPicture> picture = preview(Runtime::WritesPicture);
    // This ends the test when there is no picture, since the lines below dereference it.
    ASSERT_TRUE(picture);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0], runtimeArguments(game / "ZAM.exe", previewFiles(dir / "cave.videvodo.json")));
    EXPECT_EQ(picture->width, 3);
    EXPECT_EQ(picture->height, 2);
    // Pixel (2, 1), RGBA.
    const unsigned char* pixel = picture->pixels.get() + 4 * (1 * 3 + 2);
    // The offset is 4 * 5 = 20, the last of the six pixels, whose first two channels repeat its
    // column 2 and row 1.
    EXPECT_EQ(std::vector<int>(pixel, pixel + 4), (std::vector<int>{2, 1, 7, 255}));
    expectNoTemporaryFiles();

    // Showing the picture is a step of its own after runGgPreview. The flag is set first so that
    // the test can see notePreviewShown clear it.
    core.session.ggPreviewStale = true;
    notePreviewShown(core);
    EXPECT_FALSE(core.session.ggPreviewStale);
    EXPECT_TRUE(core.title.ends_with(" - GG preview generated by runtime"));
}

TEST_F(PreviewFixture, EveryFailureEndsInItsMessageWithNothingLeftBehind) {
    struct Case {
        Runtime runtime;
        std::string message;
    };
    for (const Case& c : {Case{Runtime::FailsWithPicture, "The ZAM runtime could not generate the GG preview"},
                          Case{Runtime::ExitsWithoutPicture, "The ZAM runtime could not generate the GG preview"},
                          Case{Runtime::CannotStart, "Could not start ZAM runtime: Permission denied"},
                          Case{Runtime::WritesGarbage, "Could not decode the generated GG preview"},
                          Case{Runtime::TimesOut, "GG preview timed out"}}) {
        // Level and title are copied afresh for each case, so a change left by one failure cannot
        // hide behind the next.
        const CompiledLevel before = core.document.level;
        const std::string title = core.title;
        EXPECT_EQ(errorOf([&] { preview(c.runtime); }), c.message);
        expectNoTemporaryFiles();
        EXPECT_EQ(core.document.level, before);
        EXPECT_EQ(core.title, title);
    }
    // All five failures happen at or after the launch, CannotStart included, because there the
    // launcher itself reports the error.
    EXPECT_EQ(launches.size(), 5u);
}

// Links planted at the temporary names by someone who shares the folder: the level never goes where
// they point, and the runtime's picture is taken only as a file of its own.
TEST_F(PreviewFixture, WhatIsAtTheTemporaryNamesIsRemovedAndNeverWrittenThrough) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need privileges on Windows";
#else
    const fs::path level = dir / ".zam-gg-preview.lev";
    const fs::path picture = dir / ".zam-gg-preview.bmp";
    // The victim lies outside the project folder, so its text would change only if something were
    // written through a planted link.
    test::writeFile(game / "victim", "precious");
    struct Case {
        const char* name;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"a link to a file at the level", [&] { fs::create_symlink(game / "victim", level); }},
        {"a link to a file at the picture", [&] { fs::create_symlink(game / "victim", picture); }},
        {"a link leading nowhere at the level", [&] { fs::create_symlink(game / "nothing", level); }},
        {"a FIFO at the level", [&] { ASSERT_EQ(::mkfifo(level.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant();
        // What was planted does not stop the preview: it is removed, a fresh file takes its place
        // and the picture is decoded as usual.
        EXPECT_TRUE(preview(Runtime::WritesPicture));
        EXPECT_EQ(test::readFile(game / "victim"), "precious");
        // Writing through the link that leads nowhere would have created this file.
        EXPECT_FALSE(fs::exists(fs::symlink_status(game / "nothing")));
        expectNoTemporaryFiles();
        // Needed besides the check above, which would miss a link whose target does not exist.
        EXPECT_FALSE(fs::exists(fs::symlink_status(level)));
    }

    // Here the link appears during the run, so it is not cleared beforehand but refused as the
    // result.
    EXPECT_EQ(errorOf([&] { preview(Runtime::LinksPicture); }), "The ZAM runtime could not generate the GG preview");
    EXPECT_FALSE(fs::exists(fs::symlink_status(picture)));
    // Cleaning up removes the link itself and leaves the picture it points to.
    EXPECT_TRUE(fs::exists(game / "elsewhere.bmp"));
    EXPECT_EQ(launches.size(), 5u);
#endif
}

// The picture is taken only as the runtime's own work: a plain file of this user, written since the
// runtime started (by the file system's stamps, so one stamped as the level still counts). Anything
// else at the name counts as no picture, and is gone afterwards.
TEST_F(PreviewFixture, OnlyAPlainFileOfThisUserWrittenSinceTheStartIsThePicture) {
    // Counts the accepted run where there is one, so the total at the end holds on each platform:
    // 1 + 4 = 5 for an ordinary user on Linux, 1 + 5 = 6 for root, 0 + 2 = 2 on Windows.
    std::size_t launched = 0;
#ifndef _WIN32  // std::filesystem sets whole seconds there: the level's own stamp cannot be copied
    EXPECT_TRUE(preview(Runtime::WritesPictureStampedAsTheLevel));
    expectNoTemporaryFiles();
    ++launched;
#endif

    struct Case {
        const char* name;
        Runtime runtime;
    };
    std::vector<Case> refused = {{"a directory", Runtime::LeavesADirectory},
                                 {"an older picture", Runtime::LeavesAnOlderPicture}};
#ifndef _WIN32  // no FIFOs, links without privileges or owners by number on Windows
    refused.push_back({"a FIFO", Runtime::LeavesAFifo});
    refused.push_back({"a link to a picture", Runtime::LinksPicture});
    // Only root may give a file away.
    if (::geteuid() == 0) refused.push_back({"another user's picture", Runtime::LeavesAnotherUsersPicture});
#endif
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf([&] { preview(c.runtime); }), "The ZAM runtime could not generate the GG preview");
        // Looks at the name itself, so a link left there is found wherever it points.
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / ".zam-gg-preview.bmp")));
        expectNoTemporaryFiles();
    }
    EXPECT_EQ(launches.size(), launched + refused.size());
}

TEST_F(PreviewFixture, ADirectoryAtATemporaryNameStopsThePreviewBeforeTheRuntime) {
    for (const char* name : {".zam-gg-preview.lev", ".zam-gg-preview.bmp"}) {
        // The inner folder makes the directory non-empty and later proves that its contents were
        // not deleted to make room.
        fs::create_directories(dir / name / "inside");
        EXPECT_EQ(errorOf([&] { preview(Runtime::WritesPicture); }),
                  "Cannot use " + pathText(dir / name) + ": a directory is in the way");
        EXPECT_TRUE(fs::is_directory(dir / name / "inside"));
        // The test has to clear its own directory first, or the check for leftovers would find it.
        fs::remove_all(dir / name);
        expectNoTemporaryFiles();  // the level is not left behind either
    }
    EXPECT_TRUE(launches.empty());
}

TEST_F(PreviewFixture, NoRuntimeIsStartedWhenTheChecksFailOrNoneIsFound) {
    // The runtime is still in place here, so the message shows that the theme is checked even when
    // a runtime could be started.
    fs::remove(game / "ggstuff" / "the earth" / "s1.tga");
    EXPECT_EQ(errorOf([&] { preview(Runtime::WritesPicture); }),
              "Cannot preview: GG theme is missing s1.tga: " + (game / "ggstuff" / "the earth").string());
    // The theme is made whole again so that the second failure can come only from the missing
    // runtime.
    test::writeFile(game / "ggstuff" / "the earth" / "s1.tga", "x");
    fs::remove(game / "ZAM.exe");
    EXPECT_EQ(errorOf([&] { preview(Runtime::WritesPicture); }), "Could not locate the ZAM runtime for GG preview");
    EXPECT_TRUE(launches.empty());
    expectNoTemporaryFiles();
}

TEST_F(PreviewFixture, ANormalLevelIsNotPreviewed) {
    core.document.level.config.mode = LevelMode::Normal;
    // A level in normal mode is no error: the result is an empty optional, nothing is thrown, and
    // the runtime is not started.
    EXPECT_FALSE(preview(Runtime::WritesPicture));
    EXPECT_TRUE(launches.empty());
    expectNoTemporaryFiles();
}

}  // namespace
}  // namespace zam
