#include "project-file.hpp"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "file-bytes.hpp"
#include "file-system-paths.hpp"
#include "level-settings.hpp"
#include "path-text.hpp"

namespace zam {

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// A number as read from the file, without any narrowing yet. `outside` marks a value no
// conversion target could hold (a negative integer, or a float beyond 64 bits).
struct WideNumber {
    std::uint64_t value = 0;
    bool negative = false;
    bool outside = false;
};

// The library's own type error for `value`; called only where the type is already known to be wrong.
template <typename Wanted>
[[noreturn]] void raiseTypeError(const Json& value) {
    (void)value.get<Wanted>();
    throw std::logic_error("JSON type check passed unexpectedly");
}

const Json& requireObject(const Json& value) {
    if (!value.is_object()) raiseTypeError<Json::object_t>(value);
    return value;
}

// The member `key` of `parent`, or nullptr when absent. The parent must be an object.
const Json* findMember(const Json& parent, const char* key) {
    requireObject(parent);
    const auto it = parent.find(key);
    return it == parent.end() ? nullptr : &*it;
}

const Json& objectMember(const Json& parent, const char* key, const Json& empty) {
    const Json* member = findMember(parent, key);
    return member ? requireObject(*member) : empty;
}

std::string stringMember(const Json& parent, const char* key, std::string fallback) {
    const Json* member = findMember(parent, key);
    return member ? member->get<std::string>() : fallback;
}

bool boolMember(const Json& parent, const char* key, bool fallback) {
    const Json* member = findMember(parent, key);
    return member ? member->get<bool>() : fallback;
}

// Reads a number without undefined conversions: floats are cut toward zero and whatever lies
// beyond 64 bits is flagged instead of converted. Booleans count as 1 and 0 where allowed.
WideNumber readNumber(const Json& value, bool acceptBoolean) {
    switch (value.type()) {
        case Json::value_t::number_unsigned: return {value.get<std::uint64_t>(), false, false};
        case Json::value_t::number_integer: {
            const std::int64_t number = value.get<std::int64_t>();
            if (number < 0) return {0, true, false};
            return {static_cast<std::uint64_t>(number), false, false};
        }
        case Json::value_t::number_float: {
            const double cut = std::trunc(value.get<double>());
            if (cut == 0.0) return {};
            if (!(cut > 0.0)) return {0, true, false};
            if (!(cut < 18446744073709551616.0)) return {0, false, true};
            return {static_cast<std::uint64_t>(cut), false, false};
        }
        case Json::value_t::boolean:
            if (acceptBoolean) return {value.get<bool>() ? 1u : 0u, false, false};
            raiseTypeError<std::uint64_t>(value);
        default: raiseTypeError<std::uint64_t>(value);
    }
}

bool fitsIn(const WideNumber& number, std::uint64_t maximum) {
    return !number.negative && !number.outside && number.value <= maximum;
}

std::uint8_t byteMember(const Json& parent, const char* key, std::uint8_t fallback) {
    const Json* member = findMember(parent, key);
    if (!member) return fallback;
    const WideNumber number = readNumber(*member, true);
    if (!fitsIn(number, 255)) throw std::runtime_error(std::string(key) + " must be between 0 and 255");
    return static_cast<std::uint8_t>(number.value);
}

std::array<std::uint8_t, 3> waterRgbMember(const Json& rules, std::array<std::uint8_t, 3> fallback) {
    const Json* member = findMember(rules, "waterRgb");
    if (!member) return fallback;
    if (!member->is_array()) raiseTypeError<Json::array_t>(*member);
    // Every element is converted before the count and range are judged, as a whole-array read would.
    std::vector<WideNumber> numbers;
    for (const Json& element : *member) numbers.push_back(readNumber(element, true));
    const auto fail = [] { return std::runtime_error("waterRgb must contain three byte values"); };
    if (numbers.size() != 3) throw fail();
    std::array<std::uint8_t, 3> rgb{};
    for (std::size_t i = 0; i < 3; ++i) {
        if (!fitsIn(numbers[i], 255)) throw fail();
        rgb[i] = static_cast<std::uint8_t>(numbers[i].value);
    }
    return rgb;
}

std::uint32_t wordMember(const Json& parent, const char* key, std::uint32_t fallback) {
    const Json* member = findMember(parent, key);
    if (!member) return fallback;
    const WideNumber number = readNumber(*member, false);
    if (!fitsIn(number, std::numeric_limits<std::uint32_t>::max()))
        throw std::runtime_error(std::string(key) + " exceeds uint32 range");
    return static_cast<std::uint32_t>(number.value);
}

// The settings of `group` in the table's order, which fixes which failure a file with several shows
// first. What is absent keeps what `config` holds.
void readSettings(const Json& object, SettingGroup group, LevelConfig& config) {
    for (const LevelSetting& setting : levelSettings) {
        if (setting.field.group != group) continue;
        // The colour's array is read whole where its first element stands.
        if (setting.element == 0) config.rules.waterRgb = waterRgbMember(object, config.rules.waterRgb);
        if (setting.element >= 0) continue;
        const std::string key(setting.key);
        const std::uint32_t fallback = setting.field.read(config);
        switch (setting.coding) {
            case SettingCoding::Flag:
                setting.field.write(config, boolMember(object, key.c_str(), fallback != 0) ? 1 : 0);
                break;
            case SettingCoding::Byte:
                setting.field.write(config, byteMember(object, key.c_str(), static_cast<std::uint8_t>(fallback)));
                break;
            case SettingCoding::Word: setting.field.write(config, wordMember(object, key.c_str(), fallback)); break;
        }
    }
}

Json settingsJson(const LevelConfig& config, SettingGroup group) {
    Json object = Json::object();
    for (const LevelSetting& setting : levelSettings) {
        if (setting.field.group != group) continue;
        const std::uint32_t value = setting.field.read(config);
        Json& member = object[std::string(setting.key)];
        Json& stored = setting.element < 0 ? member : member[static_cast<std::size_t>(setting.element)];
        stored = setting.coding == SettingCoding::Flag ? Json(value != 0) : Json(value);
    }
    return object;
}

bool versionIsOne(const Json& root) {
    const Json* member = findMember(root, "version");
    if (!member) return false;
    const WideNumber number = readNumber(*member, true);
    return !number.negative && !number.outside && number.value == 1;
}

std::vector<SignText> signTextsMember(const Json& gg) {
    std::vector<SignText> signs;
    const Json* member = findMember(gg, "signTexts");
    if (!member || member->is_null()) return signs;
    if (!member->is_array()) raiseTypeError<Json::array_t>(*member);
    for (const Json& element : *member)
        signs.push_back({stringMember(element, "first", ""), stringMember(element, "second", "")});
    return signs;
}

fs::path resolveAsset(const std::string& text, const fs::path& projectDirectory) {
    if (text.empty()) return {};
    const fs::path asset = pathFromText(text);
    return asset.is_absolute() ? asset : projectDirectory / asset;
}

// Absolute first: weakly_canonical leaves a relative path relative when none of it exists yet.
fs::path canonicalForm(const fs::path& path, std::error_code& error) {
    const fs::path absolute = fs::absolute(path, error);
    return error ? fs::path() : fs::weakly_canonical(absolute, error);
}

// Whether `text` is well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or
// code points past U+10FFFF, which is what the JSON writer accepts.
bool isUtf8(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    for (std::size_t i = 0; i < text.size();) {
        const std::uint8_t lead = byte(i);
        std::size_t length = 0;
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (text.size() - i < length) return false;
        if (byte(i + 1) < low || byte(i + 1) > high) return false;
        for (std::size_t k = 2; k < length; ++k)
            if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return false;
        i += length;
    }
    return true;
}

// Every text goes through here on its way into the project file, so a text the file cannot hold
// fails with one message before anything is written.
const std::string& storable(const std::string& text) {
    if (!isUtf8(text)) throw std::runtime_error("Project file cannot hold text that is not UTF-8: " + text);
    return text;
}

// Backslashes become slashes on every system, so a project reads alike everywhere.
std::string withSlashes(std::string text) {
    for (char& c : text)
        if (c == '\\') c = '/';
    return text;
}

std::string assetString(const fs::path& asset, const fs::path& target) {
    if (asset.empty()) return "";
    // Slashes before normalising: what a backslash becomes is normalised with the rest, so the text
    // saved loads back to itself.
    fs::path result = pathFromText(withSlashes(pathText(asset)));
    std::error_code error;
    const fs::path assetForm = canonicalForm(result, error);
    if (!error) {
        const fs::path targetAbsolute = fs::absolute(target, error);
        if (!error) {
            const fs::path directoryForm = fs::weakly_canonical(targetAbsolute.parent_path(), error);
            if (!error) {
                const fs::path relative = assetForm.lexically_relative(directoryForm);
                // No common root: keep the absolute form, which loading accepts as it is.
                result = relative.empty() ? assetForm : relative;
            }
        }
    }
    const std::string text = withSlashes(pathText(result));
    storable(text);
    return text;
}

LevelProject projectFromJson(const Json& root, const fs::path& path);

}  // namespace

std::optional<std::string> projectStem(const fs::path& path) {
    std::string name = pathText(path.filename());
    if (!name.ends_with(projectExtension)) return std::nullopt;
    name.resize(name.size() - projectExtension.size());
    return name;
}

fs::path withProjectExtension(const fs::path& path) {
    fs::path result = path;
    result += pathFromText(projectExtension);
    return result;
}

LevelProject loadProject(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A directory opens as a stream too, and reading it fails with the stream's own text.
    std::error_code notChecked;
    if (!in || fs::is_directory(path, notChecked)) throw std::runtime_error("Could not open project " + pathText(path));
    Json root;
    in >> root;
    return projectFromJson(root, path);
}

LevelProject parseProject(std::string_view text, const fs::path& path) {
    return projectFromJson(Json::parse(text), path);
}

namespace {

LevelProject projectFromJson(const Json& root, const fs::path& path) {
    const std::string format = stringMember(root, "format", "");
    const bool supportedVersion = versionIsOne(root);
    if (format != projectFormat || !supportedVersion)
        throw std::runtime_error("Unsupported ZAM level project format/version");

    LevelProject project;
    project.projectPath = absoluteNormalPath(path);
    const fs::path directory = project.projectPath.parent_path();

    const Json empty = Json::object();
    const Json& assets = objectMember(root, "assets", empty);
    project.visualPath = resolveAsset(stringMember(assets, "visual", ""), directory);
    project.attributesPath = resolveAsset(stringMember(assets, "attributes", ""), directory);
    project.parallaxPath = resolveAsset(stringMember(assets, "parallax", ""), directory);

    LevelConfig& config = project.config;
    config.mode = stringMember(root, "mode", "normal") == "gg" ? LevelMode::Gg : LevelMode::Normal;

    const Json& metadata = objectMember(root, "metadata", empty);
    config.maker = stringMember(metadata, "maker", config.maker);
    config.email = stringMember(metadata, "email", config.email);

    // The parallax rule is on by default exactly when the project names a picture.
    config.rules.parallax = !project.parallaxPath.empty();
    readSettings(objectMember(root, "rules", empty), SettingGroup::Rules, config);

    const Json& ggJson = objectMember(root, "gg", empty);
    config.gg.theme = stringMember(ggJson, "theme", config.gg.theme);
    readSettings(ggJson, SettingGroup::Gg, config);
    config.gg.signTexts = signTextsMember(ggJson);
    return project;
}

}  // namespace

std::string projectJson(const LevelProject& project, const fs::path& target) {
    const LevelConfig& config = project.config;
    const GgSettings& gg = config.gg;

    Json signs = Json::array();
    for (const SignText& sign : gg.signTexts)
        signs.push_back({{"first", storable(sign.first)}, {"second", storable(sign.second)}});

    Json root = Json::object();
    root["format"] = projectFormat;
    root["version"] = 1;
    root["mode"] = config.mode == LevelMode::Gg ? "gg" : "normal";
    root["assets"] = {
        {"visual", assetString(project.visualPath, target)},
        {"attributes", assetString(project.attributesPath, target)},
        {"parallax", assetString(project.parallaxPath, target)},
    };
    root["metadata"] = {{"maker", storable(config.maker)}, {"email", storable(config.email)}};
    root["rules"] = settingsJson(config, SettingGroup::Rules);
    root["gg"] = settingsJson(config, SettingGroup::Gg);
    root["gg"]["theme"] = storable(gg.theme);
    root["gg"]["signTexts"] = signs;
    return root.dump(2) + "\n";
}

void saveProject(const LevelProject& project, const fs::path& target) {
    const std::string text = projectJson(project, target);
    if (target.has_parent_path()) fs::create_directories(target.parent_path());
    const std::string failure = "Could not save project " + pathText(target);
    replaceFileContents(target, text, failure, failure);
}

}  // namespace zam
