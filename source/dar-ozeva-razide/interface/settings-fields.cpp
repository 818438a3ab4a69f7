/*
 * Holds the rows of the Rules and GG settings lists as constant tables and derives from them both
 * what a row shows and what a step on it does. The tables are assembled at compile time from a few
 * fixed rows and the entries of levelSettings, so labels, values and steps of a row follow the
 * same descriptor. Row builders read a config into text, while step planners take a row and a
 * direction and return a SettingStep. The config passed in is never changed: a step carries an
 * altered copy or names an effect for the caller to carry out.
 */
#include "interface/settings-fields.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "interface/text-entry-target.hpp"
#include "level-settings.hpp"
#include "path-text.hpp"

namespace zam {

namespace {

// One row's data: its label, how it steps, its limit, the level setting it shows, the text entry it
// opens and what an empty text shows.
struct FieldDescriptor {
    std::string_view label;
    SettingKind kind = SettingKind::Number;
    std::uint32_t maximum = 0;
    const LevelSetting* setting = nullptr;  // Number, Toggle and ParallaxSwitch
    TextEntryKind entry = TextEntryKind::None;
    std::string_view emptyText{};
};

// A level setting as a row: numbers step within their range, yes/no settings flip, and the parallax
// rule turns on only while a picture is kept.
constexpr FieldDescriptor settingField(const LevelSetting& setting) {
    // Tested by key before the coding, because a parallax setting coded as Flag would otherwise
    // become a plain Toggle and miss the check for a kept picture in planRuleStep.
    if (setting.key == "parallax") return {setting.editorLabel, SettingKind::ParallaxSwitch, 0, &setting};
    if (setting.coding == SettingCoding::Flag) return {setting.editorLabel, SettingKind::Toggle, 0, &setting};
    return {setting.editorLabel, SettingKind::Number, setting.maximum, &setting};
}

// The rows of `leading`, then a row for each level setting of `group` in the table's order, then
// the rows of `trailing`.
template <std::size_t count>
constexpr std::array<FieldDescriptor, count> fieldsAround(std::span<const FieldDescriptor> leading, SettingGroup group,
                                                          std::span<const FieldDescriptor> trailing) {
    // Both tables are constexpr, so writing past `count` through at() fails the build. Too few
    // rows would leave default descriptors with a null setting at the end; the static_asserts on
    // the row sums rule that out.
    std::array<FieldDescriptor, count> fields{};
    std::size_t next = 0;
    for (const FieldDescriptor& field : leading) fields.at(next++) = field;
    // The loop must bind a reference: settingField keeps the entry's address, and a copy would
    // leave the descriptor pointing at a dead loop variable.
    for (const LevelSetting& setting : levelSettings)
        if (setting.field.group == group) fields.at(next++) = settingField(setting);
    for (const FieldDescriptor& field : trailing) fields.at(next++) = field;
    return fields;
}

constexpr std::array<FieldDescriptor, 3> ruleTexts{{
    {"Maker", SettingKind::Text, 0, nullptr, TextEntryKind::Maker, ""},
    {"Email", SettingKind::Text, 0, nullptr, TextEntryKind::Email, "(none)"},
    {"Parallax image", SettingKind::ParallaxImage, 0, nullptr, TextEntryKind::None, "(none)"},
}};
// With 3 leading rows and ruleRowCount at 16, the Rules group has to supply 13 settings; adding
// one to the table means raising ruleRowCount as well.
static_assert(ruleTexts.size() + settingCount(SettingGroup::Rules) == ruleRowCount);
constexpr std::array<FieldDescriptor, ruleRowCount> ruleFields =
    fieldsAround<ruleRowCount>(ruleTexts, SettingGroup::Rules, {});

constexpr std::array<FieldDescriptor, 1> ggTheme{{{"Theme", SettingKind::ThemeCycle}}};
constexpr std::array<FieldDescriptor, 1> ggSignRecords{
    {{"Sign records", SettingKind::SignRecords, static_cast<std::uint32_t>(maxSignTexts)}}};
// One theme row, 5 settings of the Gg group and one sign record row make the 7 fixed rows. Sign
// lines stay out, as their number depends on the config.
static_assert(ggTheme.size() + settingCount(SettingGroup::Gg) + ggSignRecords.size() == ggFixedRowCount);
constexpr std::array<FieldDescriptor, ggFixedRowCount> ggFields =
    fieldsAround<ggFixedRowCount>(ggTheme, SettingGroup::Gg, ggSignRecords);

// These two descriptors serve every sign record; the record's number is put before the label and
// its index is passed separately.
constexpr std::array<FieldDescriptor, 2> signLineFields{{
    {" line 1", SettingKind::SignLine, 0, nullptr, TextEntryKind::SignFirstLine, "(empty)"},
    {" line 2", SettingKind::SignLine, 0, nullptr, TextEntryKind::SignSecondLine, "(empty)"},
}};

std::string_view yesNo(bool value) { return value ? "Yes" : "No"; }

std::string valueText(const FieldDescriptor& row, const LevelConfig& config, const std::filesystem::path& parallaxPath,
                      std::size_t signIndex) {
    switch (row.kind) {
        case SettingKind::Text:
        case SettingKind::SignLine: {
            // A null target, as for a sign record that does not exist, shows the same placeholder
            // as an empty text.
            const std::string* text = textEntryTarget(config, row.entry, signIndex);
            if (!text || text->empty()) return std::string(row.emptyText);
            return *text;
        }
        // Number, Toggle and ParallaxSwitch rows must carry a setting, since the pointer is used
        // without a check.
        case SettingKind::Number: return std::to_string(row.setting->field.read(config));
        case SettingKind::Toggle:
        case SettingKind::ParallaxSwitch: return std::string(yesNo(row.setting->field.read(config) != 0));
        case SettingKind::ParallaxImage:
            return parallaxPath.empty() ? std::string(row.emptyText) : pathText(parallaxPath.filename());
        case SettingKind::ThemeCycle: return config.gg.theme;
        case SettingKind::SignRecords: return std::to_string(config.gg.signTexts.size());
    }
    return {};
}

SettingRow rowOf(std::string label, const FieldDescriptor& row, const LevelConfig& config,
                 const std::filesystem::path& parallaxPath, std::size_t signIndex = 0) {
    return {std::move(label), row.kind, row.maximum, valueText(row, config, parallaxPath, signIndex),
            row.entry,        signIndex};
}

// The value after adding d within 0 to maximum; none when it stays as it is. Wide arithmetic, so the
// seed neither wraps below 0 nor above its largest value.
std::optional<std::uint64_t> steppedNumber(std::uint64_t value, int d, std::uint32_t maximum) {
    // At 0 with d = -1 the sum clamps back to 0 and gives none. A value already above the limit is
    // pulled down by either step: with maximum 16, a stored 20 becomes 16, since 19 and 21 both
    // clamp to it.
    const std::int64_t next = std::clamp<std::int64_t>(static_cast<std::int64_t>(value) + d, 0, maximum);
    if (static_cast<std::uint64_t>(next) == value) return std::nullopt;
    return static_cast<std::uint64_t>(next);
}

SettingStep changed(LevelConfig config) { return {SettingEffect::ChangeConfig, std::move(config)}; }

SettingStep textEntryStep(TextEntryKind entry, std::size_t signIndex) {
    SettingStep step;
    step.effect = SettingEffect::BeginTextEntry;
    step.entry = entry;
    step.signIndex = signIndex;
    return step;
}

// Numbers and yes/no settings share their steps across both lists.
SettingStep settingStep(const LevelSetting& setting, int d, const LevelConfig& config) {
    const SettingField& field = setting.field;
    LevelConfig next = config;
    // A flag flips whatever the sign of d, so minus and plus do the same here.
    if (setting.coding == SettingCoding::Flag) {
        field.write(next, field.read(config) == 0 ? 1 : 0);
        return changed(std::move(next));
    }
    const std::optional<std::uint64_t> value = steppedNumber(field.read(config), d, setting.maximum);
    if (!value) return {};
    // The narrowing loses nothing, because the value was clamped to a 32-bit maximum.
    field.write(next, static_cast<std::uint32_t>(*value));
    return changed(std::move(next));
}

SettingStep themeStep(int d, const LevelConfig& config, std::span<const std::string> themes) {
    if (themes.empty()) return {};
    const auto found = std::find(themes.begin(), themes.end(), config.gg.theme);
    const auto count = static_cast<std::int64_t>(themes.size());
    // A theme missing from the list counts as index 0, so plus then leads to index 1 and minus to
    // the last one.
    const std::int64_t current = found == themes.end() ? 0 : found - themes.begin();
    // The remainder of a negative number is not positive in C++, hence the added count. With 3
    // themes, going back from 0 gives -1 % 3 = -1, then 2; going on from 2 gives 0, then 3 % 3 =
    // 0.
    const std::int64_t target = ((current + d) % count + count) % count;
    const std::string& theme = themes[static_cast<std::size_t>(target)];
    // A list of one theme wraps onto itself, which must not count as a change.
    if (theme == config.gg.theme) return {};
    LevelConfig next = config;
    next.gg.theme = theme;
    return changed(std::move(next));
}

SettingStep signRecordStep(int d, const LevelConfig& config) {
    const std::optional<std::uint64_t> count = steppedNumber(config.gg.signTexts.size(), d, maxSignTexts);
    if (!count) return {};
    LevelConfig next = config;
    // Growing appends a fresh record at the end; shrinking drops the last record together with
    // both its lines.
    next.gg.signTexts.resize(static_cast<std::size_t>(*count));
    return changed(std::move(next));
}

}  // namespace

std::size_t ggRowCount(std::size_t signCount) { return ggFixedRowCount + 2 * signCount; }

std::size_t ggRowCount(const LevelConfig& config) { return ggRowCount(config.gg.signTexts.size()); }

std::string_view ruleRowLabel(int row) {
    return row >= 0 && row < ruleRowCount ? ruleFields[static_cast<std::size_t>(row)].label : std::string_view{};
}

std::string ggRowLabel(std::size_t row) {
    if (row < ggFixedRowCount) return std::string(ggFields[row].label);
    const std::size_t signRow = row - ggFixedRowCount;
    return "Sign " + std::to_string(signRow / 2 + 1) + std::string(signLineFields[signRow % 2].label);
}

std::vector<SettingRow> ruleRows(const LevelConfig& config, const std::filesystem::path& parallaxPath) {
    std::vector<SettingRow> rows;
    rows.reserve(ruleFields.size());
    for (const FieldDescriptor& field : ruleFields) {
        rows.push_back(rowOf(std::string(field.label), field, config, parallaxPath));
    }
    return rows;
}

std::vector<SettingRow> ggRows(const LevelConfig& config) {
    std::vector<SettingRow> rows;
    const std::size_t count = ggRowCount(config);
    rows.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (i < ggFixedRowCount) {
            rows.push_back(rowOf(ggRowLabel(i), ggFields[i], config, {}));
        } else {
            const std::size_t signRow = i - ggFixedRowCount;
            // The record index counts from 0 while the label counts from 1.
            rows.push_back(rowOf(ggRowLabel(i), signLineFields[signRow % 2], config, {}, signRow / 2));
        }
    }
    return rows;
}

StepLabels stepLabels(SettingKind kind) {
    switch (kind) {
        case SettingKind::Text:
        // Both directions open the same text entry, so both buttons read alike.
        case SettingKind::SignLine: return {"Edit", "Edit"};
        case SettingKind::ParallaxImage: return {"Clear", "Choose"};
        default: return {"Value -", "Value +"};
    }
}

SettingStep planRuleStep(int row, int d, const LevelConfig& config, const std::filesystem::path& parallaxPath,
                         bool pictureKept) {
    if (row < 0 || row >= ruleRowCount) return {};
    const FieldDescriptor& field = ruleFields[static_cast<std::size_t>(row)];
    switch (field.kind) {
        case SettingKind::Text: return textEntryStep(field.entry, 0);
        case SettingKind::ParallaxImage:
            if (config.mode == LevelMode::Gg) return {};
            if (d > 0) return {SettingEffect::ChooseParallax, config};
            if (parallaxPath.empty()) return {};
            return {SettingEffect::ClearParallax, config};
        case SettingKind::ParallaxSwitch:
            // Only switching on needs a picture; a rule that is already on can still be switched
            // off without one.
            if (!config.rules.parallax && !pictureKept) return {};
            return settingStep(*field.setting, d, config);
        // Text and picture rows are handled above, so the rows that get here came from
        // settingField and have a setting.
        default: return settingStep(*field.setting, d, config);
    }
}

SettingStep planGgStep(std::size_t row, int d, const LevelConfig& config, std::span<const std::string> themes) {
    // The bound follows the config given, so a row left selected after its sign record was removed
    // yields the None step.
    if (row >= ggRowCount(config)) return {};
    if (row >= ggFixedRowCount) {
        const std::size_t signRow = row - ggFixedRowCount;
        return textEntryStep(signLineFields[signRow % 2].entry, signRow / 2);
    }
    const FieldDescriptor& field = ggFields[row];
    switch (field.kind) {
        case SettingKind::ThemeCycle: return themeStep(d, config, themes);
        case SettingKind::SignRecords: return signRecordStep(d, config);
        default: return settingStep(*field.setting, d, config);
    }
}

}  // namespace zam
