/*
 * Checks choosing a parallax picture for a normal level, from the refusals to the undo.
 * chooseParallax changes the project's path, the level's JPEG bytes, the document's copy of them
 * and the parallax rule together, as one undo step. The tests therefore look at all of these after
 * a choice, and look for no change after a refusal.
 */
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include "editing/document-operations.hpp"
#include "editing/parallax-choice.hpp"
#include "editor-fixture.hpp"

namespace zam {
namespace {

namespace fs = std::filesystem;
using test::errorOf;

// The PNG is a readable picture of the wrong format and gets its own message; text, a missing
// file, a JPEG without a frame and a directory all count as unreadable. The broken JPEG is given
// with its length of 8 because its bytes contain a zero, which would end a plain string.
TEST(ParallaxChoice, RefusesPicturesThatAreNotJpegsAndChangesNothing) {
    test::TempDir dir;
    EditorCore core = test::openNormalCore(dir, 16, 16);
    // Room for 2 x 2 pixels of 3 bytes; the 6 passed to the writer is the length of one row.
    const unsigned char pixels[4 * 3] = {};
    ASSERT_TRUE(stbi_write_png((dir / "sky.png").string().c_str(), 2, 2, 3, pixels, 6));
    test::writeFile(dir / "notes.txt", "just some words, no picture here");
    // A JPEG's start of image, but no frame that tells its size.
    test::writeFile(dir / "broken.jpg", Bytes("\xFF\xD8\xFF\xE0\x00\x02\xFF\xD9", 8));
    // A full copy, so that the level and project can be compared whole after all the refusals.
    const EditorDocument before = core.document;
    struct Case {
        fs::path file;
        std::string message;
    };
    for (const Case& c : {Case{dir / "sky.png", "Selected parallax must be a JPEG file"},
                          Case{dir / "notes.txt", "Selected parallax is not a readable image"},
                          Case{dir / "missing.jpg", "Selected parallax is not a readable image"},
                          Case{dir / "broken.jpg", "Selected parallax is not a readable image"},
                          Case{dir.path, "Selected parallax is not a readable image"}}) {
        EXPECT_EQ(errorOf([&] { chooseParallax(core, c.file); }), c.message);
    }
    EXPECT_TRUE(core.document.undo.undoSteps.empty());
    EXPECT_EQ(core.document.level, before.level);
    EXPECT_EQ(core.document.project, before.project);
    EXPECT_FALSE(core.document.modified);
}

// Puts the working directory back when the test ends.
struct WorkingDirectoryRestore {
    fs::path saved = fs::current_path();
    ~WorkingDirectoryRestore() { fs::current_path(saved); }
};

TEST(ParallaxChoice, APathThatCannotBeMadeAbsoluteIsTheFileSystemsErrorNamingAbsolute) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows cannot remove the current directory";
#else
    test::TempDir dir;
    EditorCore core = test::openNormalCore(dir, 16, 16);
    test::writeFile(dir / "sky.jpg", test::encodeJpeg(8, 4));
    fs::create_directories(dir / "gone");
    // Declared after the temporary directory and so destroyed before it: the process has left the
    // directory by the time that is cleaned up.
    const WorkingDirectoryRestore restore;
    fs::current_path(dir / "gone");
    // Succeeds although it is the current directory, which POSIX systems permit for an empty one.
    fs::remove(dir / "gone");
    // The picture is still reachable through "..", but a removed working directory has no absolute path.
    const std::string message = errorOf([&] { chooseParallax(core, "../sky.jpg"); });
    EXPECT_TRUE(message.starts_with("filesystem error: absolute: ")) << message;
    // The failure comes before anything is stored, so the project has no path and the document
    // stays unmodified.
    EXPECT_TRUE(core.document.project.parallaxPath.empty());
    EXPECT_FALSE(core.document.modified);
#endif
}

TEST(ParallaxChoice, TakesTheJpegAndUndoBringsBackThePreviousOne) {
    test::TempDir dir;
    EditorCore core = test::openNormalCore(dir, 16, 16);
    const Bytes sky = test::encodeJpeg(8, 4, {200, 210, 250});
    test::writeFile(dir / "art" / "sky.jpg", sky);
    // The detour through ".." shows that the path is stored in its normal form, without the extra
    // parts.
    chooseParallax(core, dir.path / "art" / ".." / "art" / "sky.jpg");

    EXPECT_EQ(core.document.project.parallaxPath, dir / "art" / "sky.jpg");
    EXPECT_EQ(bytesOf(core.document.parallaxCopy), sky);
    // The level keeps the file's bytes exactly as they are, not encoded anew.
    EXPECT_EQ(core.document.level.parallaxJpeg, sky);
    // Choosing a picture also switches the parallax rule on; undo has to switch it off again.
    EXPECT_TRUE(core.document.level.config.rules.parallax);
    EXPECT_TRUE(core.document.modified);
    EXPECT_TRUE(core.title.ends_with(" - parallax selected"));
    EXPECT_EQ(core.document.undo.undoSteps.size(), 1u);

    // One undo takes back every part of the choice. The document also counts as unmodified again,
    // because it is back at the state it was opened in.
    undo(core);
    EXPECT_TRUE(core.document.project.parallaxPath.empty());
    EXPECT_TRUE(core.document.level.parallaxJpeg.empty());
    EXPECT_EQ(bytesOf(core.document.parallaxCopy), "");
    EXPECT_FALSE(core.document.level.config.rules.parallax);
    EXPECT_FALSE(core.document.modified);
}

}  // namespace
}  // namespace zam
