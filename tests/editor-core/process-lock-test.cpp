/*
 * Checks a lock between processes that is tied to a file name. tryLockFile gives a ProcessLock or
 * nothing, keepLockFile tells whether a holder still has the name, and the end of the lock removes
 * the file if the name still stands for it. What counts is the lock and not that the file exists.
 * The POSIX tests kill a forked holder and remove or replace the held name; the Windows test shows
 * that a held name cannot be removed.
 */
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "system/process-lock.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

TEST(ProcessLock, LettingGoAtANormalEndRemovesTheFile) {
    test::TempDir dir;
    const std::filesystem::path name = dir / "a.lock";
    std::optional<ProcessLock> lock = tryLockFile(name);
    ASSERT_TRUE(lock);
    EXPECT_TRUE(std::filesystem::exists(name));
    // Moved, it is still the one lock: the file goes once, with its last owner.
    ProcessLock moved = std::move(*lock);
    // The optional still holds the moved-from lock; its end must neither remove the file nor let
    // go of the lock.
    lock.reset();
    EXPECT_TRUE(std::filesystem::exists(name));
    EXPECT_FALSE(tryLockFile(name));
    moved = ProcessLock();
    EXPECT_FALSE(std::filesystem::exists(name));
}

TEST(ProcessLock, AFileLeftAtTheNameDoesNotBlockTheNextHolder) {
    test::TempDir dir;
    const std::filesystem::path name = dir / "a.lock";
    // What an editor killed before this version's end leaves behind.
    test::writeFile(name, "");
    std::optional<ProcessLock> lock = tryLockFile(name);
    ASSERT_TRUE(lock);
    EXPECT_TRUE(keepLockFile(*lock));
    lock.reset();
    EXPECT_FALSE(std::filesystem::exists(name));
}

TEST(ProcessLock, AnEmptyLockHasNothingToKeep) {
    ProcessLock none;
    EXPECT_TRUE(keepLockFile(none));
}

#ifndef _WIN32

TEST(ProcessLock, AKilledHoldersLockIsTakenOverAndGoesAtTheNewHoldersEnd) {
    test::TempDir dir;
    const std::filesystem::path name = dir / "a.lock";
    // The byte through the pipe makes the parent wait until the child has tried for the lock, so
    // the check that follows cannot come too early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        static std::optional<ProcessLock> held = tryLockFile(name);
        const char done = held ? 'x' : '-';
        // _exit ends the child without running the exit handlers it inherited from the test
        // program.
        if (write(ready[1], &done, 1) != 1) _exit(2);
        for (;;) pause();
    }
    char done = 0;
    ASSERT_EQ(read(ready[0], &done, 1), 1);
    close(ready[0]);
    close(ready[1]);
    ASSERT_EQ(done, 'x');
    EXPECT_FALSE(tryLockFile(name));
    kill(child, SIGKILL);
    int status = 0;
    // After this the child is surely gone, and the system has closed its files and dropped its
    // lock.
    waitpid(child, &status, 0);
    // A kill runs no end: the file stays, but its lock went with the process.
    EXPECT_TRUE(std::filesystem::exists(name));
    std::optional<ProcessLock> lock = tryLockFile(name);
    ASSERT_TRUE(lock);
    lock.reset();
    EXPECT_FALSE(std::filesystem::exists(name));
}

TEST(ProcessLock, ANameRemovedUnderItsHolderIsTakenAgain) {
    test::TempDir dir;
    const std::filesystem::path name = dir / "a.lock";
    std::optional<ProcessLock> lock = tryLockFile(name);
    ASSERT_TRUE(lock);
    std::filesystem::remove(name);
    // The name is free, so the holder puts a locked file back there, and the next try must fail.
    EXPECT_TRUE(keepLockFile(*lock));
    EXPECT_TRUE(std::filesystem::exists(name));
    EXPECT_FALSE(tryLockFile(name));
    lock.reset();
    EXPECT_FALSE(std::filesystem::exists(name));
}

TEST(ProcessLock, OfTwoHoldersOfARemovedNameTheOneOnTheNamedFileKeepsIt) {
    test::TempDir dir;
    const std::filesystem::path name = dir / "a.lock";
    std::optional<ProcessLock> first = tryLockFile(name);
    ASSERT_TRUE(first);
    std::filesystem::remove(name);
    // A second holder makes and locks a new file at the name; the first one's file has no name.
    std::optional<ProcessLock> second = tryLockFile(name);
    ASSERT_TRUE(second);
    // The name now belongs to a different file with another holder, so there is nothing the first
    // lock could take back.
    EXPECT_FALSE(keepLockFile(*first));
    EXPECT_TRUE(keepLockFile(*second));
    // The first one's end leaves the second one's file alone.
    first.reset();
    EXPECT_TRUE(std::filesystem::exists(name));
    EXPECT_FALSE(tryLockFile(name));
    second.reset();
    EXPECT_FALSE(std::filesystem::exists(name));
}

TEST(ProcessLock, AnotherFileMovedToTheNameIsNotRemovedAtTheEnd) {
    test::TempDir dir;
    const std::filesystem::path name = dir / "a.lock";
    std::optional<ProcessLock> lock = tryLockFile(name);
    ASSERT_TRUE(lock);
    test::writeFile(dir / "other", "someone else's");
    std::filesystem::rename(dir / "other", name);
    // The name exists but stands for a different file, so finding a file there is not reason
    // enough to remove it.
    lock.reset();
    EXPECT_EQ(test::readFile(name), "someone else's");
}

#else

TEST(ProcessLock, TheNameCannotBeRemovedWhileHeld) {
    test::TempDir dir;
    const std::filesystem::path name = dir / "a.lock";
    std::optional<ProcessLock> lock = tryLockFile(name);
    ASSERT_TRUE(lock);
    // With the error code the refusal comes back as false instead of an exception.
    std::error_code refused;
    EXPECT_FALSE(std::filesystem::remove(name, refused));
    EXPECT_TRUE(keepLockFile(*lock));
    lock.reset();
    EXPECT_FALSE(std::filesystem::exists(name));
}

#endif

}  // namespace
}  // namespace zam
