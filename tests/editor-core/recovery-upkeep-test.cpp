#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "editor-fixture.hpp"
#include "path-text.hpp"
#include "recovery/recovery-copy.hpp"
#include "recovery/recovery-keeper.hpp"
#include "recovery/recovery-upkeep.hpp"
#include "system/process-lock.hpp"

namespace zam {
namespace {

using std::chrono::days;

// A recovery folder, its lock folder, and one project that exists; the clock is the `now` each tidying
// is given.
struct Folder {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 8, 8);
    std::filesystem::path copies = dir / "state";
    std::filesystem::path locks = dir / "runtime";
    std::ostringstream report;

    Folder() {
        std::filesystem::create_directories(copies);
        std::filesystem::create_directories(locks);
    }

    const std::filesystem::path& project() const { return core.document.project.projectPath; }
    std::filesystem::path goneProject() const { return dir / "gone.videvodo.json"; }

    // A copy of the document kept for `projectPath`, under `file` or the project's own name.
    std::filesystem::path copyOf(const std::filesystem::path& projectPath,
                                 std::optional<std::filesystem::path> file = {}) {
        RecoveryCopy copy;
        takeRecoverySnapshot(copy, core.document);
        copy.projectPath = projectPath;
        if (!file) file = recoveryCopyPath(copies, projectPath);
        writeRecoveryCopy(copy, *file);
        return *file;
    }

    // Tidies when `file` was last changed `age` ago.
    void tidyAtAge(const std::filesystem::path& file, std::filesystem::file_time_type::duration age) {
        tidyRecoveryFolder(copies, locks, std::filesystem::last_write_time(file) + age, report);
    }
};

std::string retiredLine(const std::filesystem::path& copy, const std::filesystem::path& project) {
    return "DAR Ozeva Razide: removed recovery copy " + pathText(copy) + " of " + pathText(project) +
           ": the project no longer exists and the copy is more than 30 days old\n";
}

std::string retiredSetAsideLine(const std::filesystem::path& copy) {
    return "DAR Ozeva Razide: removed unreadable recovery copy " + pathText(copy) +
           ", set aside more than 30 days ago (its project cannot be read from it)\n";
}

TEST(RecoveryUpkeep, OnlyACopyOlderThanThirtyDaysOfAProjectThatIsGoneIsRetired) {
    struct Case {
        const char* name;
        bool projectExists;
        days age;
        bool retired;
    };
    const Case cases[] = {
        {"a gone project's copy of 29 days", false, days{29}, false},
        {"a gone project's copy of 31 days", false, days{31}, true},
        {"an existing project's copy of 31 days", true, days{31}, false},
        {"an existing project's copy of a year", true, days{365}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        const std::filesystem::path project = c.projectExists ? folder.project() : folder.goneProject();
        const std::filesystem::path copy = folder.copyOf(project);
        folder.tidyAtAge(copy, c.age);
        EXPECT_EQ(std::filesystem::exists(copy), !c.retired);
        EXPECT_EQ(folder.report.str(), c.retired ? retiredLine(copy, project) : "");
        // Taking and letting go of the project's lock on the way leaves no lock file.
        EXPECT_TRUE(std::filesystem::is_empty(folder.locks));
    }
}

TEST(RecoveryUpkeep, ACopySetAsideIsRetiredThirtyDaysAfterItWasSetAside) {
    Folder folder;
    // A copy written 60 days ago is found unreadable and set aside today.
    auto keeper = startRecoveryKeeper(folder.copies, folder.core.document, folder.locks);
    test::writeFile(keeper->copyFile, "from a later editor");
    const auto today = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(keeper->copyFile, today - days{60});
    const std::filesystem::path aside = setAsideUnreadableCopy(*keeper);
    keeper.reset();
    // Some systems set file times in whole seconds.
    EXPECT_GE(std::filesystem::last_write_time(aside), today - std::chrono::seconds{1});

    folder.tidyAtAge(aside, days{29});
    EXPECT_TRUE(std::filesystem::exists(aside));
    EXPECT_EQ(folder.report.str(), "");
    folder.tidyAtAge(aside, days{31});
    EXPECT_FALSE(std::filesystem::exists(aside));
    EXPECT_EQ(folder.report.str(), retiredSetAsideLine(aside));
}

TEST(RecoveryUpkeep, ACopyWhoseProjectAnEditorStillHasOpenStays) {
    // The editor's lock in a folder of its own, or beside the copies where there is none.
    for (const bool locksBeside : {false, true}) {
        SCOPED_TRACE(locksBeside);
        Folder folder;
        const std::filesystem::path locks = locksBeside ? folder.copies : folder.locks;
        const std::filesystem::path copy = folder.copyOf(folder.goneProject());
        std::optional<ProcessLock> editor = tryLockFile(recoveryLockPath(locks, folder.goneProject()));
        ASSERT_TRUE(editor);
        const auto now = std::filesystem::last_write_time(copy) + days{31};
        tidyRecoveryFolder(folder.copies, locks, now, folder.report);
        EXPECT_TRUE(std::filesystem::exists(copy));
        EXPECT_TRUE(std::filesystem::exists(editor->path));
        editor.reset();
        tidyRecoveryFolder(folder.copies, locks, now, folder.report);
        EXPECT_FALSE(std::filesystem::exists(copy));
        EXPECT_TRUE(std::filesystem::is_empty(folder.copies));
    }
}

TEST(RecoveryUpkeep, LockFilesNoOneHoldsGoAndNothingElseIsTouched) {
    Folder folder;
    const std::filesystem::path stale = folder.copies / "0123456789abcdef.lock";
    test::writeFile(stale, "");
    std::optional<ProcessLock> held = tryLockFile(folder.copies / "fedcba9876543210.lock");
    ASSERT_TRUE(held);
    // Old, but nothing the rules name: a copy that cannot be read (its project unknown until it is
    // opened), a copy under a name not its project's, a name not quite a set-aside copy's, and notes.
    const std::filesystem::path unreadable = folder.copies / "00000000000000aa.recovery";
    test::writeFile(unreadable, "damaged");
    const std::filesystem::path misnamed = folder.copyOf(folder.goneProject(), folder.copies / "copy.recovery");
    const std::filesystem::path almostSetAside = folder.copies / "00000000000000aa.unreadable-12x.recovery";
    test::writeFile(almostSetAside, "damaged");
    const std::filesystem::path notes = folder.copies / "notes.txt";
    test::writeFile(notes, "mine");
    const auto old = std::filesystem::file_time_type::clock::now() - days{90};
    for (const auto& file : {unreadable, misnamed, almostSetAside, notes}) std::filesystem::last_write_time(file, old);

    tidyRecoveryFolder(folder.copies, folder.locks, std::filesystem::file_time_type::clock::now(), folder.report);
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(held->path));
    for (const auto& file : {unreadable, misnamed, almostSetAside, notes}) EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(folder.report.str(), "");
}

TEST(RecoveryUpkeep, AFolderThatIsNotThereIsNoFailure) {
    test::TempDir dir;
    std::ostringstream report;
    tidyRecoveryFolder(dir / "none", dir / "none either", std::filesystem::file_time_type::clock::now(), report);
    EXPECT_EQ(report.str(), "");
}

}  // namespace
}  // namespace zam
