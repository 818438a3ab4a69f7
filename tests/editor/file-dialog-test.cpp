/*
 * Checks the two steps from a file dialog's answer to a path: dialogResultFromList sorts the raw
 * list into a chosen path, a cancel or an error text, and takeDialogResult returns the path or
 * throws that text.
 */
#include "window/dialogs/file-dialog.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zam {
namespace {

struct ListCase {
    const char* name;
    std::vector<const char*> entries;  // null-terminated by the test; empty vector with noList = no list
    bool noList;
    const char* sdlError;
    std::optional<std::filesystem::path> path;
    std::string error;
};

TEST(FileDialogTest, AnswersBecomeResults) {
    const ListCase cases[] = {
        {"chosen file", {"/levels/cave.lev", "/levels/other.lev"}, false, nullptr, "/levels/cave.lev", ""},
        {"cancelled: empty list", {}, false, nullptr, std::nullopt, ""},
        // SDL's zenity backend reports a cancel as a list whose only entry is empty.
        {"cancelled: empty first entry", {""}, false, nullptr, std::nullopt, ""},
        {"failed", {}, true, "no dialog driver", std::nullopt, "no dialog driver"},
        {"failed without text", {}, true, "", std::nullopt, ""},
    };
    for (const ListCase& c : cases) {
        // The case is const, so a copy takes the closing null pointer. An empty copy becomes a
        // list holding only that null, which means cancelled, while noList passes no list at all,
        // which means failed.
        std::vector<const char*> list = c.entries;
        list.push_back(nullptr);
        const FileDialogResult result = dialogResultFromList(c.noList ? nullptr : list.data(), c.sdlError);
        EXPECT_EQ(result.path, c.path) << c.name;
        EXPECT_EQ(result.error, c.error) << c.name;
    }
}

TEST(FileDialogTest, FailureRaisesItsTextAndCancelIsNoError) {
    try {
        takeDialogResult({std::nullopt, "File dialog driver unsupported"});
        // Reached only if nothing was thrown; FAIL records the failure and leaves the test.
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "File dialog failed: File dialog driver unsupported");
    }
    EXPECT_EQ(takeDialogResult({}), std::nullopt);
    EXPECT_EQ(takeDialogResult({std::filesystem::path("/a/b.videvodo.json"), ""}),
              std::filesystem::path("/a/b.videvodo.json"));
}

}  // namespace
}  // namespace zam
