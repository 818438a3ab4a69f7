/*
 * Checks that a file is opened only when it is a plain file of this user written no earlier than a
 * given stamp. Each test first takes the stamp from createFileExclusively, then makes the
 * candidate file, then calls openFreshOwnFile, whose result says by isOpen whether the file was
 * accepted. An open result is read directly or handed to the picture decoder, so the contents come
 * from the very file that passed the checks.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "document/decoded-picture.hpp"
#include "system/exclusive-file.hpp"
#include "system/fresh-own-file.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

namespace fs = std::filesystem;

// The bytes of an open file from its start.
Bytes contentsOf(const SystemFile& file) {
    // At most the first 64 bytes are read, which is ample for the short texts here; the buffer
    // then shrinks to the count actually read.
    Bytes bytes(64, '\0');
    bytes.resize(static_cast<std::size_t>(readUpTo(file, bytes.data(), bytes.size(), 0)));
    return bytes;
}

// The stamp of the exclusive file's write is the file system's own: the file counts as written since
// that stamp, not since a moment later.
TEST(FreshOwnFile, TheStampOfANewFileIsItsLastWrite) {
    test::TempDir dir;
    const FileTime stamp = createFileExclusively(dir / "level", "bytes");
    EXPECT_EQ(contentsOf(openFreshOwnFile(dir / "level", stamp)), "bytes");
#ifndef _WIN32  // Windows allows for its file systems' 2 s
    // One nanosecond past the stamp, with a carry so the nanoseconds stay below a full second:
    // {10, 999999999} becomes {11, 0}.
    const FileTime later =
        stamp.nanoseconds < 999999999 ? FileTime{stamp.seconds, stamp.nanoseconds + 1} : FileTime{stamp.seconds + 1, 0};
    EXPECT_FALSE(openFreshOwnFile(dir / "level", later).isOpen());
#endif
}

TEST(FreshOwnFile, OnlyAPlainFileOfThisUserWrittenSinceIsOpened) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool opens;
    };
    std::vector<Case> cases = {
        {"a new file", [](const fs::path& at) { test::writeFile(at, "picture"); }, true},
        {"nothing", [](const fs::path&) {}, false},
        {"a directory", [](const fs::path& at) { fs::create_directory(at); }, false},
        {"an older file",
         [](const fs::path& at) {
             test::writeFile(at, "picture");
             fs::last_write_time(at, fs::last_write_time(at) - std::chrono::hours(1));
         },
         false},
    };
#ifndef _WIN32  // no FIFOs, links without privileges or owners by number on Windows
    // Opening a FIFO for reading normally waits for a writer, so a mistake here shows as a test
    // that hangs.
    cases.push_back(
        {"a FIFO, which must not block", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, false});
    cases.push_back({"a link to a new file",
                     [](const fs::path& at) {
                         test::writeFile(at.parent_path() / "elsewhere", "picture");
                         fs::create_symlink(at.parent_path() / "elsewhere", at);
                     },
                     false});
    // Giving a file to another user needs root, so the case exists only then; the owner 4242 is
    // certain to differ from root's 0.
    if (::geteuid() == 0)
        cases.push_back({"another user's file",
                         [](const fs::path& at) {
                             test::writeFile(at, "picture");
                             ASSERT_EQ(::chown(at.c_str(), 4242, 4242), 0);
                         },
                         false});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        // The start file lies in the same directory as the picture, so both stamps come from one
        // file system and can be compared.
        const FileTime since = createFileExclusively(dir / "start", "");
        c.make(dir / "picture");
        const SystemFile file = openFreshOwnFile(dir / "picture", since);
        EXPECT_EQ(file.isOpen(), c.opens);
        if (c.opens) {
            EXPECT_EQ(contentsOf(file), "picture");
        }
    }
}

TEST(FreshOwnFile, ThePictureIsDecodedFromTheOpenFile) {
    test::TempDir dir;
    const FileTime since = createFileExclusively(dir / "start", "");
    test::writeFile(dir / "picture.bmp", test::encodeBmp(5, 3));
    const DecodedPicture picture = decodePictureFile(openFreshOwnFile(dir / "picture.bmp", since));
    // This check ends the test on failure because the lines below read through the pixel pointer.
    ASSERT_TRUE(picture.pixels);
    EXPECT_EQ(picture.width, 5);
    EXPECT_EQ(picture.height, 3);
    // Pixel (4, 2), RGBA.
    const unsigned char* pixel = picture.pixels.get() + 4 * (2 * 5 + 4);
    // The offset is 4 * 14 = 56, the last of the 15 pixels. Its first two channels repeat its
    // column and row, so flipped rows or swapped channels would show.
    EXPECT_EQ(std::vector<int>(pixel, pixel + 4), (std::vector<int>{4, 2, 7, 255}));

    // The file is fresh and starts with the BMP signature, so it does open; the decoder reports
    // the failure by null pixels.
    test::writeFile(dir / "garbage.bmp", "BM, and nothing more");
    EXPECT_FALSE(decodePictureFile(openFreshOwnFile(dir / "garbage.bmp", since)).pixels);
}

}  // namespace
}  // namespace zam
