/*
 * Checks the findings that validateConfig, validateLevel and validateAssets return for broken
 * limits. Most tests are tables: a case takes a fresh, valid object, changes it through a function
 * and compares the complete list of findings, so a missing, extra or reordered finding fails.
 * Level validation reports config findings first, then those on the level and its placements, then
 * teleport targets and last the warning about starting places. Asset validation looks at files on
 * disk before it turns to the config.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "test-support.hpp"
#include "validation.hpp"

namespace zam {
namespace {

using test::placed;

using Messages = std::vector<std::string>;

// Drops the severities so that tables can list plain texts. Tests that care about error against
// warning compare whole Diagnostics instead.
Messages messagesOf(const Diagnostics& findings) {
    Messages messages;
    for (const auto& finding : findings) messages.push_back(finding.message);
    return messages;
}

// A 20 x 10 GG level with one starting place: free of findings, so each case shows only its own.
CompiledLevel cleanLevel() {
    CompiledLevel level = test::ggLevel(20, 10);
    level.placements.push_back(placed(PlacementKind::StartingPlace, 0, 0));
    return level;
}

std::string repeat(std::string_view text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) result += text;
    return result;
}

// Two UTF-8 bytes for one character that Latin-1 has; it tells a limit counted in characters from
// one counted in bytes.
const std::string eAcute = "\xC3\xA9";
// Three UTF-8 bytes for a character outside Latin-1, which legacy level strings cannot hold.
const std::string euro = "\xE2\x82\xAC";

struct ConfigCase {
    const char* name;
    std::function<void(LevelConfig&)> change;
    // The complete list in order; an empty one means the config must pass.
    Messages expected;
};

TEST(ValidateConfig, ReportsTextRangeAndSignFindings) {
    const std::vector<ConfigCase> cases = {
        {"defaults", [](LevelConfig&) {}, {}},
        {"maker of 127 characters", [](LevelConfig& c) { c.maker = std::string(127, 'm'); }, {}},
        {"maker of 128 characters",
         [](LevelConfig& c) { c.maker = std::string(128, 'm'); },
         {"Maker exceeds its 127 character limit"}},
        {"maker of 127 characters with an e acute",
         [](LevelConfig& c) { c.maker = std::string(126, 'm') + eAcute; },
         {}},
        {"127 e acutes are 254 UTF-8 bytes but fit", [](LevelConfig& c) { c.maker = repeat(eAcute, 127); }, {}},
        {"maker with the euro sign",
         [](LevelConfig& c) { c.maker = "5 " + euro; },
         {"Maker: Legacy level strings only support Latin-1"}},
        {"email with the euro sign",
         [](LevelConfig& c) { c.email = euro; },
         {"Email: Legacy level strings only support Latin-1"}},
        {"theme checked also in normal levels",
         [](LevelConfig& c) { c.gg.theme = std::string(200, 't'); },
         {"GG theme exceeds its 127 character limit"}},
        {"civilians and bombing both above 100, reported once",
         [](LevelConfig& c) { c.rules.civilians = c.rules.bombing = 101; },
         {"Civilians and bombing must be between 0 and 100"}},
        {"bombing alone above 100",
         [](LevelConfig& c) { c.rules.bombing = 255; },
         {"Civilians and bombing must be between 0 and 100"}},
        {"percentages and densities of exactly 100",
         [](LevelConfig& c) {
             c.rules.civilians = c.rules.bombing = 100;
             // 100 is still allowed for the five values set here; neighbouring cases use 101 to
             // show where the limit lies.
             c.gg.repairDensity = c.gg.stuffDensity = c.gg.signDensity = 100;
         },
         {}},
        {"stuff density 150 in a normal level",
         [](LevelConfig& c) { c.gg.stuffDensity = 150; },
         {"GG densities must be between 0 and 100"}},
        {"all densities above 100, reported once",
         [](LevelConfig& c) { c.gg.repairDensity = c.gg.stuffDensity = c.gg.signDensity = 101; },
         {"GG densities must be between 0 and 100"}},
        {"sign line of 15 characters",
         [](LevelConfig& c) {
             c.gg.signTexts = {{std::string(15, 's'), ""}};
         },
         {}},
        {"sign line of 16 characters",
         [](LevelConfig& c) {
             c.gg.signTexts = {{std::string(16, 's'), ""}};
         },
         {"Sign 1 first line exceeds its 15 character limit"}},
        {"third sign's second line",
         [](LevelConfig& c) {
             // Signs are numbered from 1 in messages, so index 2 is reported as sign 3. The two
             // empty records before it give no finding.
             c.gg.signTexts = {{}, {}, {"ok", std::string(16, 's')}};
         },
         {"Sign 3 second line exceeds its 15 character limit"}},
        {"sign line that is not Latin-1",
         [](LevelConfig& c) {
             c.gg.signTexts = {{"a", euro}};
         },
         {"Sign 1 second line: Legacy level strings only support Latin-1"}},
        {"17 sign records, the lines of all 17 checked",
         [](LevelConfig& c) {
             // Going over the record limit does not end the check: the line of the seventeenth
             // record, past the limit, is still measured and reported after the count.
             c.gg.signTexts.assign(17, SignText{"first", "second"});
             c.gg.signTexts[16].first = std::string(16, 'x');
         },
         {"A level can contain at most 16 sign-text records", "Sign 17 first line exceeds its 15 character limit"}},
        {"16 sign records",
         [](LevelConfig& c) {
             c.gg.signTexts.assign(16, SignText{"a", "b"});
         },
         {}},
        {"every check in order",
         [](LevelConfig& c) {
             // A text that is not Latin-1 gives that one finding and none about its length, so
             // maker, email and theme contribute one message apiece.
             c.maker = euro;
             c.email = std::string(128, 'e');
             c.gg.theme = euro;
             c.rules.civilians = 101;
             c.gg.signDensity = 101;
             c.gg.signTexts.assign(17, SignText{std::string(16, 'a'), std::string(16, 'b')});
         },
         [] {
             // Built by a function called on the spot, because the list has 40 messages: six on
             // the config as a whole, then two for each of the 17 signs, first line before second.
             Messages m = {"Maker: Legacy level strings only support Latin-1",
                           "Email exceeds its 127 character limit",
                           "GG theme: Legacy level strings only support Latin-1",
                           "Civilians and bombing must be between 0 and 100",
                           "GG densities must be between 0 and 100",
                           "A level can contain at most 16 sign-text records"};
             for (int n = 1; n <= 17; ++n) {
                 m.push_back("Sign " + std::to_string(n) + " first line exceeds its 15 character limit");
                 m.push_back("Sign " + std::to_string(n) + " second line exceeds its 15 character limit");
             }
             return m;
         }()},
    };
    for (const auto& testCase : cases) {
        LevelConfig config;
        testCase.change(config);
        const Diagnostics findings = validateConfig(config);
        EXPECT_EQ(messagesOf(findings), testCase.expected) << testCase.name;
        // Config findings are errors without exception here; the warnings come from the level and
        // asset checks.
        for (const auto& finding : findings) EXPECT_EQ(finding.severity, Severity::Error) << testCase.name;
    }
}

struct LevelCase {
    const char* name;
    std::function<void(CompiledLevel&)> change;
    Messages expected;
};

TEST(ValidateLevel, ReportsEveryBrokenLimitInCheckOrder) {
    const std::vector<LevelCase> cases = {
        {"clean", [](CompiledLevel&) {}, {}},
        {"zero width",
         [](CompiledLevel& l) { l.width = 0; },
         {"Level dimensions must be non-zero", "Attribute count does not match level dimensions",
          "Placement lies outside the attribute map"}},
        {"one attribute short",
         [](CompiledLevel& l) { l.attributes.pop_back(); },
         {"Attribute count does not match level dimensions"}},
        {"1025 placements",
         [](CompiledLevel& l) {
             // 20 x 10 has just 200 cells, too few for 1025 placements without overlaps. On 64 x
             // 64 placement i goes to column i % 64 and row i / 64. The loop starts at 1 because
             // (0, 0) is taken, and adds 1024 to the one already there.
             l.width = l.height = 64;
             // The attributes must grow with the dimensions, or the count mismatch would be
             // reported as well.
             l.attributes.assign(64 * 64, '\1');
             for (int i = 1; i < 1025; ++i)
                 l.placements.push_back(placed(PlacementKind::StartingPlace, i % 64, i / 64));
         },
         {"Level contains more than 1024 placements"}},
        {"1024 placements",
         [](CompiledLevel& l) {
             l.width = l.height = 64;
             l.attributes.assign(64 * 64, '\1');
             // One round fewer than in the case before: 1023 and the starting place make exactly
             // 1024.
             for (int i = 1; i < 1024; ++i)
                 l.placements.push_back(placed(PlacementKind::StartingPlace, i % 64, i / 64));
         },
         {}},
        {"normal level without visual",
         [](CompiledLevel& l) { l.config.mode = LevelMode::Normal; },
         {"Normal level is missing its visual JPEG payload"}},
        {"normal level with parallax rule and payload",
         [](CompiledLevel& l) {
             l.config.mode = LevelMode::Normal;
             // One byte is enough for a payload: this check asks whether it is present, not
             // whether it is a readable JPEG.
             l.visualJpeg = "v";
             l.config.rules.parallax = true;
             l.parallaxJpeg = "p";
         },
         {}},
        {"parallax payload without the rule",
         [](CompiledLevel& l) { l.parallaxJpeg = "p"; },
         {"Parallax config and payload disagree"}},
        {"GG level with parallax rule and payload",
         [](CompiledLevel& l) {
             // Rule and payload agree, so the lack of support in GG levels is left as the single
             // finding. Without the payload, as in the next case, both are reported.
             l.config.rules.parallax = true;
             l.parallaxJpeg = "p";
         },
         {"Custom parallax in GG levels is intentionally unsupported"}},
        {"GG level with parallax rule and no payload",
         [](CompiledLevel& l) { l.config.rules.parallax = true; },
         {"Parallax config and payload disagree", "Custom parallax in GG levels is intentionally unsupported"}},
        {"placement at x = width, with a bad kind",
         [](CompiledLevel& l) {
             // Outside the map, a placement gets no further check of its values: style 9 and
             // direction 99 go unmentioned.
             l.placements.push_back(placed(PlacementKind::Turret, 20, 0, {9, 99, 9, 99, 0}));
             // Kind 9 on the cell of the starting place: the overlap is reported before the kind,
             // and neither hides the other.
             l.placements.push_back({0, 0, 9, {}});
         },
         {"Placement lies outside the attribute map", "Multiple placements overlap at (0, 0)",
          "Placement has an unknown runtime type"}},
        {"negative and too low coordinates",
         [](CompiledLevel& l) {
             l.placements.push_back(placed(PlacementKind::StartingPlace, -1, 0));
             l.placements.push_back(placed(PlacementKind::StartingPlace, 0, -1));
             l.placements.push_back(placed(PlacementKind::StartingPlace, 0, 10));
             // The last valid cell, column 19 and row 9; it must add no fourth finding.
             l.placements.push_back(placed(PlacementKind::StartingPlace, 19, 9));
         },
         {"Placement lies outside the attribute map", "Placement lies outside the attribute map",
          "Placement lies outside the attribute map"}},
        {"three placements on one cell",
         [](CompiledLevel& l) {
             // The first placement takes the cell and each further one is reported, so three give
             // two findings.
             for (int i = 0; i < 3; ++i) l.placements.push_back(placed(PlacementKind::Turret, 10, 4));
         },
         {"Multiple placements overlap at (10, 4)", "Multiple placements overlap at (10, 4)"}},
        {"turret limits",
         [](CompiledLevel& l) {
             // The highest allowed style, armor, team and direction; the fifth value is not
             // checked for turrets, so 255 passes. The four turrets below break one limit each, by
             // one.
             l.placements.push_back(placed(PlacementKind::Turret, 1, 0, {6, 15, 3, 32, 255}));
             l.placements.push_back(placed(PlacementKind::Turret, 2, 0, {0, 0, 0, 33, 0}));
             l.placements.push_back(placed(PlacementKind::Turret, 3, 0, {7, 0, 0, 0, 0}));
             l.placements.push_back(placed(PlacementKind::Turret, 4, 0, {0, 16, 0, 0, 0}));
             l.placements.push_back(placed(PlacementKind::Turret, 5, 0, {0, 0, 4, 0, 0}));
         },
         Messages(4, "Turret placement has an out-of-range style, armor, team, or direction")},
        {"gate limits",
         [](CompiledLevel& l) {
             // All five values at their upper limit. The gates below exceed one limit each, and
             // together they stay under the limit on wall segments, which would add another
             // message.
             l.placements.push_back(placed(PlacementKind::Gate, 1, 0, {4, 1, 3, 3, 1}));
             l.placements.push_back(placed(PlacementKind::Gate, 2, 0, {5, 0, 0, 0, 0}));
             l.placements.push_back(placed(PlacementKind::Gate, 3, 0, {0, 2, 0, 0, 0}));
             l.placements.push_back(placed(PlacementKind::Gate, 4, 0, {0, 0, 4, 0, 0}));
             l.placements.push_back(placed(PlacementKind::Gate, 5, 0, {0, 0, 0, 4, 0}));
             l.placements.push_back(placed(PlacementKind::Gate, 6, 0, {0, 0, 0, 0, 2}));
         },
         Messages(5, "Gate placement has an out-of-range style, pair, team, facing, or mirror value")},
        {"object limits",
         [](CompiledLevel& l) {
             // The first value is the type and decides which others count. Type 0 limits the next
             // three to 7, 3 and 3 and leaves the last one free.
             l.placements.push_back(placed(PlacementKind::Object, 1, 0, {0, 7, 3, 3, 255}));
             l.placements.push_back(placed(PlacementKind::Object, 2, 0, {0, 8, 0, 0, 0}));
             l.placements.push_back(placed(PlacementKind::Object, 3, 0, {0, 0, 4, 0, 0}));
             l.placements.push_back(placed(PlacementKind::Object, 4, 0, {0, 0, 0, 4, 0}));
             // Type 1, like type 4 further down, puts no limit on its other values.
             l.placements.push_back(placed(PlacementKind::Object, 5, 0, {1, 255, 255, 255, 255}));
             // Types 2 and 3 limit just the second value, to 7 and 3; the 255 after it passes.
             l.placements.push_back(placed(PlacementKind::Object, 6, 0, {2, 7, 255, 0, 0}));
             l.placements.push_back(placed(PlacementKind::Object, 7, 0, {2, 8, 0, 0, 0}));
             l.placements.push_back(placed(PlacementKind::Object, 8, 0, {3, 3, 255, 0, 0}));
             l.placements.push_back(placed(PlacementKind::Object, 9, 0, {3, 4, 0, 0, 0}));
             l.placements.push_back(placed(PlacementKind::Object, 10, 0, {4, 255, 255, 255, 255}));
             // Type 5 is unknown and refused even with zeros, which makes it the sixth finding.
             l.placements.push_back(placed(PlacementKind::Object, 11, 0, {5, 0, 0, 0, 0}));
         },
         Messages(6, "Object placement has an out-of-range type-specific value")},
        {"starting place team 4",
         [](CompiledLevel& l) {
             // For starting places the team is the first value, not the third as for turrets and
             // gates.
             l.placements.push_back(placed(PlacementKind::StartingPlace, 1, 0, {4, 0, 0, 0, 0}));
         },
         {"Starting place has an invalid team"}},
        {"unknown kind",
         [](CompiledLevel& l) {
             l.placements.push_back({1, 0, 5, {}});
         },
         {"Placement has an unknown runtime type"}},
        {"nine linked gates",
         [](CompiledLevel& l) {
             // The second value links a gate, and a linked gate counts two segments: 9 * 2 = 18.
             for (int i = 1; i <= 9; ++i) l.placements.push_back(placed(PlacementKind::Gate, i, 0, {0, 1, 0, 0, 0}));
         },
         {"Gates create 18 wall segments, but the runtime limit is 16"}},
        {"eight linked gates",
         [](CompiledLevel& l) {
             for (int i = 1; i <= 8; ++i) l.placements.push_back(placed(PlacementKind::Gate, i, 0, {0, 1, 0, 0, 0}));
         },
         {}},
        {"an invalid linked gate still counts two, an outside one nothing",
         [](CompiledLevel& l) {
             // These eight reach the limit of 16 exactly. The gate at x = 30 is outside and adds
             // nothing, while the invalid one at x = 9 adds two, giving 18; counting both would
             // give 20.
             for (int i = 1; i <= 8; ++i) l.placements.push_back(placed(PlacementKind::Gate, i, 0, {0, 1, 0, 0, 0}));
             l.placements.push_back(placed(PlacementKind::Gate, 30, 0, {0, 1, 0, 0, 0}));
             l.placements.push_back(placed(PlacementKind::Gate, 9, 0, {0, 7, 0, 9, 0}));
         },
         {"Placement lies outside the attribute map",
          "Gate placement has an out-of-range style, pair, team, facing, or mirror value",
          "Gates create 18 wall segments, but the runtime limit is 16"}},
        {"seventeen single gates",
         [](CompiledLevel& l) {
             // A gate that is not linked counts one segment, so here it takes 17 to pass the
             // limit.
             for (int i = 1; i <= 17; ++i) l.placements.push_back(placed(PlacementKind::Gate, i, 0));
         },
         {"Gates create 17 wall segments, but the runtime limit is 16"}},
        {"two teleports numbered 0",
         [](CompiledLevel& l) {
             // Teleports are numbered from 0 in the data and from 1 in messages. Both target
             // number 0, which exists, so the duplicate is the one finding.
             l.placements.push_back(placed(PlacementKind::Teleport, 1, 0, {0, 0, 0, 0, 0}));
             l.placements.push_back(placed(PlacementKind::Teleport, 2, 0, {0, 0, 0, 0, 0}));
         },
         {"Teleport number 1 is used more than once"}},
        {"teleport targeting a missing number",
         [](CompiledLevel& l) {
             // The values are number, team and target: number 2 is shown as 3 and target 8 as 9.
             l.placements.push_back(placed(PlacementKind::Teleport, 1, 0, {2, 0, 8, 0, 0}));
         },
         {"Teleport 3 targets missing teleport 9"}},
        {"teleport targeting itself",
         [](CompiledLevel& l) {
             // 63 is the highest number and 3 the highest team. A teleport may be its own target.
             l.placements.push_back(placed(PlacementKind::Teleport, 1, 0, {63, 3, 63, 0, 0}));
         },
         {}},
        {"a target defined later in the list counts",
         [](CompiledLevel& l) {
             // Targets can be looked up only once the numbers of the whole list are known; a
             // single pass in list order would report the first teleport wrongly.
             l.placements.push_back(placed(PlacementKind::Teleport, 1, 0, {0, 0, 1, 0, 0}));
             l.placements.push_back(placed(PlacementKind::Teleport, 2, 0, {1, 0, 0, 0, 0}));
         },
         {}},
        {"teleport number or team out of range",
         [](CompiledLevel& l) {
             // Number 64 is out of range and is not recorded as existing, so this teleport misses
             // even itself. Both range findings come before both target findings, because targets
             // are checked after the placements.
             l.placements.push_back(placed(PlacementKind::Teleport, 1, 0, {64, 0, 64, 0, 0}));
             l.placements.push_back(placed(PlacementKind::Teleport, 2, 0, {5, 4, 255, 0, 0}));
         },
         {"Teleport has an invalid number or team", "Teleport has an invalid number or team",
          "Teleport 65 targets missing teleport 65", "Teleport 6 targets missing teleport 256"}},
        {"teleport outside the map marks nothing and is still checked",
         [](CompiledLevel& l) {
             // Its number 4 is not recorded, as it lies outside. Hence its own target is missing,
             // and so is that of the valid teleport below.
             l.placements.push_back(placed(PlacementKind::Teleport, 25, 0, {4, 0, 4, 0, 0}));
             l.placements.push_back(placed(PlacementKind::Teleport, 1, 0, {5, 0, 4, 0, 0}));
         },
         {"Placement lies outside the attribute map", "Teleport 5 targets missing teleport 5",
          "Teleport 6 targets missing teleport 5"}},
    };
    for (const auto& testCase : cases) {
        // A new level per case, so that changes do not carry over.
        CompiledLevel level = cleanLevel();
        testCase.change(level);
        EXPECT_EQ(messagesOf(validateLevel(level)), testCase.expected) << testCase.name;
    }
}

TEST(ValidateLevel, DefaultLevelGivesTwoErrorsAndTheStartingPlaceWarning) {
    // With width and height of 0 the expected attribute count is 0 as well, and the empty
    // attributes match it. That is why the mismatch seen in the "zero width" case does not appear
    // here.
    const Diagnostics expected = {{Severity::Error, "Level dimensions must be non-zero"},
                                  {Severity::Error, "Normal level is missing its visual JPEG payload"},
                                  {Severity::Warning, "Level contains no authored starting places"}};
    EXPECT_EQ(validateLevel(CompiledLevel{}), expected);
}

TEST(ValidateLevel, ConfigFindingsComeFirstAndTheWarningLast) {
    // Built from the bare GG level and not from cleanLevel, so that the starting place is missing
    // and the warning appears.
    CompiledLevel level = test::ggLevel(4, 4);
    level.config.maker = std::string(128, 'm');
    // Outside the map and with a missing target: the two findings are separated by that of the
    // turret, since targets are looked at after the last placement.
    level.placements.push_back(placed(PlacementKind::Teleport, 9, 9, {0, 0, 3, 0, 0}));
    level.placements.push_back(placed(PlacementKind::Turret, 1, 1, {0, 0, 0, 40, 0}));
    const Diagnostics expected = {
        {Severity::Error, "Maker exceeds its 127 character limit"},
        {Severity::Error, "Placement lies outside the attribute map"},
        {Severity::Error, "Turret placement has an out-of-range style, armor, team, or direction"},
        {Severity::Error, "Teleport 1 targets missing teleport 4"},
        {Severity::Warning, "Level contains no authored starting places"},
    };
    EXPECT_EQ(validateLevel(level), expected);
}

TEST(ValidateLevel, StartingPlaceOutsideTheMapStillCountsAsAuthored) {
    CompiledLevel level = test::ggLevel(4, 4);
    // x = 4 is one past the last column. The finding stands alone: the warning depends on a
    // starting place being in the list, not on where it lies.
    level.placements.push_back(placed(PlacementKind::StartingPlace, 4, 0));
    EXPECT_EQ(messagesOf(validateLevel(level)), Messages{"Placement lies outside the attribute map"});
}

// A project without findings whose files lie in a temporary directory of its own. The file
// contents are no real images, since the checks ask only for existence. p.jpg is written but not
// set as parallax path, because a path without the rule would give a warning.
struct AssetFixture {
    test::TempDir dir;
    LevelProject project;

    AssetFixture() {
        test::writeFile(dir / "a.tga", "tga");
        test::writeFile(dir / "v.jpg", "jpg");
        test::writeFile(dir / "p.jpg", "jpg");
        project.projectPath = dir / "p.videvodo.json";
        project.attributesPath = dir / "a.tga";
        project.visualPath = dir / "v.jpg";
    }
};

TEST(ValidateAssets, ChecksFilesParallaxAndThenTheConfig) {
    // Separate from the fixture's directory because the expected messages contain full paths and
    // are built before a fixture exists.
    const test::TempDir scratch;
    const auto missing = scratch / "missing.jpg";
    const auto directory = scratch.path;
    struct Case {
        const char* name;
        std::function<void(LevelProject&)> change;
        Diagnostics expected;
    };
    const std::vector<Case> cases = {
        {"complete normal project", [](LevelProject&) {}, {}},
        {"attribute path names a directory",
         [&](LevelProject& p) { p.attributesPath = directory; },
         {{Severity::Error, "Attribute TGA does not exist: " + directory.string()}}},
        {"empty attribute path",
         [](LevelProject& p) { p.attributesPath.clear(); },
         {{Severity::Error, "Attribute TGA does not exist: "}}},
        {"missing visual",
         [&](LevelProject& p) { p.visualPath = missing; },
         {{Severity::Error, "Visual JPEG does not exist: " + missing.string()}}},
        {"empty visual in a normal project",
         [](LevelProject& p) { p.visualPath.clear(); },
         {{Severity::Error, "Visual JPEG does not exist: "}}},
        {"GG project with an empty visual",
         [](LevelProject& p) {
             // GG projects need no visual JPEG, so neither an empty path nor, in the next case, a
             // missing file is reported.
             p.config.mode = LevelMode::Gg;
             p.visualPath.clear();
         },
         {}},
        {"GG project with a missing visual",
         [&](LevelProject& p) {
             p.config.mode = LevelMode::Gg;
             p.visualPath = missing;
         },
         {}},
        {"parallax rule with its file",
         [&](LevelProject& p) {
             p.config.rules.parallax = true;
             // The function receives the project alone, so it finds the fixture's directory
             // through the visual path.
             p.parallaxPath = p.visualPath.parent_path() / "p.jpg";
         },
         {}},
        {"parallax rule without a path",
         [](LevelProject& p) { p.config.rules.parallax = true; },
         {{Severity::Error, "Parallax is enabled but its JPEG does not exist"}}},
        {"parallax rule with a missing file",
         [&](LevelProject& p) {
             p.config.rules.parallax = true;
             p.parallaxPath = missing;
         },
         {{Severity::Error, "Parallax is enabled but its JPEG does not exist"}}},
        {"parallax asset without the rule",
         [&](LevelProject& p) { p.parallaxPath = missing; },
         {{Severity::Warning, "Parallax asset is set but parallax is disabled"}}},
        {"GG project with parallax",
         [&](LevelProject& p) {
             // The parallax file exists, which leaves the lack of support in GG levels as the
             // single finding.
             p.config.mode = LevelMode::Gg;
             p.config.rules.parallax = true;
             p.parallaxPath = p.visualPath.parent_path() / "p.jpg";
         },
         {{Severity::Error, "Custom parallax in GG levels is intentionally unsupported"}}},
        {"everything at once, config last",
         [&](LevelProject& p) {
             // The first file that is missing does not stop the check: the three assets and the
             // config are each reported.
             p.attributesPath = missing;
             p.visualPath = missing;
             p.config.rules.parallax = true;
             p.config.rules.civilians = 200;
         },
         {{Severity::Error, "Attribute TGA does not exist: " + missing.string()},
          {Severity::Error, "Visual JPEG does not exist: " + missing.string()},
          {Severity::Error, "Parallax is enabled but its JPEG does not exist"},
          {Severity::Error, "Civilians and bombing must be between 0 and 100"}}},
    };
    for (const auto& testCase : cases) {
        AssetFixture fixture;
        testCase.change(fixture.project);
        // Compares severities too, since a parallax asset without its rule is a warning and not an
        // error.
        EXPECT_EQ(validateAssets(fixture.project), testCase.expected) << testCase.name;
    }
}

TEST(ValidateAssets, FollowsSymbolicLinks) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need privileges on Windows";
#else
    AssetFixture fixture;
    const auto linked = fixture.dir / "linked.tga";
    std::filesystem::create_symlink(fixture.dir / "a.tga", linked);
    fixture.project.attributesPath = linked;
    EXPECT_EQ(validateAssets(fixture.project), Diagnostics{});
    const auto dangling = fixture.dir / "dangling.tga";
    // A link whose target is missing counts as a missing file, and the message names the link, not
    // the target.
    std::filesystem::create_symlink(fixture.dir / "gone.tga", dangling);
    fixture.project.attributesPath = dangling;
    EXPECT_EQ(messagesOf(validateAssets(fixture.project)),
              Messages{"Attribute TGA does not exist: " + dangling.string()});
#endif
}

TEST(ValidateAssets, AStatusQueryThatFailsOtherwiseThanNotFoundIsRaised) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows stops an over-long name at another step, with its own error";
#else
    AssetFixture fixture;
    // The name is longer than the usual limit of 255, so the query fails for another reason than a
    // missing file. Reporting "does not exist" would hide that, hence the exception.
    fixture.project.visualPath = fixture.dir / (std::string(300, 'v') + ".jpg");
    const std::string error = test::errorOf([&] { validateAssets(fixture.project); });
    EXPECT_TRUE(error.starts_with("filesystem error: status: ")) << error;
#endif
}

}  // namespace
}  // namespace zam
