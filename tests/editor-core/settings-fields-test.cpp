/*
 * Checks the rows a settings list shows for a level config and what a minus or plus step on each
 * row would do. ruleRows and ggRows turn a config into rows of label, kind, maximum and value
 * text. planRuleStep and planGgStep take a row number and a sign and return an effect, along with
 * a changed copy of the config when the effect is ChangeConfig. Rows are addressed by position
 * throughout, so inserting or moving one shifts the numbers in many of the tables below.
 */
#include <gtest/gtest.h>

#include <functional>

#include "interface/settings-fields.hpp"

namespace zam {
namespace {

using Kind = SettingKind;
using Effect = SettingEffect;

struct RowCase {
    std::size_t row;
    std::string label;
    SettingKind kind;
    // Stays 0 for rows without a numeric limit. Of the rows that are not numbers, only the sign
    // records have one.
    std::uint32_t maximum;
    std::string valueText;
};

void expectRows(const std::vector<SettingRow>& rows, const std::vector<RowCase>& cases) {
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A failed ASSERT leaves only this helper and the calling test runs on. The callers
        // therefore check the row count themselves first.
        ASSERT_LT(c.row, rows.size());
        EXPECT_EQ(rows[c.row].label, c.label);
        EXPECT_EQ(rows[c.row].kind, c.kind);
        EXPECT_EQ(rows[c.row].maximum, c.maximum);
        EXPECT_EQ(rows[c.row].valueText, c.valueText);
    }
}

// Every rule field set apart from its default and from the others, so a row reading the wrong field shows.
LevelConfig distinctRules() {
    LevelConfig config;
    config.maker = "Ann";
    // Filled by position, so a field added or moved in the rules struct shifts the values here.
    // The email is left unset, which its row shows as "(none)".
    config.rules = {true, 11, 12, {13, 14, 15}, true, 16, 17, 18, 19, 20, 21};
    return config;
}

TEST(RuleRows, EveryRowHasItsLabelKindLimitAndValue) {
    // The row shows only the file name of the path, far.jpg.
    const std::vector<SettingRow> rows = ruleRows(distinctRules(), "/levels/sky/far.jpg");
    ASSERT_EQ(rows.size(), 16u);
    expectRows(rows, {
                         {0, "Maker", Kind::Text, 0, "Ann"},
                         {1, "Email", Kind::Text, 0, "(none)"},
                         {2, "Parallax image", Kind::ParallaxImage, 0, "far.jpg"},
                         {3, "Parallax enabled", Kind::ParallaxSwitch, 0, "Yes"},
                         {4, "Civilians", Kind::Number, 100, "11"},
                         {5, "Bombing", Kind::Number, 100, "12"},
                         {6, "Water red", Kind::Number, 255, "13"},
                         {7, "Water green", Kind::Number, 255, "14"},
                         {8, "Water blue", Kind::Number, 255, "15"},
                         {9, "Disable running water", Kind::Toggle, 0, "Yes"},
                         {10, "Gravity x0.1", Kind::Number, 255, "16"},
                         {11, "Resistance x0.1", Kind::Number, 255, "17"},
                         {12, "Collision damage x0.1", Kind::Number, 255, "18"},
                         {13, "Bouncing x0.1", Kind::Number, 255, "19"},
                         {14, "Ambient", Kind::Number, 255, "20"},
                         {15, "Parallax aftertouch", Kind::Number, 255, "21"},
                     });
    EXPECT_EQ(rows[0].entry, TextEntryKind::Maker);
    EXPECT_EQ(rows[1].entry, TextEntryKind::Email);
}

TEST(RuleRows, EmptyAndPresentTextsReadAsShown) {
    LevelConfig config;
    config.maker = "";
    config.email = "ann@example.org";
    config.rules.parallax = false;
    // No image path is given, so row 2 reads "(none)" although its row is still there.
    const std::vector<SettingRow> rows = ruleRows(config, {});
    EXPECT_EQ(rows[0].valueText, "");
    EXPECT_EQ(rows[1].valueText, "ann@example.org");
    EXPECT_EQ(rows[2].valueText, "(none)");
    EXPECT_EQ(rows[3].valueText, "No");
    EXPECT_EQ(rows[9].valueText, "No");
}

// Seven fixed rows come first, then two for each sign: 7 + 2 * 2 = 11 rows.
TEST(GgRows, FixedRowsThenTwoRowsPerSignRecord) {
    LevelConfig config;
    config.mode = LevelMode::Gg;
    // The seed is the largest 32-bit value, so the row's text and limit must both hold it without
    // being cut.
    config.gg = {"rock", false, 31, 32, 33, 4294967295u, {{"North", ""}, {"", "Exit"}}};
    const std::vector<SettingRow> rows = ggRows(config);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(ggRowCount(config), 11u);
    expectRows(rows, {
                         {0, "Theme", Kind::ThemeCycle, 0, "rock"},
                         {1, "Generator shape", Kind::Toggle, 0, "No"},
                         {2, "Repair density", Kind::Number, 100, "31"},
                         {3, "Stuff density", Kind::Number, 100, "32"},
                         {4, "Sign density", Kind::Number, 100, "33"},
                         {5, "Random seed", Kind::Number, 4294967295u, "4294967295"},
                         {6, "Sign records", Kind::SignRecords, 16, "2"},
                         {7, "Sign 1 line 1", Kind::SignLine, 0, "North"},
                         {8, "Sign 1 line 2", Kind::SignLine, 0, "(empty)"},
                         {9, "Sign 2 line 1", Kind::SignLine, 0, "(empty)"},
                         {10, "Sign 2 line 2", Kind::SignLine, 0, "Exit"},
                     });
    for (std::size_t row = 7; row < rows.size(); ++row) {
        // First lines fall on odd rows because the signs begin at row 7. Rows 7 and 8 belong to
        // sign 0, rows 9 and 10 to sign 1.
        EXPECT_EQ(rows[row].entry, row % 2 == 1 ? TextEntryKind::SignFirstLine : TextEntryKind::SignSecondLine);
        EXPECT_EQ(rows[row].signIndex, (row - 7) / 2);
    }
    config.gg.signTexts.resize(16);
    // The full 16 signs give 7 + 2 * 16 = 39 rows.
    EXPECT_EQ(ggRows(config).size(), 39u);
}

// The labels depend on the kind alone. Rows opening a text entry read "Edit" on both sides, since
// the sign makes no difference there.
TEST(SettingRows, StepLabelsFollowTheKind) {
    struct Case {
        SettingKind kind;
        std::string_view minus;
        std::string_view plus;
    };
    for (const Case& c :
         {Case{Kind::Text, "Edit", "Edit"}, Case{Kind::SignLine, "Edit", "Edit"},
          Case{Kind::ParallaxImage, "Clear", "Choose"}, Case{Kind::Number, "Value -", "Value +"},
          Case{Kind::Toggle, "Value -", "Value +"}, Case{Kind::ParallaxSwitch, "Value -", "Value +"},
          Case{Kind::ThemeCycle, "Value -", "Value +"}, Case{Kind::SignRecords, "Value -", "Value +"}}) {
        EXPECT_EQ(stepLabels(c.kind).minus, c.minus);
        EXPECT_EQ(stepLabels(c.kind).plus, c.plus);
    }
}

// A numeric row: where it sits, how a test puts a value into its field, and its largest value.
struct NumberRow {
    // Chooses between the two row lists, and with them the planning function and the level mode
    // the test uses.
    bool gg;
    std::size_t row;
    std::function<void(LevelConfig&, std::uint32_t)> set;
    std::uint32_t maximum;
};

// Holds the rows of kind Number from both lists, so rules row 9, a toggle, is skipped. A new
// numeric row needs an entry here to have its limits tested. The casts to std::uint8_t lose
// nothing, as those rows stop at 255 or below.
std::vector<NumberRow> numberRows() {
    return {
        {false, 4, [](LevelConfig& c, std::uint32_t v) { c.rules.civilians = static_cast<std::uint8_t>(v); }, 100},
        {false, 5, [](LevelConfig& c, std::uint32_t v) { c.rules.bombing = static_cast<std::uint8_t>(v); }, 100},
        {false, 6, [](LevelConfig& c, std::uint32_t v) { c.rules.waterRgb[0] = static_cast<std::uint8_t>(v); }, 255},
        {false, 7, [](LevelConfig& c, std::uint32_t v) { c.rules.waterRgb[1] = static_cast<std::uint8_t>(v); }, 255},
        {false, 8, [](LevelConfig& c, std::uint32_t v) { c.rules.waterRgb[2] = static_cast<std::uint8_t>(v); }, 255},
        {false, 10, [](LevelConfig& c, std::uint32_t v) { c.rules.gravityTenths = static_cast<std::uint8_t>(v); }, 255},
        {false, 11, [](LevelConfig& c, std::uint32_t v) { c.rules.resistanceTenths = static_cast<std::uint8_t>(v); },
         255},
        {false, 12,
         [](LevelConfig& c, std::uint32_t v) { c.rules.collisionDamageTenths = static_cast<std::uint8_t>(v); }, 255},
        {false, 13, [](LevelConfig& c, std::uint32_t v) { c.rules.bouncingTenths = static_cast<std::uint8_t>(v); },
         255},
        {false, 14, [](LevelConfig& c, std::uint32_t v) { c.rules.ambient = static_cast<std::uint8_t>(v); }, 255},
        {false, 15, [](LevelConfig& c, std::uint32_t v) { c.rules.parallaxAftertouch = static_cast<std::uint8_t>(v); },
         255},
        {true, 2, [](LevelConfig& c, std::uint32_t v) { c.gg.repairDensity = static_cast<std::uint8_t>(v); }, 100},
        {true, 3, [](LevelConfig& c, std::uint32_t v) { c.gg.stuffDensity = static_cast<std::uint8_t>(v); }, 100},
        {true, 4, [](LevelConfig& c, std::uint32_t v) { c.gg.signDensity = static_cast<std::uint8_t>(v); }, 100},
        {true, 5, [](LevelConfig& c, std::uint32_t v) { c.gg.randomSeed = v; }, 4294967295u},
    };
}

// Gives both planners one form for the tests that run over both lists. It passes no themes, no
// image path and no kept picture, so tests that depend on these call the planners directly.
SettingStep plan(bool gg, std::size_t row, int d, const LevelConfig& config) {
    if (gg) return planGgStep(row, d, config, {});
    return planRuleStep(static_cast<int>(row), d, config, {}, false);
}

// Reads the value back through the row the user sees, so a step that changes a field its row does
// not show is caught.
std::string valueAfter(bool gg, std::size_t row, const LevelConfig& config) {
    return (gg ? ggRows(config) : ruleRows(config, {}))[row].valueText;
}

TEST(SettingSteps, NumbersMoveByOneWithinZeroAndTheirMaximum) {
    for (const NumberRow& number : numberRows()) {
        SCOPED_TRACE((number.gg ? "GG row " : "Rules row ") + std::to_string(number.row));
        struct Case {
            std::uint32_t start;
            int d;
            std::optional<std::uint32_t> after;  // none: the step does nothing
        };
        // Both ends and the values beside them. With a maximum of 100, a plus step takes 99 to 100
        // and does nothing at 100; at 0 a minus step does nothing. Nothing wraps, not even the
        // 32-bit seed.
        for (const Case& c :
             {Case{0, -1, std::nullopt}, Case{0, +1, 1u}, Case{1, -1, 0u}, Case{number.maximum, +1, std::nullopt},
              Case{number.maximum, -1, number.maximum - 1}, Case{number.maximum - 1, +1, number.maximum}}) {
            LevelConfig config;
            config.mode = number.gg ? LevelMode::Gg : LevelMode::Normal;
            number.set(config, c.start);
            const SettingStep step = plan(number.gg, number.row, c.d, config);
            if (!c.after) {
                EXPECT_EQ(step.effect, Effect::None) << c.start << " " << c.d;
                continue;
            }
            ASSERT_EQ(step.effect, Effect::ChangeConfig) << c.start << " " << c.d;
            EXPECT_EQ(valueAfter(number.gg, number.row, step.config), std::to_string(*c.after));
            // Built from the config before the step with just this field set, so comparing whole
            // configs reveals a step that touches another field.
            LevelConfig expected = config;
            number.set(expected, *c.after);
            EXPECT_EQ(step.config, expected) << "only the row's own field changes";
        }
    }
}

TEST(SettingSteps, TogglesFlipWithEitherSign) {
    struct Case {
        bool gg;
        std::size_t row;
    };
    for (const Case& c : {Case{false, 9}, Case{true, 1}}) {
        // A toggle has only two states, so minus and plus must do the same.
        for (const int d : {-1, +1}) {
            LevelConfig config;
            config.mode = c.gg ? LevelMode::Gg : LevelMode::Normal;
            const std::string before = valueAfter(c.gg, c.row, config);
            SettingStep step = plan(c.gg, c.row, d, config);
            ASSERT_EQ(step.effect, Effect::ChangeConfig);
            EXPECT_NE(valueAfter(c.gg, c.row, step.config), before);
            step = plan(c.gg, c.row, d, step.config);
            ASSERT_EQ(step.effect, Effect::ChangeConfig);
            EXPECT_EQ(step.config, config) << "two flips give the first config back";
        }
    }
}

// Switching on needs a kept picture, while switching off works without one. The sign does not
// matter.
TEST(SettingSteps, ParallaxSwitchTurnsOnOnlyWithAKeptPicture) {
    struct Case {
        bool on;
        bool pictureKept;
        SettingEffect effect;
    };
    for (const Case& c : {Case{false, false, Effect::None}, Case{false, true, Effect::ChangeConfig},
                          Case{true, false, Effect::ChangeConfig}, Case{true, true, Effect::ChangeConfig}}) {
        for (const int d : {-1, +1}) {
            LevelConfig config;
            config.rules.parallax = c.on;
            // The planner gets no image path here, so the last argument alone decides whether the
            // picture counts as kept.
            const SettingStep step = planRuleStep(3, d, config, {}, c.pictureKept);
            EXPECT_EQ(step.effect, c.effect) << c.on << c.pictureKept << d;
            if (step.effect == Effect::ChangeConfig) {
                EXPECT_EQ(step.config.rules.parallax, !c.on);
            }
        }
    }
}

// Plus offers a choice whether or not an image is set, minus needs one to clear, and in Gg levels
// neither does anything. The kept picture flag is true in all cases, so it cannot be the cause of
// a None.
TEST(SettingSteps, ParallaxImageChoosesOrClearsInNormalLevelsOnly) {
    struct Case {
        LevelMode mode;
        std::filesystem::path path;
        int d;
        SettingEffect effect;
    };
    for (const Case& c :
         {Case{LevelMode::Normal, "/levels/far.jpg", +1, Effect::ChooseParallax},
          Case{LevelMode::Normal, "", +1, Effect::ChooseParallax},
          Case{LevelMode::Normal, "/levels/far.jpg", -1, Effect::ClearParallax},
          Case{LevelMode::Normal, "", -1, Effect::None}, Case{LevelMode::Gg, "/levels/far.jpg", -1, Effect::None},
          Case{LevelMode::Gg, "/levels/far.jpg", +1, Effect::None}}) {
        LevelConfig config;
        config.mode = c.mode;
        EXPECT_EQ(planRuleStep(2, c.d, config, c.path, true).effect, c.effect) << c.path << " " << c.d;
    }
}

TEST(SettingSteps, TextRowsOpenTheirEntryWithEitherSign) {
    struct Case {
        bool gg;
        std::size_t row;
        TextEntryKind entry;
        std::size_t signIndex;
    };
    LevelConfig config;
    config.mode = LevelMode::Gg;
    // Three signs take rows 7 to 12, so sign 2 starts at row 7 + 2 * 2 = 11.
    config.gg.signTexts.resize(3);
    // The first two cases use the rules list while the mode is Gg: maker and email can be edited
    // there too, unlike the parallax image.
    for (const Case& c :
         {Case{false, 0, TextEntryKind::Maker, 0}, Case{false, 1, TextEntryKind::Email, 0},
          Case{true, 7, TextEntryKind::SignFirstLine, 0}, Case{true, 8, TextEntryKind::SignSecondLine, 0},
          Case{true, 11, TextEntryKind::SignFirstLine, 2}, Case{true, 12, TextEntryKind::SignSecondLine, 2}}) {
        for (const int d : {-1, +1}) {
            const SettingStep step = plan(c.gg, c.row, d, config);
            EXPECT_EQ(step.effect, Effect::BeginTextEntry) << c.row;
            EXPECT_EQ(step.entry, c.entry) << c.row;
            EXPECT_EQ(step.signIndex, c.signIndex) << c.row;
        }
    }
}

TEST(SettingSteps, RowsOutsideTheListsDoNothing) {
    LevelConfig config;
    config.mode = LevelMode::Gg;
    config.gg.signTexts.resize(1);
    EXPECT_EQ(planRuleStep(-1, 1, config, {}, true).effect, Effect::None);
    // There are 16 rule rows, numbered 0 to 15, so this is the first one past the end.
    EXPECT_EQ(planRuleStep(16, 1, config, {}, true).effect, Effect::None);
    // One sign gives 7 + 2 = 9 rows, so 9 is again the first past the end.
    EXPECT_EQ(planGgStep(9, 1, config, {}).effect, Effect::None);
}

TEST(SettingSteps, ThemeCyclesThroughTheListWrappingAround) {
    const std::vector<std::string> abc{"a", "b", "c"};
    struct Case {
        std::vector<std::string> themes;
        std::string current;
        int d;
        std::optional<std::string> after;  // none: nothing happens
    };
    // A theme missing from the list counts as standing at the first entry: from "x", plus gives
    // "b" and minus wraps to "c". Matching respects case, since "B" also moves to "b" and not on
    // to "c". A step ending on the current theme does nothing, as with a list of just "a", but
    // from "x" that same list gives "a".
    for (const Case& c :
         {Case{abc, "x", +1, "b"}, Case{abc, "x", -1, "c"}, Case{abc, "a", -1, "c"}, Case{abc, "c", +1, "a"},
          Case{abc, "b", +1, "c"}, Case{abc, "b", -1, "a"}, Case{abc, "B", +1, "b"}, Case{{}, "a", +1, std::nullopt},
          Case{{"a"}, "a", +1, std::nullopt}, Case{{"a"}, "x", -1, "a"}}) {
        LevelConfig config;
        config.mode = LevelMode::Gg;
        config.gg.theme = c.current;
        const SettingStep step = planGgStep(0, c.d, config, c.themes);
        if (!c.after) {
            EXPECT_EQ(step.effect, Effect::None) << c.current;
            continue;
        }
        ASSERT_EQ(step.effect, Effect::ChangeConfig) << c.current;
        EXPECT_EQ(step.config.gg.theme, *c.after) << c.current << " " << c.d;
    }
}

// Records are added and removed at the end only, so the texts of the signs before it keep their
// places.
TEST(SettingSteps, SignRecordsResizeAtTheEndWithinSixteen) {
    LevelConfig config;
    config.mode = LevelMode::Gg;
    config.gg.signTexts = {{"a", "b"}, {"c", "d"}, {"e", "f"}};

    SettingStep step = planGgStep(6, -1, config, {});
    ASSERT_EQ(step.effect, Effect::ChangeConfig);
    EXPECT_EQ(step.config.gg.signTexts, (std::vector<SignText>{{"a", "b"}, {"c", "d"}}));

    // Plans from config again, which the first step left with its three signs, so this gives four
    // and not three. The added record is blank.
    step = planGgStep(6, +1, config, {});
    ASSERT_EQ(step.effect, Effect::ChangeConfig);
    EXPECT_EQ(step.config.gg.signTexts, (std::vector<SignText>{{"a", "b"}, {"c", "d"}, {"e", "f"}, {"", ""}}));

    // At either limit, no records or 16 of them, the step does nothing instead of wrapping.
    config.gg.signTexts.clear();
    EXPECT_EQ(planGgStep(6, -1, config, {}).effect, Effect::None);
    config.gg.signTexts.resize(16);
    EXPECT_EQ(planGgStep(6, +1, config, {}).effect, Effect::None);
}

}  // namespace
}  // namespace zam
