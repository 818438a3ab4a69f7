/*
 * Checks the launcher's path helpers and its fixed choice lists by value, without opening a
 * dialog. Expected paths go through pathFromText just as the given ones do, so names beyond ASCII
 * are compared as paths.
 */
#include "window/dialogs/launcher.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "path-text.hpp"

namespace zam {
namespace {

TEST(LauncherTest, ProjectSuffixIsAddedUnlessTheNameEndsWithItExactly) {
    // The match is case-sensitive and needs the whole suffix, so a name ending in .json alone
    // still gets it appended.
    const std::pair<const char*, const char*> cases[] = {
        {"/p/level", "/p/level.videvodo.json"},
        {"/p/level.videvodo.json", "/p/level.videvodo.json"},
        {"/p/level.VIDEVODO.JSON", "/p/level.VIDEVODO.JSON.videvodo.json"},
        {"/p/level.json", "/p/level.json.videvodo.json"},
        {"new-gg.videvodo.json", "new-gg.videvodo.json"},
        {"/é ü ß/höhle", "/é ü ß/höhle.videvodo.json"},
    };
    for (const auto& [given, expected] : cases) {
        EXPECT_EQ(withProjectSuffix(pathFromText(given)), pathFromText(expected)) << given;
    }
}

TEST(LauncherTest, ProposedProjectSitsBesideTheFileWithoutItsExtension) {
    // Only the last extension is replaced, whatever it is, and the folder stays.
    const std::pair<const char*, const char*> cases[] = {
        {"/levels/LEVEL.LEV", "/levels/LEVEL.videvodo.json"},
        {"/pictures/cave.jpeg", "/pictures/cave.videvodo.json"},
        {"/é ü ß/höhle.lev", "/é ü ß/höhle.videvodo.json"},
    };
    for (const auto& [file, expected] : cases) {
        EXPECT_EQ(proposedProjectPath(pathFromText(file)), pathFromText(expected)) << file;
    }
}

TEST(LauncherTest, GgDimensionsByButton) {
    // ASSERT, because the lines below index up to 2 and must not run on a shorter list.
    ASSERT_EQ(ggDimensionChoices.size(), 3u);
    EXPECT_EQ(ggDimensionChoices[2].buttonId, 3);
    EXPECT_STREQ(ggDimensionChoices[2].text, "1920 x 1080");
    EXPECT_EQ(ggDimensionChoices[2].width, 1920);
    EXPECT_EQ(ggDimensionChoices[2].height, 1080);
    EXPECT_EQ(ggDimensionChoices[0].width, 640);
    EXPECT_EQ(ggDimensionChoices[1].height, 720);
}

TEST(LauncherTest, FilterLists) {
    // A pattern lists extensions without dots, separated by semicolons.
    EXPECT_STREQ(openProjectOrLevelFilters[0].pattern, "videvodo.json;lev");
    EXPECT_STREQ(saveProjectFilters[1].name, "JSON");
    EXPECT_STREQ(jpegPictureFilters[0].pattern, "jpg;jpeg");
}

}  // namespace
}  // namespace zam
