/*
 * Checks where recoveryLockFolder puts lock files: off Windows it depends on XDG_RUNTIME_DIR,
 * which the test changes for the whole process and puts back; on Windows the expected folder is
 * the copies' own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "recovery/recovery-folder.hpp"

namespace zam {
namespace {

#ifndef _WIN32

TEST(RecoveryFolder, LocksLiveInTheSessionsRuntimeFolderOrBesideTheCopies) {
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied before the first setenv, which may invalidate the pointer from getenv; afterwards
    // saved serves only to tell unset from set.
    const std::string runtime = saved ? saved : "";
    const std::filesystem::path copies = "/home/someone/.local/state/dar-ozeva-razide/recovery";
    setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
    EXPECT_EQ(recoveryLockFolder(copies), std::filesystem::path("/run/user/1000/dar-ozeva-razide"));
    // An empty or relative value counts as unset.
    for (const char* ignored : {"", "relative/runtime"}) {
        setenv("XDG_RUNTIME_DIR", ignored, 1);
        EXPECT_EQ(recoveryLockFolder(copies), copies);
    }
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(recoveryLockFolder(copies), copies);
    saved ? setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1) : unsetenv("XDG_RUNTIME_DIR");
}

#else

TEST(RecoveryFolder, LocksLiveBesideTheCopies) {
    const std::filesystem::path copies = L"C:\\Users\\someone\\AppData\\Local\\dar-ozeva-razide\\recovery";
    EXPECT_EQ(recoveryLockFolder(copies), copies);
}

#endif

}  // namespace
}  // namespace zam
