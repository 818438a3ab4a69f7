#include <gtest/gtest.h>

#include "file-bytes.hpp"
#include "path-text.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

namespace fs = std::filesystem;

// Names from several scripts and planes, as UTF-8.
const char* const names[] = {"plain", "caf\xC3\xA9 \xC3\xBC \xC3\x9F", "\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0",
                             "\xE5\x9C\xB0\xE5\x9B\xBE", "\xF0\x9F\x99\x82"};

TEST(PathText, UnicodeNamesRoundTripAsUtf8) {
    for (const char* name : names) {
        const fs::path path = pathFromText(name);
        EXPECT_EQ(pathText(path), name);
        EXPECT_TRUE(path.u8string() == std::u8string(reinterpret_cast<const char8_t*>(name))) << name;
    }
}

// The names reach the file system as the characters they stand for, and come back from a listing
// and in failure messages as the same UTF-8 text.
TEST(PathText, FilesWithUnicodeNamesAreWrittenListedAndNamedInMessages) {
    const test::TempDir dir;
    for (const char* name : names) {
        const fs::path file = dir.path / pathFromText(name) / pathFromText(std::string(name) + ".lev");
        writeFileBytes(file, name);
        EXPECT_EQ(readFileBytes(file), name);
        EXPECT_EQ(pathText(fs::directory_iterator(dir.path / pathFromText(name))->path().filename()),
                  std::string(name) + ".lev");
        const fs::path missing = dir.path / pathFromText(std::string(name) + "-missing.lev");
        EXPECT_EQ(test::errorOf([&] { readFileBytes(missing); }), "Could not open " + pathText(missing));
        EXPECT_NE(pathText(missing).find(name), std::string::npos);
    }
}

}  // namespace
}  // namespace zam
