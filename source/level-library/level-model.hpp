#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zam {

// Raw bytes of files and payloads. std::string keeps copies deep and reads/writes cheap.
using Bytes = std::string;

enum class LevelMode : std::uint8_t { Normal = 0, Gg = 1 };

struct LevelRules {
    bool parallax = false;
    std::uint8_t civilians = 10;
    std::uint8_t bombing = 10;
    std::array<std::uint8_t, 3> waterRgb{80, 90, 170};
    bool disableRunningWater = false;
    std::uint8_t gravityTenths = 10;
    std::uint8_t resistanceTenths = 10;
    std::uint8_t collisionDamageTenths = 10;
    std::uint8_t bouncingTenths = 10;
    std::uint8_t ambient = 0;
    std::uint8_t parallaxAftertouch = 0;

    bool operator==(const LevelRules&) const = default;
};

struct SignText {
    std::string first;
    std::string second;

    bool operator==(const SignText&) const = default;
};

struct GgSettings {
    std::string theme = "the earth";
    bool shape = true;
    std::uint8_t repairDensity = 20;
    std::uint8_t stuffDensity = 20;
    std::uint8_t signDensity = 20;
    std::uint32_t randomSeed = 12345;
    std::vector<SignText> signTexts;

    bool operator==(const GgSettings&) const = default;
};

struct LevelConfig {
    std::string maker = "Anonymous";
    std::string email;
    LevelRules rules;
    LevelMode mode = LevelMode::Normal;
    GgSettings gg;

    bool operator==(const LevelConfig&) const = default;
};

struct LevelProject {
    std::filesystem::path projectPath;
    std::filesystem::path visualPath;
    std::filesystem::path attributesPath;
    std::filesystem::path parallaxPath;  // empty when the level has none
    LevelConfig config;

    bool operator==(const LevelProject&) const = default;
};

enum class PlacementKind : std::uint8_t { Turret = 0, Gate = 1, Object = 2, StartingPlace = 3, Teleport = 4 };

enum class ObjectType : std::uint8_t {
    SmokeGenerator = 0,
    FlameGenerator = 1,
    Mine = 2,
    BaseBuilding = 3,
    WaterCreator = 4,
};

struct Placement {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t kind = 0;  // a PlacementKind code; unknown codes are kept as read
    std::array<std::uint8_t, 5> values{};

    bool operator==(const Placement&) const = default;
};

inline constexpr std::size_t maxPlacements = 1024;
// A level's width and height are 16-bit fields of the compiled file.
inline constexpr int maxLevelSide = 65535;
inline constexpr std::size_t maxSignTexts = 16;

// Whether the placement stands on a cell of a width x height map.
bool isOnMap(const Placement& placement, std::uint16_t width, std::uint16_t height);
// Whether the placement's kind is one of PlacementKind's codes.
bool hasKnownKind(const Placement& placement);

// Row-major palette indices, top row first: cell (x, y) is byte y * width + x.
using AttributeMap = Bytes;

struct CompiledLevel {
    LevelConfig config;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    Bytes visualJpeg;
    Bytes parallaxJpeg;
    std::vector<Placement> placements;
    AttributeMap attributes;

    bool operator==(const CompiledLevel&) const = default;
};

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const Rgb&) const = default;
};

enum class Severity : std::uint8_t { Warning = 0, Error = 1 };

struct Diagnostic {
    Severity severity = Severity::Error;
    std::string message;

    bool operator==(const Diagnostic&) const = default;
};

using Diagnostics = std::vector<Diagnostic>;

bool hasError(const Diagnostics& findings);
// The message of the first Error; empty when there is none.
std::string firstErrorMessage(const Diagnostics& findings);

}  // namespace zam
