/*
 * Checks the creation of a theme directory with its info.txt, and the two rules for theme names.
 * The creation tests work in fresh temporary directories and look at both the returned
 * ThemeScaffold and what is on disk, covering existing paths, failed writes and racing threads.
 * The name tests need no files: checkCompilerThemeName accepts or refuses a name as it stands,
 * while editorThemeName strips it down and fails when nothing is left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "test-support.hpp"
#include "theme-scaffold.hpp"

namespace zam {
namespace {

namespace fs = std::filesystem;
using test::errorOf;
using test::TempDir;

TEST(ThemeScaffold, InfoFileHoldsTheTemplateWithBareLineFeeds) {
    TempDir dir;
    const ThemeScaffold scaffold = createThemeScaffold(dir / "ggstuff", "winter");
    const fs::path theme = scaffold.directory;

    EXPECT_EQ(theme, dir / "ggstuff/winter");
    EXPECT_FALSE(scaffold.alreadyExisted);
    const Bytes info = test::readFile(theme / "info.txt");
    EXPECT_EQ(info, themeTemplate());
    EXPECT_EQ(info.size(), 187u);
    EXPECT_TRUE(info.starts_with("/MAKER\nAnonymous\n/EMAIL\n\n/TEXDARK\n"));
    EXPECT_TRUE(info.ends_with("/BEACHSTYLE\nno\n"));
    EXPECT_EQ(std::count(info.begin(), info.end(), '\n'), 28);
    EXPECT_EQ(info.find('\r'), Bytes::npos);
    // Only the info file: the pictures are the author's to add.
    EXPECT_EQ(std::distance(fs::directory_iterator(theme), fs::directory_iterator()), 1);
}

// An empty directory and a plain file block the creation alike. This is reported through
// alreadyExisted, not as an error, and nothing is added or overwritten.
TEST(ThemeScaffold, AnythingAtTheThemePathStopsItUnchanged) {
    for (const bool asFile : {false, true}) {
        TempDir dir;
        const fs::path theme = dir / "winter";
        if (asFile)
            test::writeFile(theme, "plain file");
        else
            fs::create_directories(theme);

        const ThemeScaffold scaffold = createThemeScaffold(dir.path, "winter");
        EXPECT_TRUE(scaffold.alreadyExisted);
        EXPECT_EQ(scaffold.directory, theme);
        if (asFile) {
            EXPECT_EQ(test::readFile(theme), "plain file");
        } else {
            EXPECT_TRUE(fs::is_empty(theme));
        }
    }
}

TEST(ThemeScaffold, ALinkLeadingNowhereCountsAsSomethingThere) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need privileges on Windows";
#else
    TempDir dir;
    // An existence test that follows links would call this path free. The last check makes sure
    // nothing was created through the link either.
    fs::create_symlink(dir / "nowhere", dir / "winter");
    EXPECT_TRUE(createThemeScaffold(dir.path, "winter").alreadyExisted);
    EXPECT_TRUE(fs::is_symlink(dir / "winter"));
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
#endif
}

TEST(ThemeScaffold, CreatesAMissingThemesDirectoryButReportsAFailedExistenceTest) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows stops an over-long name at another step, with its own error";
#else
    TempDir dir;
    createThemeScaffold(dir / "new/ggstuff", "winter");
    EXPECT_TRUE(fs::is_regular_file(dir / "new/ggstuff/winter/info.txt"));

    // 300 characters exceed the usual limit of 255 for one name, so the existence query itself
    // fails. That must surface as an error and not pass for a free path.
    const std::string error = errorOf([&] { createThemeScaffold(dir.path, std::string(300, 'b')); });
    EXPECT_TRUE(error.starts_with("filesystem error: exists: ")) << error;
#endif
}

// A file size limit below the template's 187 bytes makes the write fail midway, even for root.
TEST(ThemeScaffold, FailedWriteLeavesTheNewThemeDirectoryEmpty) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file size limit";
#else
    TempDir dir;
    // 100 bytes would fit and the remaining 87 not, so a leftover info.txt would be a partial one.
    // The directory itself stays, which makes a later creation report it as existing instead of
    // filling it.
    const std::string error = test::errorUnderFileSizeLimit(100, [&] { createThemeScaffold(dir.path, "winter"); });

    EXPECT_EQ(error, "Could not create theme info.txt");
    EXPECT_TRUE(fs::is_directory(dir / "winter"));
    EXPECT_TRUE(fs::is_empty(dir / "winter"));
    EXPECT_TRUE(createThemeScaffold(dir.path, "winter").alreadyExisted);
#endif
}

// Creations of one theme racing each other: exactly one makes it, the others find it existing, and
// its info.txt is the template.
TEST(ThemeScaffold, OfRacingCreationsOfOneThemeExactlyOneMakesIt) {
    for (int round = 0; round < 20; ++round) {
        TempDir dir;
        // Holds char and not bool, because std::vector<bool> packs its elements into shared bits
        // and threads writing neighbouring ones would race. The start value false means "made it",
        // so a thread that stored nothing would raise the count.
        std::vector<char> existed(6, false);
        test::race(existed.size(),
                   [&](std::size_t i) { existed[i] = createThemeScaffold(dir / "ggstuff", "winter").alreadyExisted; });
        EXPECT_EQ(std::count(existed.begin(), existed.end(), false), 1);
        EXPECT_EQ(test::readFile(dir / "ggstuff/winter/info.txt"), themeTemplate());
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / "ggstuff/winter"), fs::directory_iterator()), 1);
    }
}

TEST(ThemeScaffold, CompilerTakesOnlyOneDirectoryName) {
    // Both kinds of slash are refused on every platform, as is a trailing one. Three dots are an
    // ordinary name, unlike one or two.
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "/", "winter/"})
        EXPECT_EQ(errorOf([&] { checkCompilerThemeName(bad); }), "Theme name must be one directory name") << bad;
    for (const char* good : {"winter", "the earth", "...", ".hidden", "Ünï"})
        EXPECT_NO_THROW(checkCompilerThemeName(good)) << good;
}

TEST(ThemeScaffold, EditorKeepsOnlyAsciiLettersAndDigits) {
    // Other characters are dropped, not replaced: the accented letters vanish whole, and "../a/b"
    // loses its dots and slashes and so cannot lead out of a directory.
    const std::pair<const char*, const char*> kept[] = {
        {"my theme!", "mytheme"}, {"Winter2", "Winter2"}, {"Ünï 2", "n2"}, {"../a/b", "ab"}};
    for (const auto& [typed, name] : kept) EXPECT_EQ(editorThemeName(typed), name) << typed;
    for (const char* empty : {"", "!! ..", "é"})
        EXPECT_EQ(errorOf([&] { editorThemeName(empty); }), "Theme name cannot be empty") << empty;
}

}  // namespace
}  // namespace zam
