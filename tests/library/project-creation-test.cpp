/*
 * Creates projects in temporary directories, blank ones and ones imported from a compiled level,
 * and checks both the returned project and what lies on disk afterwards. Most failure tests take a
 * listing of the directory or compare it with a fixed one, because what a failed creation leaves
 * behind matters as much as its message. The order of steps is part of what is tested: arguments,
 * existing files and names are checked before the first write, while some input failures come
 * later and leave earlier files in place. Further tests let files appear midway, race several
 * creations, and build an imported project back into its level.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "attribute-image.hpp"
#include "attribute-map-analysis.hpp"
#include "compiled-level-writer.hpp"
#include "project-creation.hpp"
#include "project-file.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

namespace fs = std::filesystem;
using test::errorOf;
using test::TempDir;

// Every path under `root`, relative and sorted, so "nothing was written" is one comparison.
std::vector<std::string> listing(const fs::path& root) {
    // Directories are listed as well as files, so a directory left behind by a failed creation
    // also breaks a comparison.
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        paths.push_back(entry.path().lexically_relative(root).generic_string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

nlohmann::json projectJsonAt(const fs::path& path) { return nlohmann::json::parse(test::readFile(path)); }

// Black is palette index 0, the empty cell. An image without pixels passes too, so the tests check
// its width and height separately.
bool allBlack(const AttributeImage& image) {
    return std::all_of(image.pixels.begin(), image.pixels.end(), [](char c) { return c == 0; });
}

// A small normal level with terrain, a parallax payload and placements listed in scan order, with
// the cells under them as an import gives them back (land under a smoke generator, else empty).
CompiledLevel paintedLevel() {
    // Tests that import this level and build it again compare the result as a whole, so the
    // placements must stay in scan order and the cells under them must hold what an import gives
    // back.
    CompiledLevel level;
    level.config.maker = "Tester é";
    level.config.email = "t@example.org";
    level.config.rules.civilians = 3;
    level.config.rules.parallax = true;
    level.config.gg.signTexts = {{"North", "gate"}};
    level.width = 6;
    level.height = 4;
    level.visualJpeg = test::jpegHeaderOnly(6, 4);
    level.parallaxJpeg = test::jpegHeaderOnly(3, 2);
    // The 6 x 4 cells run row by row, so the cell of (x, y) is at y * 6 + x. The cells under the
    // placements are overwritten below.
    level.attributes = Bytes{1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 30, 31, 32, 33, 0, 1};
    level.placements = {
        {1, 0, 3, {2, 0, 0, 0, 0}},    // starting place
        {4, 1, 4, {0, 1, 5, 0, 0}},    // teleport 1 -> 6
        {0, 2, 2, {0, 7, 3, 3, 0}},    // smoke generator
        {5, 2, 4, {5, 2, 0, 0, 0}},    // teleport 6 -> 1
        {2, 3, 0, {2, 15, 3, 32, 0}},  // turret
        {3, 3, 1, {4, 1, 2, 3, 1}},    // gate
    };
    // A placement takes the place of its cell in the attribute image, so the terrain under it
    // cannot survive an import. The smoke generator at (0, 2) turns cell 12 into land, and the
    // turret at (2, 3) turns cell 20 into 0.
    for (const Placement& p : level.placements)
        level.attributes[static_cast<std::size_t>(p.y * level.width + p.x)] = p.kind == 2 && p.values[0] <= 1 ? 1 : 0;
    return level;
}

TEST(AssetBaseName, DropsTheProjectEndingOrElseTheLastExtension) {
    // The project ending is matched with its exact case and only at the very end. In capitals, or
    // with .bak after it, just the last extension goes.
    const std::pair<const char*, const char*> cases[] = {
        {"levels/castle.videvodo.json", "castle"},
        {"castle.json", "castle"},
        {"castle", "castle"},
        {"castle.VIDEVODO.JSON", "castle.VIDEVODO"},
        {"a.b.videvodo.json", "a.b"},
        {"/x/y/harbour.videvodo.json.bak", "harbour.videvodo.json"},
    };
    for (const auto& [path, base] : cases) EXPECT_EQ(assetBaseName(path), base) << path;
}

TEST(CreateNormalProject, WritesABlankAttributeImageOfTheVisualsSize) {
    TempDir dir;
    test::writeFile(dir / "art/castle.jpg", test::encodeJpeg(320, 200));
    // The path takes a detour through levels/.. and the returned paths below come without it, so
    // the creation must normalise what it is given.
    const LevelProject project =
        createNormalProject(dir / "levels/../levels/castle.videvodo.json", dir / "art/castle.jpg", {});

    EXPECT_EQ(project.projectPath, dir / "levels/castle.videvodo.json");
    EXPECT_EQ(project.attributesPath, dir / "levels/castle-attributes.tga");
    EXPECT_EQ(project.visualPath, dir / "art/castle.jpg");
    EXPECT_TRUE(project.parallaxPath.empty());
    EXPECT_FALSE(project.config.rules.parallax);

    const AttributeImage image = readAttributeImage(project.attributesPath);
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 200);
    EXPECT_TRUE(allBlack(image));

    const nlohmann::json json = projectJsonAt(project.projectPath);
    // Assets are stored relative to the project's own directory, which is why the visual needs a
    // step up, and an asset that is not used is stored as empty text.
    EXPECT_EQ(json["assets"]["visual"], "../art/castle.jpg");
    EXPECT_EQ(json["assets"]["attributes"], "castle-attributes.tga");
    EXPECT_EQ(json["assets"]["parallax"], "");
    const LevelProject loaded = loadProject(project.projectPath);
    EXPECT_EQ(loaded.config, project.config);
    // Joining the project's directory with the stored ../art/castle.jpg can leave the step up in
    // the path, so it is normalised before the comparison.
    EXPECT_EQ(loaded.visualPath.lexically_normal(), project.visualPath);
    EXPECT_EQ(listing(dir.path),
              (std::vector<std::string>{"art", "art/castle.jpg", "levels", "levels/castle-attributes.tga",
                                        "levels/castle.videvodo.json"}));
}

TEST(CreateNormalProject, ParallaxTurnsTheRuleOn) {
    TempDir dir;
    test::writeFile(dir / "v.jpg", test::jpegHeaderOnly(8, 6));
    test::writeFile(dir / "p.jpg", test::jpegHeaderOnly(100, 100));  // not compared with anything here
    const LevelProject project = createNormalProject(dir / "castle.videvodo.json", dir / "v.jpg", dir / "p.jpg");

    // The rule follows from giving a parallax picture: the previous test passes none and expects
    // it off.
    EXPECT_TRUE(project.config.rules.parallax);
    EXPECT_EQ(project.parallaxPath, dir / "p.jpg");
    const nlohmann::json json = projectJsonAt(project.projectPath);
    EXPECT_EQ(json["rules"]["parallax"], true);
    EXPECT_EQ(json["assets"]["parallax"], "p.jpg");
}

TEST(CreateNormalProject, BadPicturesLeaveOnlyWhatTheirChecksAllow) {
    TempDir dir;
    test::writeFile(dir / "v.jpg", test::jpegHeaderOnly(8, 6));
    test::writeFile(dir / "v.png", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR");

    // The visual is checked before anything is created, not even the project's directory.
    EXPECT_EQ(errorOf([&] { createNormalProject(dir / "out/a.videvodo.json", dir / "v.png", {}); }),
              "Asset is not a JPEG file");
    EXPECT_EQ(errorOf([&] { createNormalProject(dir / "out/a.videvodo.json", dir / "none.jpg", {}); }),
              "Could not open " + (dir / "none.jpg").string());
    // Neither failure may leave the directory behind, and the next step relies on that to show
    // when the directory is made.
    EXPECT_FALSE(fs::exists(dir / "out"));

    // The parallax is measured after the directory exists, so only the directory stays behind.
    EXPECT_EQ(errorOf([&] { createNormalProject(dir / "out/a.videvodo.json", dir / "v.jpg", dir / "v.png"); }),
              "Asset is not a JPEG file");
    EXPECT_TRUE(fs::is_directory(dir / "out"));
    EXPECT_TRUE(fs::is_empty(dir / "out"));
}

TEST(ProjectCreation, NeverOverwritesAndWritesNothingWhenSomethingExists) {
    struct Case {
        const char* existing;
        bool asDirectory;
        std::string prefix;
        bool gg;
    };
    const Case cases[] = {
        {"castle.videvodo.json", false, "Project already exists: ", false},
        {"castle.videvodo.json", true, "Project already exists: ", true},
        {"castle-attributes.tga", false, "Attribute image already exists: ", false},
        {"castle-attributes.tga", true, "Attribute image already exists: ", true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The visual is a good one, so the refusal can only come from what already stands at the
        // target path.
        test::writeFile(dir / "v.jpg", test::jpegHeaderOnly(8, 6));
        // A directory at the target path counts as existing just as a file does, which a check for
        // regular files alone would miss.
        if (c.asDirectory)
            fs::create_directories(dir / c.existing);
        else
            test::writeFile(dir / c.existing, "keep");
        const auto before = listing(dir.path);

        const std::string error = errorOf([&] {
            if (c.gg)
                createGgProject(dir / "castle.videvodo.json", 4, 4, "the earth");
            else
                createNormalProject(dir / "castle.videvodo.json", dir / "v.jpg", {});
        });
        EXPECT_EQ(error, c.prefix + (dir / c.existing).string()) << c.existing;
        // Compares the whole directory, so the other file of the pair must not have been written
        // before the refusal.
        EXPECT_EQ(listing(dir.path), before) << c.existing;
        if (!c.asDirectory) {
            EXPECT_EQ(test::readFile(dir / c.existing), "keep");
        }
    }
}

TEST(ProjectCreation, ALinkLeadingNowhereCountsAsSomethingThere) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need privileges on Windows";
#else
    const struct {
        const char* link;
        std::string prefix;
    } cases[] = {
        {"castle.videvodo.json", "Project already exists: "},
        {"castle-attributes.tga", "Attribute image already exists: "},
    };
    for (const auto& c : cases) {
        TempDir dir;
        // A plain existence test follows the link and reports nothing there, so the check must
        // look at the link itself.
        fs::create_symlink(dir / "nowhere", dir / c.link);
        EXPECT_EQ(errorOf([&] { createGgProject(dir / "castle.videvodo.json", 4, 4, "the earth"); }),
                  c.prefix + (dir / c.link).string());
        // Opening the link for writing would have created its target, so this shows that nothing
        // was written through it.
        EXPECT_FALSE(fs::exists(dir / "nowhere"));
    }
#endif
}

// A file that appears after its existence check, while an input is still being read, is kept and
// named with the check's own message; the files written before it stay, as after any later failure.
TEST(ProjectCreation, AFileThatAppearsAfterItsCheckIsKeptAndNamed) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no FIFOs to hold a creation between its check and its write";
#else
    // Each case names the input that stalls the creation, the file that turns up meanwhile, and
    // the listing expected afterwards.
    struct Case {
        const char* name;
        const char* fifo;     // the input read from a FIFO
        const char* appears;  // made while the FIFO is read
        std::string message;  // the check's prefix
        std::vector<std::string> after;
        std::function<void(const fs::path&)> create;
    };
    const Case cases[] = {
        {"the project, while the visual is read",
         "v.jpg",
         "castle.videvodo.json",
         "Project already exists: ",
         {"castle-attributes.tga", "castle.videvodo.json", "v.jpg"},
         [](const fs::path& dir) { createNormalProject(dir / "castle.videvodo.json", dir / "v.jpg", {}); }},
        {"the attribute image, while the parallax is read",
         "p.jpg",
         "castle-attributes.tga",
         "Attribute image already exists: ",
         {"castle-attributes.tga", "p.jpg", "v.jpg"},
         [](const fs::path& dir) { createNormalProject(dir / "castle.videvodo.json", dir / "v.jpg", dir / "p.jpg"); }},
        {"the project, while the level is read",
         "castle.lev",
         "castle.videvodo.json",
         "Project already exists: ",
         {"castle-attributes.tga", "castle-parallax.jpg", "castle-visual.jpg", "castle.lev", "castle.videvodo.json",
          "v.jpg"},
         [](const fs::path& dir) { importLevel(dir / "castle.lev", dir / "castle.videvodo.json"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        test::writeFile(dir / "v.jpg", test::jpegHeaderOnly(8, 6));
        const fs::path fifo = dir / c.fifo;
        // The visual was written as an ordinary file just above and has to make way for the FIFO
        // of the same name. Where no such file exists, removing it does nothing.
        fs::remove(fifo);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        Bytes input = test::jpegHeaderOnly(8, 6);
        // The import needs a whole level to read. It is prepared in a directory of its own, so
        // that the listing checked at the end holds nothing extra.
        if (fs::path(c.fifo).extension() == ".lev") {
            TempDir level;
            writeLevel(paintedLevel(), level / "castle.lev");
            input = test::readFile(level / "castle.lev");
        }
        const fs::path appearing = dir / c.appears;
        std::string error;
        {
            // What appears is made after the creation's existence checks, which come before it opens the FIFO.
            test::FifoWriter feed(fifo, input, [&] { test::writeFile(appearing, "theirs"); });
            // Opening a FIFO for reading waits until a writer opens the other end, so the creation
            // stands still here, past its checks and before its write.
            error = errorOf([&] { c.create(dir.path); });
        }
        EXPECT_EQ(error, c.message + appearing.string());
        // The newcomer must keep its content, so the write itself has to refuse an existing file
        // and cannot rely on the earlier check.
        EXPECT_EQ(test::readFile(appearing), "theirs");
        EXPECT_EQ(listing(dir.path), c.after);
    }
#endif
}

// Creations of one project racing each other: exactly one succeeds and its files are whole; every
// other fails with the message of an existence check.
TEST(ProjectCreation, OfRacingCreationsOfOneProjectExactlyOneSucceeds) {
    // One round may happen to run its creations one after another, so the race is repeated to give
    // the overlaps more chances.
    for (int round = 0; round < 20; ++round) {
        TempDir dir;
        const fs::path project = dir / "castle.videvodo.json";
        const fs::path attributes = dir / "castle-attributes.tga";
        std::vector<std::string> errors(6);
        // Each creation writes only its own slot of errors, so the vector needs no lock, and its
        // size must not change during the race.
        test::race(errors.size(), [&](std::size_t i) {
            // The width differs for each racer, 40 to 45, and so tells later whose image is on
            // disk.
            errors[i] = errorOf([&] { createGgProject(project, static_cast<std::uint16_t>(40 + i), 30, "the earth"); });
        });
        std::size_t successes = 0;
        for (const std::string& error : errors) {
            // errorOf gives this word when nothing was thrown.
            if (error == "succeeded") {
                ++successes;
                continue;
            }
            EXPECT_TRUE(error == "Project already exists: " + project.string() ||
                        error == "Attribute image already exists: " + attributes.string())
                << error;
        }
        // Ends the test unless there is exactly one winner, since the search below takes for
        // granted that it finds one.
        ASSERT_EQ(successes, 1u);
        const auto winner = static_cast<std::size_t>(std::find(errors.begin(), errors.end(), std::string("succeeded")) -
                                                     errors.begin());
        // The image must have the width of the creation that reported success. If racer 3 won, 43
        // is expected, and another width would mean that a loser had written over it.
        EXPECT_EQ(readAttributeImage(attributes).width, 40 + static_cast<int>(winner));
        EXPECT_EQ(loadProject(project).attributesPath, attributes);
        // The losers may leave nothing of their own in the directory, not even under another name.
        EXPECT_EQ(listing(dir.path), (std::vector<std::string>{"castle-attributes.tga", "castle.videvodo.json"}));
    }
}

TEST(ProjectCreation, AFailedExistenceTestIsTheFileSystemsError) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows stops an over-long name at another step, with its own error";
#else
    TempDir dir;
    // File systems commonly stop a name at 255 bytes, so asking whether this one exists fails
    // outright instead of answering no.
    const fs::path tooLong = dir / (std::string(300, 'a') + ".videvodo.json");
    const std::string error = errorOf([&] { createGgProject(tooLong, 4, 4, "the earth"); });
    EXPECT_TRUE(error.starts_with("filesystem error: exists: ")) << error;
    EXPECT_TRUE(fs::is_empty(dir.path));
#endif
}

TEST(ProjectCreation, APathThatCannotBeMadeAbsoluteIsTheFileSystemsError) {
    TempDir dir;
    writeLevel(test::ggLevel(2, 2), dir / "gg.lev");
    test::writeFile(dir / "v.jpg", test::jpegHeaderOnly(8, 6));
    // Each case leaves one path empty, and an empty path cannot be made absolute. The other
    // arguments are valid, so the message can be traced to that path.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"normal project", [&] { createNormalProject({}, dir / "v.jpg", {}); }},
        {"visual", [&] { createNormalProject(dir / "a.videvodo.json", {}, {}); }},
        {"GG project", [&] { createGgProject({}, 4, 4, "the earth"); }},
        {"import", [&] { importLevel(dir / "gg.lev", {}); }},
    };
    for (const auto& [name, action] : cases) {
        const std::string error = errorOf(action);
        EXPECT_TRUE(error.starts_with("filesystem error: absolute: ")) << name << ": " << error;
    }
    EXPECT_EQ(listing(dir.path), (std::vector<std::string>{"gg.lev", "v.jpg"}));
}

// A name the project file cannot hold stops each operation before its first write, so a retry
// with a good name is not stopped by leftovers.
TEST(ProjectCreation, TextThatIsNotUtf8StopsItBeforeAnythingIsWritten) {
    TempDir dir;
    test::writeFile(dir / "v.jpg", test::jpegHeaderOnly(8, 6));
    writeLevel(test::ggLevel(2, 2), dir / "gg.lev");
    const std::string refused = "Project file cannot hold text that is not UTF-8: ";
    // A lone E9 byte is a Latin-1 letter but not UTF-8. The messages quote the text as the project
    // would store it, so the parallax appears as a path relative to out. That picture does not
    // exist either, which shows that names are checked before the parallax is opened.
    const std::tuple<const char*, std::function<void()>, std::string> cases[] = {
    // A Windows path is wide text: any name it holds converts to UTF-8.
#ifndef _WIN32
        {"new", [&] { createNormalProject(dir / "out/caf\xE9.videvodo.json", dir / "v.jpg", {}); },
         refused + "caf\xE9-attributes.tga"},
        {"new with parallax",
         [&] { createNormalProject(dir / "out/a.videvodo.json", dir / "v.jpg", dir / "p\xFF.jpg"); },
         refused + "../p\xFF.jpg"},
#endif
        {"new-gg", [&] { createGgProject(dir / "out/gg.videvodo.json", 4, 4, "caf\xE9"); }, refused + "caf\xE9"},
#ifndef _WIN32
        {"import", [&] { importLevel(dir / "gg.lev", dir / "out/caf\xE9.videvodo.json"); },
         refused + "caf\xE9-attributes.tga"},
#endif
    };
    for (const auto& [name, action, message] : cases) {
        EXPECT_EQ(errorOf(action), message) << name;
        // The out directory is missing from this list, so the refusal comes even before
        // directories are made.
        EXPECT_EQ(listing(dir.path), (std::vector<std::string>{"gg.lev", "v.jpg"})) << name;
    }
    // The same project path works once the theme is valid, which shows that the refused attempt
    // left nothing in its way.
    EXPECT_NO_THROW(createGgProject(dir / "out/gg.videvodo.json", 4, 4, "cafe"));
}

TEST(CreateGgProject, ChecksSizeThenThemeBeforeTouchingTheFileSystem) {
    TempDir dir;
    test::writeFile(dir / "taken.videvodo.json", "{}");
    // A project already stands at this path, so a creation that looked at the disk first would
    // complain about that and not about its arguments. The first case breaks both rules, and the
    // size is the one reported.
    const fs::path taken = dir / "taken.videvodo.json";
    const std::tuple<std::uint16_t, std::uint16_t, std::string, std::string> cases[] = {
        {0, 5, "", "GG project dimensions must be non-zero"},
        {5, 0, "the earth", "GG project dimensions must be non-zero"},
        {5, 5, "", "GG project theme must not be empty"},
    };
    for (const auto& [width, height, theme, message] : cases) {
        // The structured bindings are copied in by name, because not every compiler lets a lambda
        // capture them directly.
        const auto create = [&, width = width, height = height, theme = theme] {
            createGgProject(taken, width, height, theme);
        };
        EXPECT_EQ(errorOf(create), message);
    }
}

TEST(CreateGgProject, WritesABlankMapAndDefaultSettings) {
    TempDir dir;
    const LevelProject project = createGgProject(dir / "gg/castle.videvodo.json", 256, 128, "the earth");

    const AttributeImage image = readAttributeImage(dir / "gg/castle-attributes.tga");
    EXPECT_EQ(image.width, 256);
    EXPECT_EQ(image.height, 128);
    EXPECT_TRUE(allBlack(image));

    // Apart from the mode the config must equal the defaults, whose theme is the same one passed
    // in above.
    LevelConfig expected;
    expected.mode = LevelMode::Gg;
    EXPECT_EQ(project.config, expected);
    EXPECT_TRUE(project.visualPath.empty());
    const nlohmann::json json = projectJsonAt(dir / "gg/castle.videvodo.json");
    EXPECT_EQ(json["mode"], "gg");
    EXPECT_EQ(json["assets"]["visual"], "");
    // The saved file must give back the whole project, paths included, and not just its config.
    EXPECT_EQ(loadProject(project.projectPath), project);

    const LevelProject other = createGgProject(dir / "gg/other.videvodo.json", 3, 3, "  odd name ");
    EXPECT_EQ(other.config.gg.theme, "  odd name ");  // taken unchanged; the theme is not looked up
}

TEST(ImportLevel, WritesThePayloadsByteForByte) {
    for (const bool withParallax : {true, false}) {
        TempDir dir;
        CompiledLevel level = paintedLevel();
        // The payload and the rule are dropped together, so the level without a parallax stays
        // consistent.
        if (!withParallax) {
            level.parallaxJpeg.clear();
            level.config.rules.parallax = false;
        }
        writeLevel(level, dir / "castle.lev");

        const LevelProject project = importLevel(dir / "castle.lev", dir / "out/castle.videvodo.json");
        // The pictures must come out exactly as they were stored, since decoding and encoding them
        // again would change their bytes.
        EXPECT_EQ(test::readFile(dir / "out/castle-visual.jpg"), level.visualJpeg);
        EXPECT_EQ(project.visualPath, dir / "out/castle-visual.jpg");
        EXPECT_EQ(fs::exists(dir / "out/castle-parallax.jpg"), withParallax);
        if (withParallax) {
            EXPECT_EQ(test::readFile(dir / "out/castle-parallax.jpg"), level.parallaxJpeg);
            EXPECT_EQ(project.parallaxPath, dir / "out/castle-parallax.jpg");
        }
        EXPECT_EQ(project.config, level.config);
        EXPECT_EQ(loadProject(dir / "out/castle.videvodo.json"), project);
    }
}

TEST(ImportLevel, GgLevelWritesNoVisualAndIgnoresAFileOfThatName) {
    TempDir dir;
    CompiledLevel level = test::ggLevel(5, 3, 32);
    level.config.gg.theme = "winter";
    level.placements = {{4, 2, 3, {1, 0, 0, 0, 0}}};
    // Cell 2 * 5 + 4 = 14 is the last of the 5 x 3 map. Without this line the comparison at the
    // end would fail, since the level would still hold 32 there.
    level.attributes[2 * 5 + 4] = 0;  // a placement's cell comes back empty
    writeLevel(level, dir / "gg.lev");
    // A normal level would be refused because of this file. A GG level has no visual to write, so
    // the name is of no concern and the file must stay as it is.
    test::writeFile(dir / "castle-visual.jpg", "someone else's");

    const LevelProject project = importLevel(dir / "gg.lev", dir / "castle.videvodo.json");
    EXPECT_TRUE(project.visualPath.empty());
    EXPECT_EQ(test::readFile(dir / "castle-visual.jpg"), "someone else's");
    EXPECT_EQ(projectJsonAt(project.projectPath)["assets"]["visual"], "");
    EXPECT_EQ(buildLevel(project), level);
}

TEST(ImportLevel, RefusesEveryFileItWouldOverwrite) {
    // The painted level has both pictures, so an import of it writes these four files and each of
    // them can stand in its way.
    const char* existing[] = {"castle.videvodo.json", "castle-attributes.tga", "castle-visual.jpg",
                              "castle-parallax.jpg"};
    for (const char* name : existing) {
        TempDir dir;
        writeLevel(paintedLevel(), dir / "castle.lev");
        test::writeFile(dir / name, "keep");
        const auto before = listing(dir.path);

        const std::string error = errorOf([&] { importLevel(dir / "castle.lev", dir / "castle.videvodo.json"); });
        const std::string prefix = std::string(name) == "castle.videvodo.json" ? "Project already exists: "
                                                                               : "Imported asset already exists: ";
        EXPECT_EQ(error, prefix + (dir / name).string());
        EXPECT_EQ(listing(dir.path), before) << name;
    }
}

TEST(ImportLevel, ReaderFailuresEndItBeforeAnythingIsWritten) {
    TempDir dir;
    test::writeFile(dir / "short.lev", Bytes(957, 'Z'));
    EXPECT_EQ(errorOf([&] { importLevel(dir / "short.lev", dir / "out/a.videvodo.json"); }), "Not a ZAM v1.4 level");
    EXPECT_EQ(errorOf([&] { importLevel(dir / "none.lev", dir / "out/a.videvodo.json"); }),
              "Could not open " + (dir / "none.lev").string());
    // The level is read before the output directory is made, so a file that cannot be read leaves
    // no trace.
    EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST(ImportLevel, OutOfBoundsPlacementLeavesThePicturesButNoProject) {
    TempDir dir;
    Bytes bytes = encodeLevel(paintedLevel());
    // The header holds the offset of the placement data as a 32-bit number at byte 30, and the
    // first record begins four bytes after that offset.
    const std::uint32_t placementOffset = test::getU32(bytes, 30);
    // Columns run from 0 to 5, so 6 is the first one outside. The change is made in the encoded
    // bytes, so it reaches the import without passing through the writer.
    test::putU32(bytes, placementOffset + 4, 6);  // first record's x = width
    test::writeFile(dir / "broken.lev", bytes);

    EXPECT_EQ(errorOf([&] { importLevel(dir / "broken.lev", dir / "out/castle.videvodo.json"); }),
              "Cannot save an out-of-bounds placement");
    // The pictures are written before the placements are put into the attribute image, so they are
    // already there when the placement is refused.
    EXPECT_EQ(listing(dir / "out"), (std::vector<std::string>{"castle-parallax.jpg", "castle-visual.jpg"}));

    // A second attempt stops at the pictures the first one left behind.
    EXPECT_EQ(errorOf([&] { importLevel(dir / "broken.lev", dir / "out/castle.videvodo.json"); }),
              "Imported asset already exists: " + (dir / "out" / "castle-visual.jpg").string());
}

TEST(ImportLevel, BuildingTheImportedProjectGivesTheLevelBack) {
    TempDir dir;
    const CompiledLevel level = paintedLevel();
    writeLevel(level, dir / "castle.lev");
    importLevel(dir / "castle.lev", dir / "castle.videvodo.json");
    // The whole level is compared, so it depends on paintedLevel holding the cells in the form an
    // import leaves them.
    EXPECT_EQ(buildLevel(loadProject(dir / "castle.videvodo.json")), level);
}

TEST(ImportLevel, LosesWhatTheAttributeImageCannotHold) {
    TempDir dir;
    CompiledLevel level = paintedLevel();
    level.placements = {
        {5, 3, 2, {4, 203, 0, 0, 0}},  // water creator: its setting keeps only the low 3 bits
        {0, 0, 3, {1, 0, 0, 0, 0}},
        {1, 0, 3, {2, 0, 0, 0, 0}},  // moved onto (0, 0) below, where it is the later of two
    };
    // The writer refuses overlapping placements, so the overlap is made in the file itself.
    Bytes bytes = encodeLevel(level);
    const std::uint32_t placementOffset = test::getU32(bytes, 30);
    // Records are 20 bytes long, so this is the x of the third one, which moves from 1 to 0.
    test::putU32(bytes, placementOffset + 4 + 2 * 20, 0);
    test::writeFile(dir / "castle.lev", bytes);

    const CompiledLevel built = buildLevel(importLevel(dir / "castle.lev", dir / "castle.videvodo.json"));
    // One cell can mark only one placement, so of the two at (0, 0) the later stays, with its
    // value 2. The others come back in scan order, whatever their order in the file, and 203 is
    // cut to 203 & 7 = 3.
    EXPECT_EQ(built.placements, (std::vector<Placement>{{0, 0, 3, {2, 0, 0, 0, 0}}, {5, 3, 2, {4, 3, 0, 0, 0}}}));
    EXPECT_EQ(built.attributes[0], 0);
    // Cell 23 is 3 * 6 + 5, under the water creator, which leaves an empty cell and not land as
    // the smoke generator does.
    EXPECT_EQ(built.attributes[23], 0);
    // The cells between the two corners must come through unchanged, so the loss is confined to
    // the placements.
    EXPECT_EQ(built.attributes.substr(1, 22), level.attributes.substr(1, 22));
}

}  // namespace
}  // namespace zam
