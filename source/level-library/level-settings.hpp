#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "level-model.hpp"

namespace zam {

// The record of LevelConfig a setting belongs to, and so the project file's object that holds it
// ("rules" or "gg") and the editor's list that shows it (Rules or GG).
enum class SettingGroup : std::uint8_t { Rules, Gg };

// How a setting's value is stored, in the compiled file's config block and in the project file.
enum class SettingCoding : std::uint8_t {
    Flag,  // one byte, 1 or 0, read as yes when not 0; a JSON boolean
    Byte,  // one byte; a JSON number of 0 to 255
    Word,  // four bytes, least significant first; a JSON number of 0 to 4294967295
};

// One numeric or yes/no field of a config, read and written as a number (yes is 1).
struct SettingField {
    SettingGroup group = SettingGroup::Rules;
    std::uint32_t (*read)(const LevelConfig&) = nullptr;
    void (*write)(LevelConfig&, std::uint32_t) = nullptr;
};

namespace settingFields {

template <typename Member>
struct MemberOf;

template <typename Value, typename Group>
struct MemberOf<Value Group::*> {
    using GroupType = Group;
    using ValueType = Value;
};

template <typename Group, typename Config>
constexpr auto& groupIn(Config& config) {
    if constexpr (std::is_same_v<Group, LevelRules>)
        return config.rules;
    else
        return config.gg;
}

}  // namespace settingFields

// The field `member` of LevelRules or GgSettings.
template <auto member>
constexpr SettingField fieldOf() {
    using Group = typename settingFields::MemberOf<decltype(member)>::GroupType;
    using Value = typename settingFields::MemberOf<decltype(member)>::ValueType;
    static_assert(std::is_same_v<Group, LevelRules> || std::is_same_v<Group, GgSettings>);
    return {std::is_same_v<Group, LevelRules> ? SettingGroup::Rules : SettingGroup::Gg,
            [](const LevelConfig& config) -> std::uint32_t { return settingFields::groupIn<Group>(config).*member; },
            [](LevelConfig& config, std::uint32_t value) {
                settingFields::groupIn<Group>(config).*member = static_cast<Value>(value);
            }};
}

// Red (0), green (1) or blue (2) of the water's colour.
template <std::size_t component>
constexpr SettingField waterComponent() {
    return {SettingGroup::Rules,
            [](const LevelConfig& config) -> std::uint32_t { return config.rules.waterRgb[component]; },
            [](LevelConfig& config, std::uint32_t value) {
                config.rules.waterRgb[component] = static_cast<std::uint8_t>(value);
            }};
}

// The largest value a coding holds.
constexpr std::uint32_t codingMaximum(SettingCoding coding) {
    switch (coding) {
        case SettingCoding::Flag: return 1;
        case SettingCoding::Byte: return 0xFF;
        case SettingCoding::Word: return 0xFFFFFFFFu;
    }
    return 0;
}

// Bytes a coding takes in the config block.
constexpr std::size_t codingWidth(SettingCoding coding) { return coding == SettingCoding::Word ? 4 : 1; }

// One numeric or yes/no setting of a level. Its default is the model's: what `field` reads from a
// default LevelConfig.
struct LevelSetting {
    std::string_view key;  // the model's field and the project file's key
    SettingField field;
    SettingCoding coding = SettingCoding::Byte;
    std::size_t blockOffset = 0;      // in the compiled file's config block
    std::uint32_t maximum = 0;        // the game takes 0 to this; the editor steps by one within it, or flips a Flag
    std::string_view editorLabel;     // the row of the editor's Rules or GG list
    std::string_view rangeFinding{};  // what validation reports above the maximum; empty where the coding holds no more
    int element = -1;  // the setting's element of the array under `key` ("waterRgb"); -1 for a key of its own
};

// Every numeric and yes/no setting in the order of the config block, which is also the order the
// project file is read in and the order of the editor's rows. The texts, the mode and the sign
// records have code of their own.
inline constexpr std::array<LevelSetting, 18> levelSettings{{
    {"parallax", fieldOf<&LevelRules::parallax>(), SettingCoding::Flag, 256, 1, "Parallax enabled"},
    {"civilians", fieldOf<&LevelRules::civilians>(), SettingCoding::Byte, 257, 100, "Civilians",
     "Civilians and bombing must be between 0 and 100"},
    {"bombing", fieldOf<&LevelRules::bombing>(), SettingCoding::Byte, 258, 100, "Bombing",
     "Civilians and bombing must be between 0 and 100"},
    {"waterRgb", waterComponent<0>(), SettingCoding::Byte, 259, 255, "Water red", "", 0},
    {"waterRgb", waterComponent<1>(), SettingCoding::Byte, 260, 255, "Water green", "", 1},
    {"waterRgb", waterComponent<2>(), SettingCoding::Byte, 261, 255, "Water blue", "", 2},
    {"disableRunningWater", fieldOf<&LevelRules::disableRunningWater>(), SettingCoding::Flag, 262, 1,
     "Disable running water"},
    {"gravityTenths", fieldOf<&LevelRules::gravityTenths>(), SettingCoding::Byte, 263, 255, "Gravity x0.1"},
    {"resistanceTenths", fieldOf<&LevelRules::resistanceTenths>(), SettingCoding::Byte, 264, 255, "Resistance x0.1"},
    {"collisionDamageTenths", fieldOf<&LevelRules::collisionDamageTenths>(), SettingCoding::Byte, 265, 255,
     "Collision damage x0.1"},
    {"bouncingTenths", fieldOf<&LevelRules::bouncingTenths>(), SettingCoding::Byte, 266, 255, "Bouncing x0.1"},
    {"ambient", fieldOf<&LevelRules::ambient>(), SettingCoding::Byte, 267, 255, "Ambient"},
    {"parallaxAftertouch", fieldOf<&LevelRules::parallaxAftertouch>(), SettingCoding::Byte, 268, 255,
     "Parallax aftertouch"},
    {"shape", fieldOf<&GgSettings::shape>(), SettingCoding::Flag, 398, 1, "Generator shape"},
    {"repairDensity", fieldOf<&GgSettings::repairDensity>(), SettingCoding::Byte, 399, 100, "Repair density",
     "GG densities must be between 0 and 100"},
    {"stuffDensity", fieldOf<&GgSettings::stuffDensity>(), SettingCoding::Byte, 400, 100, "Stuff density",
     "GG densities must be between 0 and 100"},
    {"signDensity", fieldOf<&GgSettings::signDensity>(), SettingCoding::Byte, 401, 100, "Sign density",
     "GG densities must be between 0 and 100"},
    {"randomSeed", fieldOf<&GgSettings::randomSeed>(), SettingCoding::Word, 404, 0xFFFFFFFFu, "Random seed"},
}};

// A setting whose coding holds more than the game takes is reported by validation, and only such a one.
constexpr bool everyNarrowRangeReported() {
    for (const LevelSetting& setting : levelSettings)
        if ((setting.maximum < codingMaximum(setting.coding)) == setting.rangeFinding.empty()) return false;
    return true;
}
static_assert(everyNarrowRangeReported());

// Settings of one group; the editor's lists are built around them.
constexpr std::size_t settingCount(SettingGroup group) {
    std::size_t count = 0;
    for (const LevelSetting& setting : levelSettings)
        if (setting.field.group == group) ++count;
    return count;
}

}  // namespace zam
