/*
 * Checks the list of GG themes and the creation of new ones under the installation's ggstuff
 * directory. One form of scanThemes returns the list for a directory and a current theme; the
 * other stores it in the editor's ggThemes. createTheme takes its name from the open text entry,
 * writes the theme's folder with an info.txt, makes it the level's theme as an undoable change and
 * renews the list. When it fails it throws, and entry and document stay as they were.
 */
#include <gtest/gtest.h>

#include "editing/document-operations.hpp"
#include "editing/text-entry.hpp"
#include "editor-fixture.hpp"
#include "game-installation.hpp"
#include "gg/gg-themes.hpp"
#include "theme-scaffold.hpp"

namespace zam {
namespace {

namespace fs = std::filesystem;
using test::errorOf;

TEST(ThemeList, DirectoriesOnlySortedByBytes) {
    test::TempDir root;
    const fs::path themes = themesDirectory(root.path);
    EXPECT_EQ(themes, root.path / "ggstuff");
    // The names tell byte order from alphabetical order: capitals sort before small letters, so
    // Zeta comes ahead of alpha.
    for (const char* name : {"Zeta", "alpha", "Beta", "the earth"}) fs::create_directories(themes / name);
    test::writeFile(themes / "notes.txt", "not a theme");
#ifdef _WIN32
    // Symbolic links need privileges on Windows.
    EXPECT_EQ(scanThemes(themes, "the earth"), (std::vector<std::string>{"Beta", "Zeta", "alpha", "the earth"}));
#else
    // A link to a directory counts as a theme under its own name, while one that leads nowhere is
    // left out.
    fs::create_directory_symlink(themes / "alpha", themes / "linked");
    fs::create_symlink(themes / "nowhere", themes / "dangling");
    EXPECT_EQ(scanThemes(themes, "the earth"),
              (std::vector<std::string>{"Beta", "Zeta", "alpha", "linked", "the earth"}));
#endif
}

TEST(ThemeList, WithoutThemesTheLevelsOwnThemeIsTheList) {
    test::TempDir root;
    fs::create_directories(root / "empty");
    test::writeFile(root / "file", "");
    struct Case {
        fs::path directory;
        std::string current;
        std::vector<std::string> themes;
    };
    // A missing directory, an empty one and a plain file in its place all fall back to the level's
    // own theme. If that is empty too, the list is empty and does not hold a blank name.
    for (const Case& c : {Case{root / "missing", "the earth", {"the earth"}}, Case{root / "missing", "", {}},
                          Case{root / "empty", "rock", {"rock"}}, Case{root / "file", "rock", {"rock"}}}) {
        EXPECT_EQ(scanThemes(c.directory, c.current), c.themes) << c.directory;
    }
}

TEST(ThemeList, TheEditorsListComesFromTheInstallationsGgstuff) {
    test::TempDir dir;
    test::TempDir root;
    EditorCore core = test::openGgCore(dir, 10, 10);
    scanThemes(core, root.path);
    EXPECT_EQ(core.ggThemes, (std::vector<std::string>{"the earth"})) << "no ggstuff: the level's own theme";
    fs::create_directories(root / "ggstuff" / "rock");
    fs::create_directories(root / "ggstuff" / "Lava");
    scanThemes(core, root.path);
    // Once real themes are found, the level's own "the earth" is not added to them.
    EXPECT_EQ(core.ggThemes, (std::vector<std::string>{"Lava", "rock"}));
}

struct ThemeCreation : ::testing::Test {
    test::TempDir dir;
    test::TempDir root;
    EditorCore core = test::openGgCore(dir, 10, 10);

    // Enters a name as the user would. The entry starts anew with each call, so text from a failed
    // attempt does not run into the next.
    void type(std::string_view name) {
        beginTextEntry(core, TextEntryKind::ThemeName);
        appendText(core, name);
    }
};

TEST_F(ThemeCreation, TheTypedNameKeepsLettersAndDigitsAndBecomesTheLevelsTheme) {
    fs::create_directories(root / "ggstuff" / "rock");
    // The space, the hyphen and the exclamation mark are dropped, which leaves mycave2.
    type("my cave-2!");
    createTheme(core, root.path);
    const fs::path created = root / "ggstuff" / "mycave2";
    EXPECT_EQ(test::readFile(created / "info.txt"), themeTemplate());
    EXPECT_EQ(core.ggThemes, (std::vector<std::string>{"mycave2", "rock"}));
    EXPECT_EQ(core.document.level.config.gg.theme, "mycave2");
    EXPECT_TRUE(core.document.modified);
    EXPECT_EQ(core.session.textEntry.kind, TextEntryKind::None);
    EXPECT_TRUE(core.title.ends_with(" - theme scaffold created"));

    // The undo step covers the level's choice of theme, not the folder written to disk.
    ASSERT_TRUE(undo(core));
    EXPECT_EQ(core.document.level.config.gg.theme, "the earth");
    EXPECT_FALSE(core.document.modified);
    EXPECT_TRUE(fs::is_directory(created)) << "undo keeps the theme on disk";
}

TEST_F(ThemeCreation, WithoutGgstuffItIsCreatedToo) {
    type("Rock");
    createTheme(core, root.path);
    EXPECT_EQ(core.ggThemes, (std::vector<std::string>{"Rock"}));
    EXPECT_TRUE(fs::is_regular_file(root / "ggstuff" / "Rock" / "info.txt"));
}

TEST_F(ThemeCreation, AFailureLeavesTheEntryOpenAndTheDocumentUnchanged) {
    fs::create_directories(root / "ggstuff" / "rock");
    test::writeFile(root / "ggstuff" / "lava", "a file, not a theme");
    struct Case {
        std::string typed;
        std::string message;
    };
    // The checks apply to the name after filtering. Accented letters are dropped like punctuation,
    // so the second case is empty; "rock!" becomes rock, an existing theme; "la va" becomes lava,
    // where a plain file already holds the name.
    for (const Case& c :
         {Case{"-!- ?", "Theme name cannot be empty"}, Case{"\xC3\xA9\xC3\xA8", "Theme name cannot be empty"},
          Case{"", "Theme name cannot be empty"}, Case{"rock!", "That GG theme already exists"},
          Case{"la va", "That GG theme already exists"}}) {
        type(c.typed);
        const LevelConfig before = core.document.level.config;
        EXPECT_EQ(errorOf([&] { createTheme(core, root.path); }), c.message) << c.typed;
        EXPECT_EQ(core.session.textEntry.kind, TextEntryKind::ThemeName);
        // The buffer keeps the text as typed, not the filtered name, so the user can correct it.
        EXPECT_EQ(core.session.textEntry.buffer, c.typed);
        EXPECT_EQ(core.document.level.config, before);
        EXPECT_TRUE(core.document.undo.undoSteps.empty());
        EXPECT_FALSE(core.document.modified);
    }
    EXPECT_EQ(test::readFile(root / "ggstuff" / "lava"), "a file, not a theme");
    EXPECT_TRUE(fs::is_empty(root / "ggstuff" / "rock"));
}

}  // namespace
}  // namespace zam
