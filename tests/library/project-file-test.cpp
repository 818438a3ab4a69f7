/*
 * Checks how level projects are read from JSON, named, and written back, by calling loadProject,
 * saveProject, projectJson, projectStem and withProjectExtension. Load tests write a JSON text
 * into a temporary directory, load it, and compare either the resulting fields or the failure text
 * that failureOf extracts. Save tests start from a LevelProject in memory, compare the text
 * produced, and in several cases load it again to show that both directions agree. Two tests
 * change the process-wide current directory and put it back before checking their results.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "project-file.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

// Has no braces, so that further members can be appended after a comma. Both members are needed:
// FormatAndVersion shows that a project lacking either one is refused.
const std::string header = R"("format": "zam-level-project", "version": 1)";

// Loads `{header, members}` written to dir/p/x.videvodo.json.
LevelProject loadText(const TempDir& dir, const std::string& members) {
    // The project sits one level down, in p, so an asset such as ../q/b.jpg still resolves inside
    // the temporary directory. Repeated calls with one dir overwrite the same file.
    const fs::path path = dir / "p/x.videvodo.json";
    // The comma depends on there being members, because strict JSON rejects a trailing comma.
    test::writeFile(path, "{" + header + (members.empty() ? "" : ", " + members) + "}");
    return loadProject(path);
}

// The message of a runtime_error; "type_error" or "parse_error" for the JSON library's own.
std::string failureOf(const std::function<void()>& action) {
    // The two JSON library types derive from std::exception, so their handlers must come first or
    // the last one would take them. Their messages are reduced to a fixed word, which keeps the
    // tests independent of the library's wording.
    try {
        action();
    } catch (const nlohmann::json::type_error&) {
        return "type_error";
    } catch (const nlohmann::json::parse_error&) {
        return "parse_error";
    } catch (const std::exception& e) {
        return e.what();
    }
    // An empty result means nothing was thrown; the tables use it as the expected outcome for
    // input that loads.
    return "";
}

TEST(ProjectLoad, HeaderOnlyGivesDefaults) {
    TempDir dir;
    test::writeFile(dir / "p/x.videvodo.json", "{" + header + "}");
    // The directory has to exist because POSIX systems walk through p/sub before following the
    // "..", so opening the path would fail without it.
    fs::create_directories(dir / "p/sub");
    const LevelProject project = loadProject(dir / "p/sub/../x.videvodo.json");
    // Path equality compares element by element without normalising, so this holds only if
    // loadProject has folded "sub/.." away.
    EXPECT_EQ(project.projectPath, dir / "p/x.videvodo.json");
    EXPECT_TRUE(project.visualPath.empty());
    EXPECT_TRUE(project.attributesPath.empty());
    EXPECT_TRUE(project.parallaxPath.empty());
    EXPECT_EQ(project.config, LevelConfig{});
}

TEST(ProjectLoad, RelativeProjectPathIsMadeAbsolute) {
    TempDir dir;
    test::writeFile(dir / "x.videvodo.json", "{" + header + "}");
    const fs::path previous = fs::current_path();
    fs::current_path(dir.path);
    // Built from the current directory as the system reports it, since that may differ in spelling
    // from dir.path when a symbolic link is involved.
    const fs::path expected = fs::current_path() / "x.videvodo.json";
    const LevelProject project = loadProject("./x.videvodo.json");
    // The current directory belongs to the whole process, so it is restored before the check and
    // later tests resolve relative paths as before.
    fs::current_path(previous);
    EXPECT_EQ(project.projectPath, expected);
}

TEST(ProjectLoad, FormatAndVersion) {
    const std::string unsupported = "Unsupported ZAM level project format/version";
    // The version is compared as a number after its fraction is cut, so 1.7 and true both count as
    // 1. 4294967297 is 2^32 + 1 and -4294967295 is 1 - 2^32; both would become 1 if narrowed to 32
    // bits before the comparison, and both must be refused. A missing member gives the unsupported
    // message, while one of the wrong type gives the JSON library's type error. Reading stops
    // after the first complete value, so text behind it does no harm.
    const struct {
        const char* text;
        std::string outcome;  // empty: loads
    } cases[] = {
        {R"({"format": "zam-level-project", "version": 1})", ""},
        {R"({"format": "zam-level-project", "version": 1} trailing text is not examined)", ""},
        {R"({"format": "zam-level-project", "version": 1.7})", ""},
        {R"({"format": "zam-level-project", "version": true})", ""},
        {R"({"format": "zam-level-project", "version": 2})", unsupported},
        {R"({"format": "zam-level-project", "version": 4294967297})", unsupported},
        {R"({"format": "zam-level-project", "version": -4294967295})", unsupported},
        {R"({"format": "zam-level-project", "version": 1e30})", unsupported},
        {R"({"format": "zam-level-project"})", unsupported},
        {R"({"format": "ZAM-level-project", "version": 1})", unsupported},
        {R"({"version": 1})", unsupported},
        {R"({"format": "zam-level-project", "version": "1"})", "type_error"},
        {R"({"format": 1, "version": 1})", "type_error"},
        {R"(["format", "zam-level-project"])", "type_error"},
        {R"({"format": "zam-level-project", "version": 1)", "parse_error"},
        {R"({"format": "zam-level-project", /* no comments */ "version": 1})", "parse_error"},
        {"", "parse_error"},
    };
    TempDir dir;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        test::writeFile(dir / "x.videvodo.json", test.text);
        EXPECT_EQ(failureOf([&] { loadProject(dir / "x.videvodo.json"); }), test.outcome);
    }
    // A missing file and a directory in the file's place must give the same message. On some
    // platforms a directory can be opened as a stream and fails only when read, so a successful
    // open alone does not prove there is a project.
    for (const char* name : {"none.videvodo.json", "folder.videvodo.json"}) {
        fs::create_directories(dir / "folder.videvodo.json");
        EXPECT_EQ(failureOf([&] { loadProject(dir / name); }), "Could not open project " + (dir / name).string());
    }
}

// The comparison is case-sensitive, and an unknown string falls back to Normal instead of failing.
// A mode that is not a string is a type error, as the table in RangeAndTypeFailures shows.
TEST(ProjectLoad, ModeIsGgOnlyForExactlyGg) {
    TempDir dir;
    EXPECT_EQ(loadText(dir, R"("mode": "gg")").config.mode, LevelMode::Gg);
    EXPECT_EQ(loadText(dir, R"("mode": "GG")").config.mode, LevelMode::Normal);
    EXPECT_EQ(loadText(dir, R"("mode": "other")").config.mode, LevelMode::Normal);
}

TEST(ProjectLoad, RangeAndTypeFailures) {
    // Ranges are checked before narrowing: 4294967296 would turn into 0 and -4294967295 into 1 in
    // 32 bits, yet both are refused. Fractions are cut first, so -1.5 becomes -1 and fails.
    // waterRgb converts all its elements before counting them, which is why [1, 2, 3, 4, "a"] is a
    // type error and not a wrong count. randomSeed is stricter than the byte fields and refuses
    // booleans.
    const struct {
        const char* members;
        std::string outcome;
    } cases[] = {
        {R"("rules": {"civilians": 300})", "civilians must be between 0 and 255"},
        {R"("rules": {"civilians": -1})", "civilians must be between 0 and 255"},
        {R"("rules": {"civilians": 256.0})", "civilians must be between 0 and 255"},
        {R"("rules": {"civilians": 1e10})", "civilians must be between 0 and 255"},
        {R"("rules": {"civilians": -1e12})", "civilians must be between 0 and 255"},
        {R"("rules": {"civilians": -1.5})", "civilians must be between 0 and 255"},
        {R"("rules": {"civilians": 4294967296})", "civilians must be between 0 and 255"},
        {R"("rules": {"civilians": -4294967295})", "civilians must be between 0 and 255"},
        {R"("rules": {"civilians": 18446744073709551615})", "civilians must be between 0 and 255"},
        {R"("rules": {"gravityTenths": 300})", "gravityTenths must be between 0 and 255"},
        {R"("rules": {"parallaxAftertouch": 256})", "parallaxAftertouch must be between 0 and 255"},
        {R"("gg": {"signDensity": 1000})", "signDensity must be between 0 and 255"},
        {R"("rules": {"waterRgb": [1, 2]})", "waterRgb must contain three byte values"},
        {R"("rules": {"waterRgb": [1, 2, 256]})", "waterRgb must contain three byte values"},
        {R"("rules": {"waterRgb": [1, 2, 3, 4]})", "waterRgb must contain three byte values"},
        {R"("rules": {"waterRgb": [1, -1, 3]})", "waterRgb must contain three byte values"},
        {R"("rules": {"waterRgb": [1e30, 2, 3]})", "waterRgb must contain three byte values"},
        {R"("gg": {"randomSeed": 4294967296})", "randomSeed exceeds uint32 range"},
        {R"("gg": {"randomSeed": 1e30})", "randomSeed exceeds uint32 range"},
        {R"("gg": {"randomSeed": -1e12})", "randomSeed exceeds uint32 range"},
        {R"("gg": {"randomSeed": -1})", "randomSeed exceeds uint32 range"},
        // The first failing field in reading order is the one reported.
        {R"("rules": {"ambient": 999, "civilians": 999})", "civilians must be between 0 and 255"},
        {R"("rules": {"civilians": "10"})", "type_error"},
        {R"("rules": {"civilians": null})", "type_error"},
        {R"("rules": {"parallax": 1})", "type_error"},
        {R"("rules": {"waterRgb": 5})", "type_error"},
        {R"("rules": {"waterRgb": ["a", 1, 2]})", "type_error"},
        {R"("rules": {"waterRgb": [1, 2, 3, 4, "a"]})", "type_error"},
        {R"("rules": 5)", "type_error"},
        {R"("rules": [])", "type_error"},
        {R"("gg": null)", "type_error"},
        {R"("assets": "art")", "type_error"},
        {R"("assets": {"visual": 5})", "type_error"},
        {R"("metadata": {"maker": false})", "type_error"},
        {R"("mode": 1)", "type_error"},
        {R"("gg": {"randomSeed": true})", "type_error"},
        {R"("gg": {"randomSeed": "1"})", "type_error"},
        {R"("gg": {"shape": "yes"})", "type_error"},
        {R"("gg": {"signTexts": {}})", "type_error"},
        {R"("gg": {"signTexts": "text"})", "type_error"},
        {R"("gg": {"signTexts": [5]})", "type_error"},
        {R"("gg": {"signTexts": [{"first": 5}]})", "type_error"},
    };
    TempDir dir;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.members);
        EXPECT_EQ(failureOf([&] { loadText(dir, test.members); }), test.outcome);
    }
}

// Fractions are cut toward zero before the range check, so 255.9 passes as 255 and -0.5 as 0. For
// byte fields and waterRgb elements, true counts as 1 and false as 0.
TEST(ProjectLoad, NumbersAreCutAndBooleansCount) {
    TempDir dir;
    const LevelProject project = loadText(dir, R"(
        "rules": {"civilians": 150, "bombing": 255.9, "gravityTenths": true, "resistanceTenths": false,
                  "ambient": -0.5, "waterRgb": [true, 2.7, 255]},
        "gg": {"randomSeed": 4294967295, "repairDensity": 0, "stuffDensity": 100.2})");
    const LevelRules& rules = project.config.rules;
    EXPECT_EQ(rules.civilians, 150);
    EXPECT_EQ(rules.bombing, 255);
    EXPECT_EQ(rules.gravityTenths, 1);
    EXPECT_EQ(rules.resistanceTenths, 0);
    EXPECT_EQ(rules.ambient, 0);
    EXPECT_EQ(rules.waterRgb, (std::array<std::uint8_t, 3>{1, 2, 255}));
    EXPECT_EQ(project.config.gg.randomSeed, 4294967295u);
    EXPECT_EQ(project.config.gg.repairDensity, 0);
    EXPECT_EQ(project.config.gg.stuffDensity, 100);
    // The value lies above the largest uint32 but below 2^32, so cutting brings it into range. A
    // check of the uncut number against 4294967295 would wrongly refuse it.
    EXPECT_EQ(loadText(dir, R"("gg": {"randomSeed": 4294967295.5})").config.gg.randomSeed, 4294967295u);
}

// With no parallax rule given, the rule is true when the asset string is not empty. An explicit
// rule wins in both directions.
TEST(ProjectLoad, ParallaxRuleDefaultsToWhetherAnAssetIsNamed) {
    TempDir dir;
    EXPECT_TRUE(loadText(dir, R"("assets": {"parallax": "back.jpg"})").config.rules.parallax);
    EXPECT_FALSE(loadText(dir, R"("assets": {"parallax": ""})").config.rules.parallax);
    // Switching the rule off does not discard the asset path, so a later save can still write it.
    const LevelProject kept = loadText(dir, R"("assets": {"parallax": "back.jpg"}, "rules": {"parallax": false})");
    EXPECT_FALSE(kept.config.rules.parallax);
    EXPECT_EQ(kept.parallaxPath, dir / "p/back.jpg");
    EXPECT_TRUE(loadText(dir, R"("rules": {"parallax": true})").config.rules.parallax);
}

TEST(ProjectLoad, AssetPathsResolveAgainstTheProjectDirectory) {
    TempDir dir;
#ifdef _WIN32
    // A Windows path needs a drive to be absolute; "/abs" alone would still depend on the current
    // one. Forward slashes keep the text valid inside a JSON string without escaping.
    const std::string absolute = "C:/abs/olute/a.tga";
#else
    const std::string absolute = "/abs/olute/a.tga";
#endif
    const LevelProject project = loadText(
        dir, R"("assets": {"visual": "art/level.jpg", "attributes": ")" + absolute + R"(", "parallax": "../q/b.jpg"})");
    EXPECT_EQ(project.visualPath, dir / "p/art/level.jpg");
    EXPECT_EQ(project.attributesPath, fs::path(absolute));
    // Unlike projectPath, asset paths keep their ".." after loading. Code that compares them has
    // to normalise first, as the round-trip test does.
    EXPECT_EQ(project.parallaxPath, dir / "p/../q/b.jpg") << "not normalised further";
}

TEST(ProjectLoad, SignTextsInOrderWithMissingLinesEmpty) {
    TempDir dir;
    std::string many;
    for (int i = 0; i < 20; ++i) {
        // The separator goes before each entry but the first, giving a valid JSON array of twenty
        // objects.
        if (i > 0) many += ',';
        many += R"({"first": "s)";
        many += std::to_string(i);
        many += "\"}";
    }
    const LevelProject project = loadText(dir, R"("gg": {"signTexts": [)" + many + "]}");
    ASSERT_EQ(project.config.gg.signTexts.size(), 20u);
    EXPECT_EQ(project.config.gg.signTexts[19], (SignText{"s19", ""}));
    // Null stands for an empty list here, although an object or a string in the same place is a
    // type error.
    EXPECT_TRUE(loadText(dir, R"("gg": {"signTexts": null})").config.gg.signTexts.empty());
    // The unknown member "other" is ignored, and the absent "first" becomes an empty string.
    EXPECT_EQ(loadText(dir, R"("gg": {"signTexts": [{"second": "b", "other": 1}]})").config.gg.signTexts,
              (std::vector<SignText>{{"", "b"}}));
}

// A filled-in project for the save tests. The asset files it names are not created, since saving
// deals with their paths and not their contents. projectPath stays unset because the target is
// passed to saveProject separately.
LevelProject sampleProject(const TempDir& dir) {
    LevelProject project;
    project.visualPath = dir / "p/art/level.jpg";
    project.attributesPath = dir / "p/level-attributes.tga";
    project.parallaxPath = dir / "p/art/back.jpg";
    LevelConfig& c = project.config;
    c.maker = "Zoë \"Z\" Maker";
    c.email = "z@example.org";
    // Initialised by position, so reordering the members of LevelRules changes what is set here.
    // 50 is civilians, 60 bombing, and 11 to 16 run from gravityTenths to parallaxAftertouch;
    // distinct numbers make a mix-up visible in the saved text.
    c.rules = {true, 50, 60, {1, 2, 3}, true, 11, 12, 13, 14, 15, 16};
    c.mode = LevelMode::Gg;
    c.gg.theme = "the moon";
    c.gg.shape = false;
    c.gg.repairDensity = 30;
    c.gg.stuffDensity = 40;
    c.gg.signDensity = 255;
    // The largest uint32, which would come out as -1 if it passed through a signed 32-bit value.
    c.gg.randomSeed = 4294967295u;
    c.gg.signTexts = {{"Welcome", "to\\the"}, {"", "end"}};
    return project;
}

TEST(ProjectExtension, OnlyTheFileNamesExactTrailingExtensionIsStripped) {
    // An empty stem and no stem are different answers: ".videvodo.json" has the extension and
    // nothing before it, while "cave.json" lacks the extension altogether. One extension is
    // removed per call, the match is case-sensitive, and an extension on a parent directory does
    // not count.
    const struct {
        const char* path;
        std::optional<std::string> stem;
    } cases[] = {
        {"dir/cave.videvodo.json", "cave"},
        {"cave.videvodo.json.videvodo.json", "cave.videvodo.json"},
        {".videvodo.json", ""},
        {"dir/cave.VIDEVODO.json", std::nullopt},
        {"cave.json", std::nullopt},
        {"x.videvodo.json/cave", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(projectStem(c.path), c.stem) << c.path;
    EXPECT_EQ(withProjectExtension("dir/cave"), std::filesystem::path("dir/cave.videvodo.json"));
    // The extension is appended and does not replace an existing one, so "cave.lev" survives the
    // round trip.
    EXPECT_EQ(projectStem(withProjectExtension("dir/cave.lev")), "cave.lev");
}

TEST(ProjectSave, WritesTheKnownTextExactly) {
    TempDir dir;
    // The test has not created p, so saveProject has to make the missing parent directory itself.
    saveProject(sampleProject(dir), dir / "p/x.videvodo.json");
    // The text fixes the file format byte for byte: two-space indentation, members in alphabetical
    // order, non-ASCII text written unescaped, asset paths relative to p, and a final newline. A
    // changed or added member has to be reflected here.
    const std::string expected = R"({
  "assets": {
    "attributes": "level-attributes.tga",
    "parallax": "art/back.jpg",
    "visual": "art/level.jpg"
  },
  "format": "zam-level-project",
  "gg": {
    "randomSeed": 4294967295,
    "repairDensity": 30,
    "shape": false,
    "signDensity": 255,
    "signTexts": [
      {
        "first": "Welcome",
        "second": "to\\the"
      },
      {
        "first": "",
        "second": "end"
      }
    ],
    "stuffDensity": 40,
    "theme": "the moon"
  },
  "metadata": {
    "email": "z@example.org",
    "maker": "Zoë \"Z\" Maker"
  },
  "mode": "gg",
  "rules": {
    "ambient": 15,
    "bombing": 60,
    "bouncingTenths": 14,
    "civilians": 50,
    "collisionDamageTenths": 13,
    "disableRunningWater": true,
    "gravityTenths": 11,
    "parallax": true,
    "parallaxAftertouch": 16,
    "resistanceTenths": 12,
    "waterRgb": [
      1,
      2,
      3
    ]
  },
  "version": 1
}
)";
    EXPECT_EQ(test::readFile(dir / "p/x.videvodo.json"), expected);
}

TEST(ProjectSave, DefaultProjectWritesEmptyAssetsAndEmptySignList) {
    // projectJson just builds the text, so /data/p need not exist.
    const std::string text = projectJson(LevelProject{}, "/data/p/x.videvodo.json");
    // An empty path must stay an empty string. Made relative like the others, it could turn into a
    // path to some directory and load back as an asset.
    EXPECT_NE(text.find(R"("visual": "")"), std::string::npos);
    // A JSON value that nothing was ever put into would be written as null, so an empty list has
    // to be created as an array explicitly.
    EXPECT_NE(text.find(R"("signTexts": [],)"), std::string::npos);
    EXPECT_NE(text.find(R"("mode": "normal")"), std::string::npos);
}

TEST(ProjectSave, AssetStringsAreRelativeToTheTargetDirectory) {
    LevelProject project;
    project.visualPath = "/data/p/art/level.jpg";
    project.attributesPath = "/data/p/x-attributes.tga";
    // Builds the text anew for each target, since the target's directory decides how the same
    // absolute asset paths are spelled.
    const auto assets = [&](const fs::path& target) {
        return nlohmann::json::parse(projectJson(project, target))["assets"];
    };
    EXPECT_EQ(assets("/data/p/x.videvodo.json")["visual"], "art/level.jpg");
    EXPECT_EQ(assets("/data/p/x.videvodo.json")["attributes"], "x-attributes.tga");
    EXPECT_EQ(assets("/data/q/x.videvodo.json")["visual"], "../p/art/level.jpg");
    // From /data/p/art/deep, two steps up lead to /data/p, where the file lies.
    EXPECT_EQ(assets("/data/p/art/deep/x.videvodo.json")["attributes"], "../../x-attributes.tga");
}

TEST(ProjectSave, RelativeAssetPathsCountFromTheCurrentDirectory) {
    TempDir dir;
    LevelProject project;
    project.visualPath = "art/level.jpg";  // nothing of it exists yet
    const fs::path previous = fs::current_path();
    fs::current_path(dir.path);
    // The current directory is dir, so the asset means dir/art/level.jpg, which seen from dir/q is
    // ../art/level.jpg. Taking it as relative to the target would have given art/level.jpg
    // instead.
    const std::string text = projectJson(project, dir / "q/x.videvodo.json");
    fs::current_path(previous);
    EXPECT_EQ(nlohmann::json::parse(text)["assets"]["visual"], "../art/level.jpg");
}

TEST(ProjectSave, SavedProjectLoadsBackUnchangedAndSavesIdentically) {
    TempDir dir;
    LevelProject project = sampleProject(dir);
    // The second target lies in another directory that does not exist yet, so its asset paths have
    // to climb: p/art/level.jpg is stored as ../../p/art/level.jpg.
    for (const char* target : {"p/x.videvodo.json", "q/new/y.videvodo.json"}) {
        SCOPED_TRACE(target);
        saveProject(project, dir / target);
        const LevelProject loaded = loadProject(dir / target);
        LevelProject expected = project;
        expected.projectPath = dir / target;
        // Loading joins the stored string to the project directory and leaves the ".." in, so the
        // path is normalised before it is compared.
        EXPECT_EQ(loaded.visualPath.lexically_normal(), expected.visualPath);
        EXPECT_EQ(loaded.attributesPath.lexically_normal(), expected.attributesPath);
        EXPECT_EQ(loaded.parallaxPath.lexically_normal(), expected.parallaxPath);
        EXPECT_EQ(loaded.config, expected.config);
        EXPECT_EQ(loaded.projectPath, expected.projectPath);

        const std::string first = test::readFile(dir / target);
        // The loaded paths still contain those "..", and saving them must nevertheless produce the
        // same bytes.
        saveProject(loaded, dir / target);
        EXPECT_EQ(test::readFile(dir / target), first);
        EXPECT_EQ(projectJson(project, dir / target), first);
    }
}

TEST(ProjectSave, BackslashesBecomeSlashesBeforeNormalisingSoASaveSavesAgainUnchanged) {
    TempDir dir;
    const fs::path path = dir / "p/x.videvodo.json";
    // Each pair of backslashes in the JSON text is one in the stored string. The third row
    // therefore holds a\.\..\c\\b.tga, which becomes a/./../c//b.tga and then c/b.tga. On POSIX a
    // backslash is an ordinary name character, so normalising first would miss the dots, and the
    // next save would change the text again. The fourth row leaves p and enters it again, which
    // leaves b.tga.
    const struct {
        const char* stored;  // as JSON text
        const char* saved;
    } cases[] = {
        {R"(a\\b.tga)", "a/b.tga"},
        {R"(a\\\\b.tga)", "a/b.tga"},
        {R"(a\\.\\..\\c\\\\b.tga)", "c/b.tga"},
        {R"(..\\p\\b.tga)", "b.tga"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const LevelProject loaded = loadText(dir, std::string(R"("assets": {"attributes": ")") + c.stored + R"("})");
        saveProject(loaded, path);
        const std::string first = test::readFile(path);
        EXPECT_EQ(nlohmann::json::parse(first)["assets"]["attributes"], c.saved);
        saveProject(loadProject(path), path);
        EXPECT_EQ(test::readFile(path), first);
    }
}

TEST(ProjectSave, TextThatIsNotUtf8IsRefusedBeforeAnythingIsWritten) {
    TempDir dir;
    // Pairs the text expected in the message with a change that puts it into one field. The rows
    // cover a lone lead byte, an overlong form, a surrogate, a value just past U+10FFFF and a
    // sequence cut short, spread over a path, the metadata, the theme and both sign lines.
    const std::pair<std::string, std::function<void(LevelProject&)>> cases[] = {
#ifndef _WIN32  // a Windows path is wide text: any name it holds converts to UTF-8
        {"caf\xE9-attributes.tga", [&](LevelProject& p) { p.attributesPath = dir / "caf\xE9-attributes.tga"; }},
#endif
        {"Bj\xF6rk", [](LevelProject& p) { p.config.maker = "Bj\xF6rk"; }},
        {"\xC0\xAF", [](LevelProject& p) { p.config.email = "\xC0\xAF"; }},             // overlong slash
        {"\xED\xA0\x80", [](LevelProject& p) { p.config.gg.theme = "\xED\xA0\x80"; }},  // surrogate
        {"\xF4\x90\x80\x80",
         [](LevelProject& p) {
             p.config.gg.signTexts = {{"ok", "\xF4\x90\x80\x80"}};
         }},
        {"cut \xE2\x82",
         [](LevelProject& p) {
             p.config.gg.signTexts = {{"cut \xE2\x82", ""}};
         }},
    };
    for (const auto& [text, spoil] : cases) {
        // A fresh project for each row, so the field just spoiled is the one that must be
        // reported.
        LevelProject project;
        spoil(project);
        EXPECT_EQ(failureOf([&] { saveProject(project, dir / "x.videvodo.json"); }),
                  "Project file cannot hold text that is not UTF-8: " + text);
        // The text is checked before the target is created, so a refusal leaves no empty or
        // partial file behind.
        EXPECT_FALSE(fs::exists(dir / "x.videvodo.json"));
    }
    // Every well-formed sequence passes, up to the last code point.
    LevelProject project;
    // Holds sequences of one to four bytes, including both edges: ED 9F BF is U+D7FF, the last
    // code point before the surrogates, and F4 8F BF BF is U+10FFFF.
    project.config.maker = "A \xC3\xA9 \xE2\x82\xAC \xED\x9F\xBF \xF0\x9F\x99\x82 \xF4\x8F\xBF\xBF";
    saveProject(project, dir / "x.videvodo.json");
    EXPECT_EQ(loadProject(dir / "x.videvodo.json").config.maker, project.config.maker);
}

TEST(ProjectSave, FailedSaveKeepsThePreviousFile) {
    TempDir dir;
    // A directory at the target cannot be replaced by a file, which makes the save fail on every
    // platform.
    fs::create_directories(dir / "d.videvodo.json");
    EXPECT_EQ(failureOf([&] { saveProject(LevelProject{}, dir / "d.videvodo.json"); }),
              "Could not save project " + (dir / "d.videvodo.json").string());

#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file size limit or directory permission bits";
#else
    // A write failing midway, which a file size limit brings about even for root.
    test::writeFile(dir / "y.videvodo.json", "previous");
    // Even a default project takes more than 64 bytes, so the write breaks off partway. The old
    // content survives only if the new text is completed elsewhere before it takes the target's
    // place.
    EXPECT_EQ(test::errorUnderFileSizeLimit(64, [&] { saveProject(LevelProject{}, dir / "y.videvodo.json"); }),
              "Could not save project " + (dir / "y.videvodo.json").string());
    EXPECT_EQ(test::readFile(dir / "y.videvodo.json"), "previous");

    // The skip returns from the test here, after the checks above have already run.
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
    test::writeFile(dir / "x.videvodo.json", "previous");
    // Without write permission on the directory no entry can be created or renamed, although the
    // file itself stays writable. Overwriting it in place would succeed here, so the expected
    // failure also shows that saving does not do that.
    fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string failure = failureOf([&] { saveProject(LevelProject{}, dir / "x.videvodo.json"); });
    // Restored before the checks, so that the directory can be emptied and removed afterwards
    // whatever their result.
    fs::permissions(dir.path, fs::perms::owner_all);
    EXPECT_EQ(failure, "Could not save project " + (dir / "x.videvodo.json").string());
    EXPECT_EQ(test::readFile(dir / "x.videvodo.json"), "previous");
#endif
}

}  // namespace
}  // namespace zam
