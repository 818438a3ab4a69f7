/*
 * Checks how a file name is claimed: createFileExclusively writes only where nothing exists yet,
 * and freeName clears a name beforehand. Both tests work in a temporary directory and compare
 * failures by their exact message. They also pin that a symbolic link's target is left alone, and
 * that a refused call changes neither an existing file nor a directory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "path-text.hpp"
#include "system/exclusive-file.hpp"
#include "system/free-name.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

namespace fs = std::filesystem;

TEST(ExclusiveFile, IsCreatedOnlyWhereNothingIs) {
    test::TempDir dir;
    createFileExclusively(dir / "new", "bytes");
    EXPECT_EQ(test::readFile(dir / "new"), "bytes");

    EXPECT_EQ(test::errorOf([&] { createFileExclusively(dir / "new", "other"); }),
              "Could not create " + pathText(dir / "new"));
    EXPECT_EQ(test::readFile(dir / "new"), "bytes");
#ifndef _WIN32  // symbolic links need privileges on Windows
    // The link's target does not exist, so a check that follows links would take the name for free
    // and the write would create the target.
    fs::create_symlink(dir / "target", dir / "dangling");
    EXPECT_EQ(test::errorOf([&] { createFileExclusively(dir / "dangling", "x"); }),
              "Could not create " + pathText(dir / "dangling"));
    EXPECT_FALSE(fs::exists(dir / "target"));
#endif
}

TEST(FreeName, RemovesAnythingButADirectoryWithoutFollowingLinks) {
    test::TempDir dir;
    freeName(dir / "absent");
    test::writeFile(dir / "file", "x");
    freeName(dir / "file");
    EXPECT_FALSE(fs::exists(dir / "file"));
#ifndef _WIN32  // symbolic links need privileges on Windows
    test::writeFile(dir / "kept", "x");
    fs::create_symlink(dir / "kept", dir / "link");
    freeName(dir / "link");
    // symlink_status looks at the name itself, so a remaining link would be seen even if its
    // target were gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "link")));
    EXPECT_EQ(test::readFile(dir / "kept"), "x");
#endif
    fs::create_directories(dir / "folder");
    EXPECT_EQ(test::errorOf([&] { freeName(dir / "folder"); }),
              "Cannot use " + pathText(dir / "folder") + ": a directory is in the way");
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
}

}  // namespace
}  // namespace zam
