#include "interface/settings-fields.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <type_traits>

#include "interface/text-entry-target.hpp"
#include "path-text.hpp"

namespace zam {

namespace {

// A numeric or yes/no field of the config, read and written as a wide number so one step rule serves
// the 8-bit rules and the 32-bit seed alike.
struct FieldAccess {
    std::uint64_t (*read)(const LevelConfig&) = nullptr;
    void (*write)(LevelConfig&, std::uint64_t) = nullptr;
};

template <auto select>
constexpr FieldAccess access() {
    return {[](const LevelConfig& config) -> std::uint64_t { return select(config); },
            [](LevelConfig& config, std::uint64_t value) {
                auto& field = select(config);
                field = static_cast<std::remove_cvref_t<decltype(field)>>(value);
            }};
}

// One row's data: its label, how it steps, its limit, where its value lives, and what an empty text
// shows.
struct FieldDescriptor {
    std::string_view label;
    SettingKind kind;
    std::uint32_t maximum = 0;
    FieldAccess field{};
    TextEntryKind entry = TextEntryKind::None;
    std::string_view emptyText{};
};

constexpr std::uint32_t percentMaximum = 100;
constexpr std::uint32_t byteMaximum = 255;
constexpr std::uint32_t seedMaximum = 0xFFFFFFFFu;

constexpr std::array<FieldDescriptor, ruleRowCount> ruleFields{
    {{"Maker", SettingKind::Text, 0, {}, TextEntryKind::Maker, ""},
     {"Email", SettingKind::Text, 0, {}, TextEntryKind::Email, "(none)"},
     {"Parallax image", SettingKind::ParallaxImage, 0, {}, TextEntryKind::None, "(none)"},
     {"Parallax enabled", SettingKind::ParallaxSwitch, 0, access < [](auto& c) -> auto& {return c.rules.parallax;
}  // namespace
> ()
}  // namespace zam
, {"Civilians", SettingKind::Number, percentMaximum, access < [](auto& c) -> auto& {return c.rules.civilians;
}
> ()
}
, {"Bombing", SettingKind::Number, percentMaximum, access < [](auto& c) -> auto& {return c.rules.bombing;
}
> ()
}
, {"Water red", SettingKind::Number, byteMaximum, access < [](auto& c) -> auto& {return c.rules.waterRgb[0];
}
> ()
}
, {"Water green", SettingKind::Number, byteMaximum, access < [](auto& c) -> auto& {return c.rules.waterRgb[1];
}
> ()
}
, {"Water blue", SettingKind::Number, byteMaximum, access < [](auto& c) -> auto& {return c.rules.waterRgb[2];
}
> ()
}
, {"Disable running water", SettingKind::Toggle, 0, access < [](auto& c) -> auto& {return c.rules.disableRunningWater;
}
> ()
}
, {"Gravity x0.1", SettingKind::Number, byteMaximum, access < [](auto& c) -> auto& {return c.rules.gravityTenths;
}
> ()
}
, {"Resistance x0.1", SettingKind::Number, byteMaximum, access < [](auto& c) -> auto& {return c.rules.resistanceTenths;
}
> ()
}
, {"Collision damage x0.1", SettingKind::Number, byteMaximum,
   access < [](auto& c) -> auto& {return c.rules.collisionDamageTenths;
}
> ()
}
, {"Bouncing x0.1", SettingKind::Number, byteMaximum, access < [](auto& c) -> auto& {return c.rules.bouncingTenths;
}
> ()
}
, {"Ambient", SettingKind::Number, byteMaximum, access < [](auto& c) -> auto& {return c.rules.ambient;
}
> ()
}
, {"Parallax aftertouch", SettingKind::Number, byteMaximum,
   access < [](auto& c) -> auto& {return c.rules.parallaxAftertouch;
}
> ()
}
,
}
}
;

constexpr std::array<FieldDescriptor, ggFixedRowCount> ggFields{
    {{"Theme", SettingKind::ThemeCycle},
     {"Generator shape", SettingKind::Toggle, 0, access < [](auto& c) -> auto& {return c.gg.shape;
}
> ()
}
, {"Repair density", SettingKind::Number, percentMaximum, access < [](auto& c) -> auto& {return c.gg.repairDensity;
}
> ()
}
, {"Stuff density", SettingKind::Number, percentMaximum, access < [](auto& c) -> auto& {return c.gg.stuffDensity;
}
> ()
}
, {"Sign density", SettingKind::Number, percentMaximum, access < [](auto& c) -> auto& {return c.gg.signDensity;
}
> ()
}
, {"Random seed", SettingKind::Number, seedMaximum, access < [](auto& c) -> auto& {return c.gg.randomSeed;
}
> ()
}
, {"Sign records", SettingKind::SignRecords, static_cast<std::uint32_t>(maxSignTexts)},
}
}
;

constexpr std::array<FieldDescriptor, 2> signLineFields{{
    {" line 1", SettingKind::SignLine, 0, {}, TextEntryKind::SignFirstLine, "(empty)"},
    {" line 2", SettingKind::SignLine, 0, {}, TextEntryKind::SignSecondLine, "(empty)"},
}};

std::string_view yesNo(bool value) { return value ? "Yes" : "No"; }

std::string valueText(const FieldDescriptor& row, const LevelConfig& config, const std::filesystem::path& parallaxPath,
                      std::size_t signIndex) {
    switch (row.kind) {
        case SettingKind::Text:
        case SettingKind::SignLine: {
            const std::string* text = textEntryTarget(config, row.entry, signIndex);
            if (!text || text->empty()) return std::string(row.emptyText);
            return *text;
        }
        case SettingKind::Number: return std::to_string(row.field.read(config));
        case SettingKind::Toggle:
        case SettingKind::ParallaxSwitch: return std::string(yesNo(row.field.read(config) != 0));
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

// Numbers and toggles share their steps across both lists.
SettingStep fieldStep(const FieldDescriptor& row, int d, const LevelConfig& config) {
    LevelConfig next = config;
    if (row.kind == SettingKind::Toggle) {
        row.field.write(next, row.field.read(config) == 0 ? 1 : 0);
        return changed(std::move(next));
    }
    const std::optional<std::uint64_t> value = steppedNumber(row.field.read(config), d, row.maximum);
    if (!value) return {};
    row.field.write(next, *value);
    return changed(std::move(next));
}

SettingStep themeStep(int d, const LevelConfig& config, std::span<const std::string> themes) {
    if (themes.empty()) return {};
    const auto found = std::find(themes.begin(), themes.end(), config.gg.theme);
    const auto count = static_cast<std::int64_t>(themes.size());
    const std::int64_t current = found == themes.end() ? 0 : found - themes.begin();
    const std::int64_t target = ((current + d) % count + count) % count;
    const std::string& theme = themes[static_cast<std::size_t>(target)];
    if (theme == config.gg.theme) return {};
    LevelConfig next = config;
    next.gg.theme = theme;
    return changed(std::move(next));
}

SettingStep signRecordStep(int d, const LevelConfig& config) {
    const std::optional<std::uint64_t> count = steppedNumber(config.gg.signTexts.size(), d, maxSignTexts);
    if (!count) return {};
    LevelConfig next = config;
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
            rows.push_back(rowOf(ggRowLabel(i), signLineFields[signRow % 2], config, {}, signRow / 2));
        }
    }
    return rows;
}

StepLabels stepLabels(SettingKind kind) {
    switch (kind) {
        case SettingKind::Text:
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
            if (!config.rules.parallax && !pictureKept) return {};
            return fieldStep({field.label, SettingKind::Toggle, 0, field.field}, d, config);
        default: return fieldStep(field, d, config);
    }
}

SettingStep planGgStep(std::size_t row, int d, const LevelConfig& config, std::span<const std::string> themes) {
    if (row >= ggRowCount(config)) return {};
    if (row >= ggFixedRowCount) {
        const std::size_t signRow = row - ggFixedRowCount;
        return textEntryStep(signLineFields[signRow % 2].entry, signRow / 2);
    }
    const FieldDescriptor& field = ggFields[row];
    switch (field.kind) {
        case SettingKind::ThemeCycle: return themeStep(d, config, themes);
        case SettingKind::SignRecords: return signRecordStep(d, config);
        default: return fieldStep(field, d, config);
    }
}

}  // namespace zam
