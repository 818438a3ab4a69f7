#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/editor-session.hpp"
#include "level-model.hpp"

namespace zam {

// How the minus and plus steps change a row of the Rules or GG list.
enum class SettingKind : std::uint8_t {
    Text,            // opens the text entry (maker, email)
    Number,          // adds the step within 0 to the row's maximum
    Toggle,          // flips a yes/no field
    ParallaxImage,   // plus chooses a picture, minus clears it; normal levels only
    ParallaxSwitch,  // flips the parallax rule; on only while a picture is kept
    ThemeCycle,      // moves through the theme list, wrapping around
    SignRecords,     // resizes the sign records within 0 to 16
    SignLine,        // opens the text entry for one line of one sign record
};

// One row of the Rules or GG list as the sidebar shows it.
struct SettingRow {
    std::string label;
    SettingKind kind = SettingKind::Number;
    std::uint32_t maximum = 0;                  // Number and SignRecords; 0 otherwise
    std::string valueText;                      // whole; the sidebar cuts it to its width
    TextEntryKind entry = TextEntryKind::None;  // Text and SignLine: the entry a step opens
    std::size_t signIndex = 0;                  // SignLine: its record
};

inline constexpr std::size_t settingValueWidth = 34;  // bytes of a value the sidebar shows
inline constexpr int ruleRowCount = 16;
inline constexpr std::size_t ggFixedRowCount = 7;

// Label of a Rules row ("Maker" ... "Parallax aftertouch"); empty outside 0 to 15.
std::string_view ruleRowLabel(int row);

// Label of a GG row: the seven fixed rows, then "Sign <i+1> line 1" / "Sign <i+1> line 2".
std::string ggRowLabel(std::size_t row);

// The 16 rows of the Rules list. The parallax path is the project's; only its last component shows.
std::vector<SettingRow> ruleRows(const LevelConfig& config, const std::filesystem::path& parallaxPath);

// The GG list: seven fixed rows, then two per sign record.
std::vector<SettingRow> ggRows(const LevelConfig& config);

// Rows of the GG list: 7 + 2 x the number of sign records.
std::size_t ggRowCount(std::size_t signCount);
std::size_t ggRowCount(const LevelConfig& config);

// The toolbar's minus and plus labels while a row of this kind is selected.
struct StepLabels {
    std::string_view minus;
    std::string_view plus;
};
StepLabels stepLabels(SettingKind kind);

// What one step of a settings row does.
enum class SettingEffect : std::uint8_t {
    None,            // nothing changes and no undo point is recorded
    ChangeConfig,    // undo point, the new config, modified flag recomputed, title
    BeginTextEntry,  // the text entry opens on the row's text; no undo point
    ChooseParallax,  // the open dialog for a parallax picture
    ClearParallax,   // undo point, parallax path, picture and rule cleared, modified set; title untouched
};

struct SettingStep {
    SettingEffect effect = SettingEffect::None;
    LevelConfig config;                         // ChangeConfig: the config after the step
    TextEntryKind entry = TextEntryKind::None;  // BeginTextEntry
    std::size_t signIndex = 0;                  // BeginTextEntry of a sign line
};

// The step by d (-1 or +1) of Rules row `row`. `pictureKept` tells whether a parallax picture is held
// (so the rule can be switched on).
SettingStep planRuleStep(int row, int d, const LevelConfig& config, const std::filesystem::path& parallaxPath,
                         bool pictureKept);

// The step by d of GG row `row`; the theme row cycles through `themes` in their order.
SettingStep planGgStep(std::size_t row, int d, const LevelConfig& config, std::span<const std::string> themes);

}  // namespace zam
