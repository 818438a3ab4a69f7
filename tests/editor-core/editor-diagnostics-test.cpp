/*
 * Checks the findings that the editor reports for a document: the level library's validation comes
 * first, followed by the editor's own checks of theme files, sign markers and sprites that cross
 * the map's edge. Where whole lists are compared, order, wording and repeats count as much as
 * presence. Theme files are looked up in a small game installation built in a temporary directory.
 * Sprite sizes are set by hand or read from an archive made in memory, and a sprite without a size
 * is not tested.
 */
#include <gtest/gtest.h>

#include "document/editor-diagnostics.hpp"
#include "editor-fixture.hpp"

namespace zam {

// GoogleTest finds this overload through the namespace of its argument, so it has to stand outside
// the unnamed namespace. Without it a failed comparison would not show the findings as readable
// text.
void PrintTo(const Diagnostic& finding, std::ostream* out) {
    *out << (finding.severity == Severity::Error ? "ERROR: " : "WARNING: ") << finding.message;
}

namespace {

namespace fs = std::filesystem;

Diagnostic error(std::string message) { return {Severity::Error, std::move(message)}; }
Diagnostic warning(std::string message) { return {Severity::Warning, std::move(message)}; }

// A game installation whose "ggstuff" holds the named theme with the named files.
fs::path installation(const test::TempDir& dir, const std::string& theme, std::initializer_list<const char*> files) {
    const fs::path root = dir / "game";
    fs::create_directories(root / "data");
    fs::create_directories(root / "ggstuff" / theme);
    // One byte is enough, because the theme check asks whether a file is there and not what it
    // holds.
    for (const char* file : files) test::writeFile(root / "ggstuff" / theme / file, "x");
    return root;
}

// Only the findings that are not the library's own validation.
Diagnostics editorOnly(const Diagnostics& all, const Diagnostics& library) {
    // This works by count alone: the library's findings must be the first entries of the full
    // list, or the wrong ones would be cut off.
    return Diagnostics(all.begin() + static_cast<std::ptrdiff_t>(library.size()), all.end());
}

TEST(EditorDiagnostics, AllChecksInTheirOrderForAGgLevel) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 100, 100);
    EditorDocument& document = core.document;
    // Unsaved changes count: the rule and the maker exist only in the level's config.
    document.level.config.rules.parallax = true;
    // One character more than the limit of 127.
    document.level.config.maker = std::string(128, 'm');
    document.level.config.gg.theme = "nowhere";
    // 33 is the sign marker. The level has no sign records, which leads to the warning about
    // markers without records.
    document.level.attributes[42] = 33;
    // This one placement causes two findings: kind 0 is no starting place, and half of its 32 wide
    // sprite, 16, is more than its distance of 10 from the left edge.
    document.level.placements = {{10, 50, 0, {0, 0, 0, 0, 0}}};
    SpriteSizes sprites;
    sprites.turret[0][0] = {32.0f, 32.0f};
    // The installed theme is complete, but the level names another one, so all three files are
    // reported under the directory of the named theme.
    const fs::path root = installation(dir, "the earth", {"info.txt", "s1.tga", "t1.jpg"});
    const std::string themeDirectory = (root / "ggstuff" / "nowhere").string();

    // The maker limit and the parallax restriction each appear twice. Repeated findings are not
    // merged, so both entries belong in the list.
    EXPECT_EQ(editorDiagnostics(document, root, sprites),
              (Diagnostics{
                  error("Parallax is enabled but its JPEG does not exist"),
                  error("Custom parallax in GG levels is intentionally unsupported"),
                  error("Maker exceeds its 127 character limit"),
                  error("Maker exceeds its 127 character limit"),
                  error("Parallax config and payload disagree"),
                  error("Custom parallax in GG levels is intentionally unsupported"),
                  warning("Level contains no authored starting places"),
                  error("GG theme is missing info.txt: " + themeDirectory),
                  error("GG theme is missing s1.tga: " + themeDirectory),
                  error("GG theme is missing t1.jpg: " + themeDirectory),
                  warning("Constraint map has sign markers but no sign records"),
                  warning("A turret/gate sprite at (10, 50) crosses the map edge"),
              }));
}

TEST(EditorDiagnostics, ACompleteThemeAndSignRecordsGiveNoEditorFindings) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 20, 20);
    // All 20 * 20 = 400 cells are sign markers, yet a single sign record is enough to prevent the
    // warning.
    core.document.level.attributes.assign(400, 33);
    core.document.level.config.gg.signTexts = {{"north", ""}};
    // Kind 3 counts as a starting place; without one the library would add its warning.
    core.document.level.placements = {{3, 3, 3, {0, 0, 0, 0, 0}}};
    const fs::path root = installation(dir, "the earth", {"info.txt", "s1.tga", "t1.jpg"});
    EXPECT_EQ(editorDiagnostics(core.document, root), Diagnostics{});
}

TEST(EditorDiagnostics, EachMissingThemeFileIsReportedAndADirectoryIsNotAFile) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 20, 20);
    core.document.level.placements = {{3, 3, 3, {0, 0, 0, 0, 0}}};
    const fs::path root = installation(dir, "the earth", {"s1.tga"});
    // A directory takes the place of t1.jpg, so a check for mere existence would not report it.
    fs::create_directories(root / "ggstuff" / "the earth" / "t1.jpg");
    const std::string themeDirectory = (root / "ggstuff" / "the earth").string();
    EXPECT_EQ(editorDiagnostics(core.document, root), (Diagnostics{
                                                          error("GG theme is missing info.txt: " + themeDirectory),
                                                          error("GG theme is missing t1.jpg: " + themeDirectory),
                                                      }));
}

TEST(EditorDiagnostics, AThemeFileWhoseStatusCannotBeReadRaisesInsteadOfBeingReported) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need privileges on Windows";
#else
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 20, 20);
    const fs::path root = installation(dir, "the earth", {"s1.tga", "t1.jpg"});
    // A link to itself cannot be followed: its status is an error, not "not found".
    fs::create_symlink("info.txt", root / "ggstuff" / "the earth" / "info.txt");
    const std::string message = test::errorOf([&] { editorDiagnostics(core.document, root); });
    // The rest of the message varies between standard libraries, so only this word is looked for.
    EXPECT_NE(message.find("status"), std::string::npos) << message;
#endif
}

TEST(EditorDiagnostics, SignMarkersInANormalLevelGiveOneWarningAndNoThemeIsLookedAt) {
    test::TempDir dir;
    EditorCore core = test::openNormalCore(dir, 20, 20);
    core.document.level.placements = {{3, 3, 3, {0, 0, 0, 0, 0}}};
    core.document.level.attributes.assign(400, 33);
    // Neither this theme nor the game directory passed below exists, so a theme lookup would add
    // findings to the single warning.
    core.document.level.config.gg.theme = "nowhere";
    EXPECT_EQ(editorDiagnostics(core.document, dir / "no-game"),
              Diagnostics{warning("Normal level contains GG sign-marker pixels (palette entry 33)")});
}

TEST(EditorDiagnostics, SpritesCrossingTheMapEdge) {
    struct Case {
        Placement placement;
        bool reported;
    };
    SpriteSizes sprites;
    sprites.turret[0][0] = {32.0f, 32.0f};
    // Style 9 and team 7 in the table are clamped to this entry. Half its width is 32, so a
    // placement at x = 31 crosses the edge and one at x = 40 does not.
    sprites.turret[6][3] = {64.0f, 8.0f};
    // The gates are far from square, so a check that confused width with height, or did not
    // exchange them for gates facing down or up, would give wrong answers in the table.
    sprites.gate[0] = {40.0f, 10.0f};
    sprites.gate[1] = {10.0f, 70.0f};
    const std::uint8_t turret = 0;
    const std::uint8_t gate = 1;
    // A sprite is centred on its placement. It crosses the left or top edge when half its side
    // exceeds the coordinate, and the right or bottom edge when the coordinate plus that half
    // reaches 100. A 32 wide turret therefore fits at 83, since 83 + 16 = 99, but not at 84.
    for (const Case& c : {
             Case{{10, 50, turret, {0, 0, 0, 0, 0}}, true},   // 16 > 10
             Case{{16, 16, turret, {0, 0, 0, 0, 0}}, false},  // 16 > 16 is false
             Case{{84, 50, turret, {0, 0, 0, 0, 0}}, true},   // 84 + 16 >= 100
             Case{{83, 83, turret, {0, 0, 0, 0, 0}}, false}, Case{{50, 84, turret, {0, 0, 0, 0, 0}}, true},
             Case{{40, 50, turret, {9, 0, 7, 0, 0}}, false},  // style and team clamp to 6 and 3: 64 wide
             Case{{31, 50, turret, {9, 0, 7, 0, 0}}, true},
             Case{{50, 50, turret, {1, 0, 0, 0, 0}}, false},  // sprite not loaded
             Case{{10, 50, gate, {0, 0, 0, 0, 0}}, true},     // facing right: 20 > 10
             Case{{10, 50, gate, {0, 0, 0, 2, 0}}, true},     // facing left
             Case{{10, 50, gate, {0, 0, 0, 1, 0}}, false},    // facing down: sides exchanged
             Case{{10, 5, gate, {0, 0, 0, 3, 0}}, true},      // facing up: 20 > 5
             Case{{50, 30, gate, {0, 0, 0, 0, 1}}, true},     // mirrored graphic: 35 > 30
             Case{{50, 36, gate, {0, 0, 0, 0, 1}}, false},
             Case{{10, 10, 3, {0, 0, 0, 0, 0}}, false},  // other kinds are not tested
         }) {
        EditorDocument document;
        document.level = test::ggLevel(100, 100);
        document.level.placements = {c.placement};
        // Without sprite sizes the sprite check finds nothing, so this run gives the findings
        // common to both runs, among them the missing theme files. editorOnly removes these from
        // the second run.
        const Diagnostics library = editorDiagnostics(document, "/nonexistent-game", {});
        const Diagnostics found = editorOnly(editorDiagnostics(document, "/nonexistent-game", sprites), library);
        const std::string message = "A turret/gate sprite at (" + std::to_string(c.placement.x) + ", " +
                                    std::to_string(c.placement.y) + ") crosses the map edge";
        EXPECT_EQ(found, c.reported ? Diagnostics{warning(message)} : Diagnostics{})
            << c.placement.x << "," << c.placement.y << " kind " << int(c.placement.kind);
    }
}

// The sizes the check takes from an archive: the first frame of each turret style and team, both gates.
TEST(EditorDiagnostics, SpriteSizesOfAnArchive) {
    const auto entry = [](Bytes& archive, std::uint8_t type, std::uint16_t graphic, std::uint16_t width,
                          std::uint16_t height) {
        appendGraphicEntry(archive, type, graphic, width, height, Bytes(std::size_t{width} * height * 3, '\x40'));
    };
    Bytes archive;
    // Graphic 58 fills gate 0 and graphic 59 fills gate 1. The number decides, since 59 is stored
    // under type 1 here and under type 0 further down.
    entry(archive, 0, 58, 6, 3);
    entry(archive, 1, 59, 3, 6);
    entry(archive, 9, 13500, 4, 5);
    entry(archive, 9, 12031, 5, 4);
    const SpriteSizes sizes = spriteSizes(readSpriteArchive(archive));
    // Graphic 13500 becomes style 0 of team 3 and keeps the 4 by 5 size of its entry.
    EXPECT_EQ(sizes.turret[0][3].width, 4.0f);
    EXPECT_EQ(sizes.turret[0][3].height, 5.0f);
    EXPECT_EQ(sizes.turret[6][0].width, 0.0f);  // only frame 31 of the laser is loaded
    EXPECT_EQ(sizes.gate[0].width, 6.0f);
    EXPECT_EQ(sizes.gate[1].height, 6.0f);

    // The later of two entries for the same graphic wins, even when it has no size.
    entry(archive, 0, 59, 7, 0);  // an entry of no size empties its slot
    EXPECT_EQ(spriteSizes(readSpriteArchive(archive)).gate[1].width, 0.0f);
}

TEST(EditorDiagnostics, NegativeCoordinatesAreWrittenWithTheirSign) {
    SpriteSizes sprites;
    sprites.turret[0][0] = {4.0f, 4.0f};
    EditorDocument document;
    document.level = test::ggLevel(100, 100);
    // Column -5 is also outside the map, so other findings come first and the sprite warning is
    // the last one.
    document.level.placements = {{-5, 50, 0, {0, 0, 0, 0, 0}}};
    const Diagnostics found = editorDiagnostics(document, "/nonexistent-game", sprites);
    EXPECT_EQ(found.back(), warning("A turret/gate sprite at (-5, 50) crosses the map edge"));
}

}  // namespace
}  // namespace zam
