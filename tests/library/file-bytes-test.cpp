#include <gtest/gtest.h>
#include <sys/stat.h>

#include "file-bytes.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

TEST(FileBytes, RoundTripsAndCreatesParents) {
    test::TempDir dir;
    const auto path = dir / "a/b/c.bin";
    const Bytes bytes("\0\x01\xFFzam", 6);
    writeFileBytes(path, bytes);
    EXPECT_EQ(readFileBytes(path), bytes);
    writeFileBytes(path, "x");
    EXPECT_EQ(readFileBytes(path), "x");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1)
        << "no temporary file stays behind";
}

TEST(FileBytes, MissingFileNamesThePath) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    // A directory is no file to read, whatever size the file system reports for it.
    for (const char* name : {"nope", "folder"}) {
        try {
            readFileBytes(dir / name);
            ADD_FAILURE() << name;
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), "Could not open " + (dir / name).string());
        }
    }
}

TEST(FileBytes, FailedReplaceKeepsThePreviousFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
    test::TempDir dir;
    const auto path = dir / "keep.lev";
    writeFileBytes(path, "old");
    std::filesystem::permissions(dir.path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_THROW(writeFileBytes(path, "new"), std::runtime_error);
    std::filesystem::permissions(dir.path, std::filesystem::perms::owner_all);
    EXPECT_EQ(readFileBytes(path), "old");
}

// A file size limit makes the write itself fail, even for root.
TEST(FileBytes, WriteFailingMidwayKeepsThePreviousFileAndLeavesNoTemporary) {
    test::TempDir dir;
    const auto path = dir / "keep.lev";
    writeFileBytes(path, "old");
    EXPECT_EQ(test::errorUnderFileSizeLimit(1024, [&] { writeFileBytes(path, std::string(4096, 'n')); }),
              "Could not write " + path.string());
    EXPECT_EQ(readFileBytes(path), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);
}

TEST(FileBytes, ReplacingKeepsPermissionBits) {
    test::TempDir dir;
    const auto path = dir / "mode.bin";
    writeFileBytes(path, "old");
    ::chmod(path.c_str(), 0640);
    writeFileBytes(path, "new");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(FileBytes, WritesThroughASymbolicLink) {
    test::TempDir dir;
    writeFileBytes(dir / "real/level.lev", "old");
    std::filesystem::create_symlink(dir / "real/level.lev", dir / "link.lev");
    writeFileBytes(dir / "link.lev", "new");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.lev"));
    EXPECT_EQ(readFileBytes(dir / "real/level.lev"), "new");
}

TEST(FileBytes, DirectoryAtTargetIsNotReplaced) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "d");
    try {
        writeFileBytes(dir / "d", "x");
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "Could not create " + (dir / "d").string());
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "d"));
}

}  // namespace
}  // namespace zam
