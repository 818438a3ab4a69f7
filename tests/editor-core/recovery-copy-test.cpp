#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "editing/document-edit.hpp"
#include "editing/document-operations.hpp"
#include "editing/parallax-choice.hpp"
#include "editing/terrain-painting.hpp"
#include "editor-fixture.hpp"
#include "path-text.hpp"
#include "project-creation.hpp"
#include "recovery/recovery-copy.hpp"
#include "recovery/recovery-folder.hpp"
#include "recovery/recovery-keeper.hpp"
#include "system/process-lock.hpp"

namespace zam {
namespace {

// A normal project with a parallax picture, opened as the editor opens it.
EditorCore openWithParallax(const test::TempDir& dir) {
    test::writeFile(dir / "picture.jpg", test::encodeJpeg(40, 30));
    test::writeFile(dir / "far.jpg", test::encodeJpeg(8, 8, {200, 10, 10}));
    createNormalProject(dir / "cave.videvodo.json", dir / "picture.jpg", dir / "far.jpg");
    return openEditorCore(dir / "cave.videvodo.json");
}

void expectSameDocument(const EditorDocument& actual, const EditorDocument& expected) {
    EXPECT_TRUE(actual.level.attributes == expected.level.attributes);
    EXPECT_EQ(actual.level.placements, expected.level.placements);
    EXPECT_EQ(actual.level.config, expected.level.config);
    EXPECT_EQ(actual.project.parallaxPath, expected.project.parallaxPath);
    EXPECT_EQ(bytesOf(actual.parallaxCopy), bytesOf(expected.parallaxCopy));
    EXPECT_EQ(actual.level.parallaxJpeg, expected.level.parallaxJpeg);
}

using Edit = std::function<void(EditorCore&, const test::TempDir&)>;

void change(EditorCore& core, const std::function<void(EditorDocument&)>& what) {
    editDocument(core, EditStep{}, [&] { what(core.document); });
}

// Every part of the document an edit can change, each through the one way edits go.
const std::vector<std::pair<const char*, Edit>>& everyKindOfEdit() {
    static const std::vector<std::pair<const char*, Edit>> edits{
        {"cells",
         [](EditorCore& core, const test::TempDir&) {
             core.session.selectedAttribute = 3;
             const auto [x, y] = test::screenOf(core, 39, 29);
             beginPaintStroke(core, x, y, test::tallOutput);
             endPaintStroke(core);
         }},
        {"placements",
         [](EditorCore& core, const test::TempDir&) {
             change(core, [](EditorDocument& d) { d.level.placements.push_back({-3, 70000, 2, {1, 2, 3, 4, 255}}); });
         }},
        {"rules",
         [](EditorCore& core, const test::TempDir&) {
             change(core, [](EditorDocument& d) {
                 d.level.config.rules.waterRgb = {1, 2, 3};
                 d.level.config.rules.gravityTenths = 0;
             });
         }},
        {"texts",
         [](EditorCore& core, const test::TempDir&) {
             change(core, [](EditorDocument& d) {
                 d.level.config.maker = "Zoë \"quoted\"";
                 d.level.config.email = "a@b.c";
             });
         }},
        {"GG settings and signs",
         [](EditorCore& core, const test::TempDir&) {
             change(core, [](EditorDocument& d) {
                 d.level.config.mode = LevelMode::Gg;
                 d.level.config.gg.theme = "the moon";
                 d.level.config.gg.randomSeed = 4000000000u;
                 d.level.config.gg.signTexts = {{"Grüße", ""}, {"", "south"}};
             });
         }},
        {"parallax off",
         [](EditorCore& core, const test::TempDir&) {
             change(core, [](EditorDocument& d) {
                 d.level.config.rules.parallax = false;
                 followParallaxRule(d);
             });
         }},
        {"parallax chosen",
         [](EditorCore& core, const test::TempDir& dir) {
             test::writeFile(dir / "sky.jpg", test::encodeJpeg(6, 6, {10, 200, 10}));
             chooseParallax(core, dir / "sky.jpg");
         }},
        {"parallax cleared",
         [](EditorCore& core, const test::TempDir&) {
             change(core, [](EditorDocument& d) {
                 d.project.parallaxPath.clear();
                 d.parallaxCopy = nullptr;
                 d.level.config.rules.parallax = false;
                 followParallaxRule(d);
             });
         }},
    };
    return edits;
}

TEST(RecoveryCopy, EveryKindOfEditComesBackAndOneUndoLeadsToTheSavedState) {
    for (const auto& [name, edit] : everyKindOfEdit()) {
        SCOPED_TRACE(name);
        test::TempDir dir;
        EditorCore edited = openWithParallax(dir);
        edit(edited, dir);
        RecoveryCopy snapshot;
        takeRecoverySnapshot(snapshot, edited.document);
        writeRecoveryCopy(snapshot, dir / "copy.recovery");

        RecoveryCopy read = readRecoveryCopy(dir / "copy.recovery");
        EXPECT_EQ(read.projectPath, edited.document.project.projectPath);
        EXPECT_EQ(read.writtenAt, snapshot.writtenAt);

        // The keeper needs a folder; recovery itself only needs the document.
        EditorCore reopened = openEditorCore(edited.document.project.projectPath);
        const auto keeper = startRecoveryKeeper(dir / "state", reopened.document);
        ASSERT_TRUE(keeper);
        const EditorDocument saved = reopened.document;
        recoverFromCopy(*keeper, reopened, std::move(read));
        expectSameDocument(reopened.document, edited.document);
        EXPECT_TRUE(reopened.document.modified);
        EXPECT_TRUE(reopened.title.ends_with(" - recovered"));
        EXPECT_EQ(test::unitedPending(reopened.overlay).width, 40);

        ASSERT_TRUE(undo(reopened));
        expectSameDocument(reopened.document, saved);
        EXPECT_FALSE(reopened.document.modified);
        EXPECT_FALSE(undo(reopened));
    }
}

TEST(RecoveryCopy, RecoveryIntoALevelOfOtherDimensionsChangesNothing) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 10, 10);
    RecoveryCopy copy;
    takeRecoverySnapshot(copy, core.document);
    copy.width = 11;
    const auto keeper = startRecoveryKeeper(dir / "state", core.document);
    const EditorDocument before = core.document;
    EXPECT_NE(test::errorOf([&] { recoverFromCopy(*keeper, core, copy); }).find("is of a level of 11 x 10 cells"),
              std::string::npos);
    expectSameDocument(core.document, before);
    EXPECT_TRUE(core.document.undo.undoSteps.empty());
}

TEST(RecoveryCopy, ACopyThatIsNotWholeOrOfAnotherVersionIsRefused) {
    test::TempDir dir;
    EditorCore core = openWithParallax(dir);
    RecoveryCopy copy;
    takeRecoverySnapshot(copy, core.document);
    writeRecoveryCopy(copy, dir / "good.recovery");
    const Bytes good = test::readFile(dir / "good.recovery");
    Bytes otherVersion = good;
    otherVersion[31] = '2';
    Bytes foreignRecord = good;
    foreignRecord.replace(foreignRecord.find("\"width\":40"), 10, "\"width\":41");
    const std::vector<std::pair<const char*, Bytes>> broken{
        {"empty", ""},
        {"another version", otherVersion},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"cut in the cells", good.substr(0, good.size() - 600)},
        {"cut in the record", good.substr(0, 60)},
        {"a byte too many", good + "x"},
        {"cells of another size", foreignRecord},
    };
    for (const auto& [name, bytes] : broken) {
        SCOPED_TRACE(name);
        test::writeFile(dir / "bad.recovery", bytes);
        EXPECT_EQ(test::errorOf([&] { readRecoveryCopy(dir / "bad.recovery"); }),
                  "Recovery copy " + pathText(dir / "bad.recovery") + " is damaged or of another version");
    }
}

TEST(RecoveryCopy, EachProjectHasItsOwnFileAndFindsOnlyItsOwnCopy) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 10, 10);
    const std::filesystem::path folder = dir / "state";
    const std::filesystem::path& project = core.document.project.projectPath;
    EXPECT_EQ(recoveryCopyPath(folder, project), recoveryCopyPath(folder, project));
    EXPECT_NE(recoveryCopyPath(folder, project), recoveryCopyPath(folder, dir / "other.videvodo.json"));
    EXPECT_EQ(recoveryCopyPath(folder, project).parent_path(), folder);

    const auto keeper = startRecoveryKeeper(folder, core.document);
    EXPECT_FALSE(findRecoveryCopy(*keeper, core.document));
    // A copy under this name that holds another project's path is a clash of hashes, not ours.
    RecoveryCopy copy;
    takeRecoverySnapshot(copy, core.document);
    copy.projectPath = dir / "other.videvodo.json";
    writeRecoveryCopy(copy, keeper->copyFile);
    EXPECT_FALSE(findRecoveryCopy(*keeper, core.document));
    copy.projectPath = project;
    writeRecoveryCopy(copy, keeper->copyFile);
    EXPECT_TRUE(findRecoveryCopy(*keeper, core.document));
}

TEST(RecoveryCopy, AnUnreadableCopyIsSetAsideWithItsBytes) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 10, 10);
    const auto keeper = startRecoveryKeeper(dir / "state", core.document);
    test::writeFile(keeper->copyFile, "from a later editor");
    EXPECT_NE(test::errorOf([&] { findRecoveryCopy(*keeper, core.document); }), "");
    const std::filesystem::path aside = setAsideUnreadableCopy(*keeper);
    EXPECT_EQ(test::readFile(aside), "from a later editor");
    EXPECT_FALSE(std::filesystem::exists(keeper->copyFile));
    EXPECT_EQ(aside.parent_path(), keeper->copyFile.parent_path());
}

TEST(RecoveryLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    test::TempDir dir;
    std::optional<ProcessLock> first = tryLockFile(dir / "a.lock");
    ASSERT_TRUE(first);
    EXPECT_FALSE(tryLockFile(dir / "a.lock"));
    EXPECT_TRUE(tryLockFile(dir / "b.lock"));
    first.reset();
    EXPECT_TRUE(tryLockFile(dir / "a.lock"));
}

TEST(RecoveryLock, ASecondEditorOnTheSameProjectKeepsNoCopy) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 10, 10);
    auto first = startRecoveryKeeper(dir / "state", core.document);
    ASSERT_TRUE(first);
    EXPECT_FALSE(startRecoveryKeeper(dir / "state", core.document));
    first.reset();
    EXPECT_TRUE(startRecoveryKeeper(dir / "state", core.document));
}

#ifndef _WIN32

// Runs `body` in a child process that then waits to be killed; returns its id once it has reported.
pid_t forkChild(const std::function<void()>& body) {
    int ready[2];
    if (pipe(ready) != 0) throw std::runtime_error("pipe");
    const pid_t child = fork();
    if (child == 0) {
        body();
        const char done = 'x';
        if (write(ready[1], &done, 1) != 1) _exit(2);
        for (;;) pause();
    }
    char done = 0;
    const bool reported = read(ready[0], &done, 1) == 1;
    close(ready[0]);
    close(ready[1]);
    if (!reported) throw std::runtime_error("the child did not report");
    return child;
}

void killChild(pid_t child) {
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
}

TEST(RecoveryLock, TheLockDiesWithItsProcess) {
    test::TempDir dir;
    const pid_t child = forkChild([&] {
        static std::optional<ProcessLock> held = tryLockFile(dir / "a.lock");
        if (!held) _exit(3);
    });
    EXPECT_FALSE(tryLockFile(dir / "a.lock"));
    killChild(child);
    EXPECT_TRUE(tryLockFile(dir / "a.lock"));
}

TEST(RecoveryCopy, AKillDuringAWriteLeavesThePreviousCopyOrTheNewOne) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 4096, 2048);
    RecoveryCopy copy;
    takeRecoverySnapshot(copy, core.document);
    copy.cells.assign(copy.cells.size(), '\x01');
    const std::filesystem::path file = dir / "copy.recovery";
    writeRecoveryCopy(copy, file);
    for (const int delayMicroseconds : {0, 2000, 5000, 10000, 20000, 40000}) {
        SCOPED_TRACE(delayMicroseconds);
        const char fill = static_cast<char>(2 + delayMicroseconds % 7);
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t child = fork();
        if (child == 0) {
            copy.cells.assign(copy.cells.size(), fill);
            const char go = 'x';
            if (write(started[1], &go, 1) != 1) _exit(2);
            for (;;) writeRecoveryCopy(copy, file);
        }
        char go = 0;
        ASSERT_EQ(read(started[0], &go, 1), 1);
        close(started[0]);
        close(started[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds));
        killChild(child);
        const RecoveryCopy left = readRecoveryCopy(file);
        const char first = left.cells.front();
        EXPECT_TRUE(first == '\x01' || first == fill);
        EXPECT_EQ(left.cells.find_first_not_of(first), std::string::npos);
        copy.cells.assign(copy.cells.size(), '\x01');
        writeRecoveryCopy(copy, file);
    }
}

TEST(RecoveryFolder, TheStateFolderComesFromXdgStateHomeOrHome) {
    const char* savedState = std::getenv("XDG_STATE_HOME");
    const char* savedHome = std::getenv("HOME");
    const std::string state = savedState ? savedState : "";
    const std::string home = savedHome ? savedHome : "";
    setenv("HOME", "/home/someone", 1);
    setenv("XDG_STATE_HOME", "/var/state", 1);
    EXPECT_EQ(recoveryFolder(), std::filesystem::path("/var/state/dar-ozeva-razide/recovery"));
    for (const char* ignored : {"", "relative/state"}) {
        setenv("XDG_STATE_HOME", ignored, 1);
        EXPECT_EQ(recoveryFolder(), std::filesystem::path("/home/someone/.local/state/dar-ozeva-razide/recovery"));
    }
    unsetenv("HOME");
    EXPECT_FALSE(recoveryFolder());
    savedState ? setenv("XDG_STATE_HOME", state.c_str(), 1) : unsetenv("XDG_STATE_HOME");
    savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

#endif

}  // namespace
}  // namespace zam
