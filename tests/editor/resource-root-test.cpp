/*
 * Builds small directory trees in temporary folders and checks which directory is taken as the
 * resource root and which picture as the window icon. A base directory and a source tree give an
 * ordered candidate list, the search returns the first candidate that holds a game installation,
 * and a fallback worked out separately is returned when none does. An empty path means that there
 * is no source tree. The icon tests follow the same pattern with image files, where the first one
 * that decodes wins. The tests share no state.
 */
#include "system/resource-root.hpp"

#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <algorithm>

#include "path-text.hpp"
#include "test-support.hpp"
#include "window/state/window-icon.hpp"

namespace zam {
namespace {

namespace fs = std::filesystem;

// Missing parents are created too, and names that already exist are accepted, so a test can call
// this again to extend its tree.
void makeDirectories(const fs::path& root, std::initializer_list<const char*> names) {
    for (const char* name : names) fs::create_directories(root / name);
}

TEST(ResourceRootTest, InstallationNeedsBothDataAndGgstuff) {
    test::TempDir dir;
    makeDirectories(dir.path, {"only-data/data", "only-gg/ggstuff", "both/data", "both/ggstuff", "file/ggstuff"});
    // Here data exists beside a real ggstuff directory but is a regular file, so a check for mere
    // existence would wrongly accept the folder.
    test::writeFile(dir / "file/data", "not a directory");
    EXPECT_FALSE(holdsGameInstallation(dir / "only-data"));
    EXPECT_FALSE(holdsGameInstallation(dir / "only-gg"));
    EXPECT_FALSE(holdsGameInstallation(dir / "file"));
    EXPECT_FALSE(holdsGameInstallation(dir / "missing"));
    EXPECT_TRUE(holdsGameInstallation(dir / "both"));
}

TEST(ResourceRootTest, SearchSkipsPartialInstallationsAndNormalisesTheMatch) {
    test::TempDir dir;
    // The executable sits four levels below the game; the level above it holds only "data".
    makeDirectories(dir.path, {"game/a/b/c/bin", "game/a/b/c/data", "game/data", "game/ggstuff", "source"});
    const fs::path base = dir / "game/a/b/c/bin";
    // The list is built once and used for both searches, so the second result can differ only
    // because the search looks at the disk again.
    const auto candidates = resourceRootCandidates(base, dir / "source");
    // Normalising a path that ends in ".." keeps the final separator.
    EXPECT_EQ(findResourceRootAmong(candidates, dir / "source"), dir.path / "game" / "");

    // This completes the nearer folder. Both it and game are now installations, and the nearer one
    // has to win.
    makeDirectories(dir.path, {"game/a/b/c/ggstuff"});
    EXPECT_EQ(findResourceRootAmong(candidates, dir / "source"), dir.path / "game/a/b/c" / "");
}

TEST(ResourceRootTest, MacBundleAndSourceTreeAreSearchedAndTheSourceTreeIsTheFallback) {
    test::TempDir dir;
    makeDirectories(dir.path, {"app/MacOS", "app/DAR.ore/Contents/Resources/data",
                               "app/DAR.ore/Contents/Resources/ggstuff", "source"});
    EXPECT_EQ(findResourceRootAmong(resourceRootCandidates(dir / "app/MacOS", dir / "source"), dir / "source"),
              dir / "app/DAR.ore/Contents/Resources");
    // Neither elsewhere/bin nor an installation inside source exists, so source is returned as the
    // fallback and not as a match.
    EXPECT_EQ(findResourceRootAmong(resourceRootCandidates(dir / "elsewhere/bin", dir / "source"), dir / "source"),
              dir / "source");
}

TEST(ResourceRootTest, WithoutASourceTreeTheSearchEndsInTheProgramsOwnFolder) {
    test::TempDir dir;
    makeDirectories(dir.path, {"elsewhere/bin", "game/data", "game/ggstuff", "game/tools"});
    // An installed or packaged program: no record beside it, so the build machine's tree is never a candidate.
    EXPECT_EQ(sourceDirectory(dir / "elsewhere/bin"), fs::path());
    const auto candidates = resourceRootCandidates(dir / "elsewhere/bin", fs::path());
    // An empty candidate joined with "data" would be a relative path, and the search would then
    // depend on the working directory.
    EXPECT_EQ(std::count(candidates.begin(), candidates.end(), fs::path()), 0);
    EXPECT_EQ(findResourceRootAmong(candidates, resourceRootFallback(dir / "elsewhere/bin", fs::path())),
              dir / "elsewhere/bin");
    // The fallback prefers the source tree, then the base directory, and becomes "." when both are
    // empty.
    EXPECT_EQ(resourceRootFallback(fs::path(), fs::path()), fs::path("."));
    EXPECT_EQ(resourceRootFallback(dir / "elsewhere/bin", dir / "source"), dir / "source");
    // Unpacked into the game's folder it still finds the game.
    EXPECT_EQ(findResourceRootAmong(resourceRootCandidates(dir / "game/tools", fs::path()),
                                    resourceRootFallback(dir / "game/tools", fs::path())),
              dir.path / "game" / "");
}

TEST(ResourceRootTest, TheBuildTreesProgramsNameTheirSourceTree) {
    const fs::path source = sourceDirectory(baseDirectory());
    ASSERT_FALSE(source.empty());
    EXPECT_TRUE(fs::is_regular_file(source / "source/dar-ozeva-razide/system/resource-root.cpp")) << source;

    test::TempDir dir;
    // The record's text is the whole path, blank included, and it is returned although the test
    // creates no such directory.
    test::writeFile(dir / std::string(sourceFolderRecord), "/some/source tree");
    EXPECT_EQ(sourceDirectory(dir.path), fs::path("/some/source tree"));
}

TEST(ResourceRootTest, WithoutASourceTreeAThemeIsCreatedOnlyInTheGamesInstallation) {
    test::TempDir dir;
    makeDirectories(dir.path, {"game/data", "game/ggstuff", "bin"});
    const struct {
        const char* root;
        const char* source;
        bool allowed;
    } cases[] = {
        {"game", "", true},
        {"bin", "", false},
        {"bin", "source", true},  // a build-tree program creates it in the tree it falls back to
    };
    for (const auto& c : cases) {
        // An empty source has to stay an empty path: joined to dir it would name the temporary
        // directory and count as a source tree. In the third case naming a source is enough, since
        // that directory is not created.
        const fs::path source = *c.source ? dir / c.source : fs::path();
        EXPECT_EQ(test::errorOf([&] { requireThemeInstallation(dir / c.root, source); }),
                  c.allowed ? "succeeded" : std::string(gameInstallationMissingMessage))
            << c.root << " " << c.source;
    }
}

TEST(ResourceRootTest, APathThatCannotBeMadeAbsoluteIsTheFileSystemsError) {
    test::TempDir dir;
    // The one candidate does not exist, so the search reaches the empty fallback, which cannot be
    // made absolute.
    const std::string error = test::errorOf([&] { findResourceRootAmong({dir / "none"}, fs::path()); });
    EXPECT_TRUE(error.starts_with("filesystem error: absolute: ")) << error;
}

TEST(WindowIconTest, UndecodableAndMissingCandidatesAreSkipped) {
    test::TempDir dir;
    test::writeFile(dir / "broken.png", "not a picture");
    const unsigned char pixels[4 * 4 * 3] = {};
    ASSERT_TRUE(stbi_write_png(pathText(dir / "good.png").c_str(), 4, 4, 3, pixels, 12));
    // The row stride is width times three channels: 12 bytes for 4 pixels, 6 for 2. The smaller
    // picture reads the first 12 bytes of the same buffer.
    ASSERT_TRUE(stbi_write_png(pathText(dir / "later.png").c_str(), 2, 2, 3, pixels, 6));
    fs::create_directories(dir / "directory.png");
    // No window: SDL refuses the icon, and the first decodable candidate is still the one taken.
    EXPECT_EQ(applyWindowIconFrom(nullptr, {dir / "missing.png", dir / "directory.png", dir / "broken.png",
                                            dir / "good.png", dir / "later.png"}),
              dir / "good.png");
    // Running out of candidates gives an empty result, not an error.
    EXPECT_EQ(applyWindowIconFrom(nullptr, {dir / "missing.png", dir / "broken.png"}), std::nullopt);
}

TEST(WindowIconTest, CandidatesBesideTheProgramFirst) {
    const auto candidates = windowIconCandidates("/opt/zam/bin", "/src/zam");
    ASSERT_EQ(candidates.size(), 4u);
    EXPECT_EQ(candidates[0], fs::path("/opt/zam/bin/dar-ozeva-razide-icon.png"));
    EXPECT_EQ(candidates[1], fs::path("/opt/zam/bin/../Resources/dar-ozeva-razide-icon.png"));
    EXPECT_EQ(candidates[2], fs::path("/opt/zam/bin/../share/dar-ozeva-razide/dar-ozeva-razide-icon.png"));
    EXPECT_EQ(candidates[3], fs::path("/src/zam/source/dar-ozeva-razide/resources/dar-ozeva-razide-icon.png"));
    // Without a source tree the fourth candidate is dropped instead of becoming a path relative to
    // the working directory.
    EXPECT_EQ(windowIconCandidates("/opt/zam/bin", fs::path()).size(), 3u);
}

}  // namespace
}  // namespace zam
