/*
 * Walks the table of level settings and checks that each entry agrees with the places that hold
 * the same setting: the model's defaults, the binary config block, the project's JSON and the
 * validation. Most tests write one value through the entry's field into a fresh config, send that
 * config through one of these forms and look for the value where the table says it belongs. A new
 * entry is therefore covered by the loops at once, but it also needs a line in the list of
 * defaults.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "compiled-level-file.hpp"
#include "compiled-level-writer.hpp"
#include "level-settings.hpp"
#include "project-file.hpp"
#include "test-support.hpp"
#include "validation.hpp"

namespace zam {
namespace {

// A negative element marks a setting with a single value; otherwise the index is added, as in
// waterRgb[2].
std::string nameOf(const LevelSetting& setting) {
    std::string name(setting.key);
    if (setting.element >= 0) name.append("[").append(std::to_string(setting.element)).append("]");
    return name;
}

// A value of the setting other than its default, as wide as its coding allows, so a wrong offset,
// width or field shows.
std::uint32_t otherValue(const LevelSetting& setting) {
    const std::uint32_t usual = setting.field.read(LevelConfig{});
    switch (setting.coding) {
        case SettingCoding::Flag: return usual == 0 ? 1 : 0;
        case SettingCoding::Byte: return usual == 0xA7 ? 0x5C : 0xA7;
        // Four different bytes, so that a swapped byte order or a word cut short shows as well as
        // a wrong offset.
        case SettingCoding::Word: return 0xC3B2A190u;
    }
    return 0;
}

TEST(LevelSettings, ReadTheModelsDefaults) {
    struct Case {
        std::string name;
        std::uint32_t value;
    };
    const std::vector<Case> defaults{
        {"parallax", 0},
        {"civilians", 10},
        {"bombing", 10},
        {"waterRgb[0]", 80},
        {"waterRgb[1]", 90},
        {"waterRgb[2]", 170},
        {"disableRunningWater", 0},
        {"gravityTenths", 10},
        {"resistanceTenths", 10},
        {"collisionDamageTenths", 10},
        {"bouncingTenths", 10},
        {"ambient", 0},
        {"parallaxAftertouch", 0},
        {"shape", 1},
        {"repairDensity", 20},
        {"stuffDensity", 20},
        {"signDensity", 20},
        {"randomSeed", 12345},
    };
    // Ends the test when the counts differ, since the loop below uses one index for both lists.
    ASSERT_EQ(levelSettings.size(), defaults.size());
    for (std::size_t i = 0; i < defaults.size(); ++i) {
        EXPECT_EQ(nameOf(levelSettings[i]), defaults[i].name);
        EXPECT_EQ(levelSettings[i].field.read(LevelConfig{}), defaults[i].value) << defaults[i].name;
    }
}

TEST(LevelSettings, EachSettingTakesItsOwnBytesOfTheConfigBlockAndComesBack) {
    const Bytes usual = encodeConfig(LevelConfig{});
    for (const LevelSetting& setting : levelSettings) {
        SCOPED_TRACE(nameOf(setting));
        LevelConfig config;
        const std::uint32_t value = otherValue(setting);
        setting.field.write(config, value);
        EXPECT_EQ(setting.field.read(config), value);

        const Bytes block = encodeConfig(config);
        for (std::size_t offset = 0; offset < block.size(); ++offset) {
            // Before the setting's offset this unsigned difference wraps to a huge number, so the
            // comparison with blockOffset must stand beside the width test. Inside the setting it
            // counts bytes from the lowest: byte 1 of 0xC3B2A190 is 0xA1.
            const std::size_t byte = offset - setting.blockOffset;
            if (offset >= setting.blockOffset && byte < codingWidth(setting.coding)) {
                EXPECT_EQ(static_cast<std::uint8_t>(block[offset]), (value >> (8 * byte)) & 0xFF) << offset;
            } else {
                // Bytes outside the setting must match the default block, which catches a write
                // that spills into a neighbour.
                EXPECT_EQ(block[offset], usual[offset]) << offset;
            }
        }
        EXPECT_EQ(decodeConfig(block, 0), config);
    }
}

TEST(LevelSettings, EachSettingIsStoredUnderItsKeyInTheProjectFile) {
    for (const LevelSetting& setting : levelSettings) {
        SCOPED_TRACE(nameOf(setting));
        LevelProject project;
        const std::uint32_t value = otherValue(setting);
        setting.field.write(project.config, value);
        const std::string text = projectJson(project, "/levels/a.videvodo.json");

        const nlohmann::json root = nlohmann::json::parse(text);
        const nlohmann::json& group = root.at(setting.field.group == SettingGroup::Rules ? "rules" : "gg");
        const nlohmann::json& member = group.at(std::string(setting.key));
        const nlohmann::json& stored = setting.element < 0 ? member : member.at(setting.element);
        // JSON keeps booleans and numbers apart, so a flag stored as 1 would not equal true and
        // would fail here.
        if (setting.coding == SettingCoding::Flag)
            EXPECT_EQ(stored, nlohmann::json(value != 0));
        else
            EXPECT_EQ(stored, nlohmann::json(value));

        EXPECT_EQ(parseProject(text, "/levels/a.videvodo.json").config, project.config);
    }
}

TEST(LevelSettings, ValidationReportsEachNarrowRangeJustAboveItsMaximum) {
    for (const LevelSetting& setting : levelSettings) {
        // Settings without a range message have no narrow range to step over and are left out.
        if (setting.rangeFinding.empty()) continue;
        SCOPED_TRACE(nameOf(setting));
        LevelConfig config;
        setting.field.write(config, setting.maximum);
        EXPECT_TRUE(validateConfig(config).empty());
        // The maximum itself passes, and one more gives exactly one finding, so a limit that is
        // off by one fails on one side or the other.
        setting.field.write(config, setting.maximum + 1);
        EXPECT_EQ(validateConfig(config), (Diagnostics{{Severity::Error, std::string(setting.rangeFinding)}}));
    }
}

}  // namespace
}  // namespace zam
