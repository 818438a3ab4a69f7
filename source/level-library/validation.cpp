/*
 * Gathers everything wrong with a level into one list of errors and warnings, so a caller sees all
 * problems at once rather than the first. The settings check stands at the base: the project check
 * appends its findings after those about asset files, while the compiled-level check starts from
 * them and goes on to sizes, payloads and placements. Placements are walked twice, because a
 * teleport may target one that comes later in the list. A non-empty result need not mean failure,
 * since some findings are only warnings.
 */
#include "validation.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_set>

#include "legacy-text.hpp"
#include "level-settings.hpp"
#include "path-text.hpp"
#include "placement-slots.hpp"

namespace zam {
namespace {

// Counted per gate, where a gate with a linked pair takes two, so 16 single gates or 8 linked ones
// just fit. The finding's text spells out the number and has to change with it.
constexpr int maxWallSegments = 16;

void addError(Diagnostics& findings, std::string message) { findings.push_back({Severity::Error, std::move(message)}); }

void addWarning(Diagnostics& findings, std::string message) {
    findings.push_back({Severity::Warning, std::move(message)});
}

// Follows symbolic links; a missing file is an answer, any other status failure is raised.
bool isExistingRegularFile(const std::filesystem::path& path) {
    return !path.empty() && std::filesystem::is_regular_file(std::filesystem::status(path));
}

}  // namespace

// Looks at the settings alone, without touching files or placements, which is why both other
// checks can reuse it.
Diagnostics validateConfig(const LevelConfig& config) {
    Diagnostics findings;
    checkTextCapacity(findings, "Maker", config.maker, longTextCapacity);
    checkTextCapacity(findings, "Email", config.email, longTextCapacity);
    checkTextCapacity(findings, "GG theme", config.gg.theme, longTextCapacity);
    // Settings that share a finding report it once.
    const std::size_t rangeFindings = findings.size();
    // Only the upper bound is tested, and a value equal to its maximum passes. The search for an
    // equal message starts at the first range finding: after two capacity findings it starts at
    // index 2, and two settings sharing one text then add one error.
    for (const LevelSetting& setting : levelSettings) {
        if (setting.field.read(config) <= setting.maximum) continue;
        const auto sameFinding = [&](const Diagnostic& finding) { return finding.message == setting.rangeFinding; };
        if (std::none_of(findings.begin() + static_cast<std::ptrdiff_t>(rangeFindings), findings.end(), sameFinding))
            addError(findings, std::string(setting.rangeFinding));
    }
    const GgSettings& gg = config.gg;
    if (gg.signTexts.size() > maxSignTexts) addError(findings, "A level can contain at most 16 sign-text records");
    // Records past the limit are still checked, so their line findings appear beside the count
    // error. Labels count from 1: index 0 is reported as "Sign 1".
    for (std::size_t i = 0; i < gg.signTexts.size(); ++i) {
        const std::string label = "Sign " + std::to_string(i + 1);
        checkTextCapacity(findings, label + " first line", gg.signTexts[i].first, signLineCapacity);
        checkTextCapacity(findings, label + " second line", gg.signTexts[i].second, signLineCapacity);
    }
    return findings;
}

// Reads file status only, never file contents. The visual picture is required in Normal mode
// alone.
Diagnostics validateAssets(const LevelProject& project) {
    Diagnostics findings;
    const LevelConfig& config = project.config;
    if (!isExistingRegularFile(project.attributesPath))
        addError(findings, "Attribute TGA does not exist: " + pathText(project.attributesPath));
    if (config.mode == LevelMode::Normal && !isExistingRegularFile(project.visualPath))
        addError(findings, "Visual JPEG does not exist: " + pathText(project.visualPath));
    // The flag decides how the path is judged: enabled, the file must exist; disabled, a path left
    // set is only a warning and the file is not looked up.
    if (config.rules.parallax) {
        if (!isExistingRegularFile(project.parallaxPath))
            addError(findings, "Parallax is enabled but its JPEG does not exist");
    } else if (!project.parallaxPath.empty()) {
        addWarning(findings, "Parallax asset is set but parallax is disabled");
    }
    if (config.mode == LevelMode::Gg && config.rules.parallax)
        addError(findings, "Custom parallax in GG levels is intentionally unsupported");
    for (auto& finding : validateConfig(config)) findings.push_back(std::move(finding));
    return findings;
}

// The level holds its own cells here, so their number is what gets compared with width times
// height.
Diagnostics validateLevel(const CompiledLevel& level) { return validateLevel(level, level.attributes.size()); }

Diagnostics validateLevel(const CompiledLevel& level, std::uint64_t cellCount) {
    Diagnostics findings = validateConfig(level.config);
    const LevelConfig& config = level.config;
    if (level.width == 0 || level.height == 0) addError(findings, "Level dimensions must be non-zero");
    // The first factor is widened so that the product is formed in 64 bits: 65535 x 65535 is
    // 4294836225, too much for a signed 32-bit integer.
    if (cellCount != std::uint64_t{level.width} * level.height)
        addError(findings, "Attribute count does not match level dimensions");
    if (level.placements.size() > maxPlacements) addError(findings, "Level contains more than 1024 placements");
    if (config.mode == LevelMode::Normal && level.visualJpeg.empty())
        addError(findings, "Normal level is missing its visual JPEG payload");
    // Equality means disagreement here: true on both sides is parallax enabled without a payload,
    // false on both sides is a payload without the flag.
    if (config.rules.parallax == level.parallaxJpeg.empty()) addError(findings, "Parallax config and payload disagree");
    if (config.mode == LevelMode::Gg && config.rules.parallax)
        addError(findings, "Custom parallax in GG levels is intentionally unsupported");

    std::unordered_set<std::uint32_t> occupied;
    std::array<bool, teleportNumberCount> teleportUsed{};
    int wallSegments = 0;
    for (const Placement& placement : level.placements) {
        // A placement off the map skips the checks below, so its cell, wall segments and teleport
        // number are not recorded. The second loop still sees it.
        if (!isOnMap(placement, level.width, level.height)) {
            addError(findings, "Placement lies outside the attribute map");
            continue;
        }
        // Both coordinates are below 65536 here, so one 32-bit key per cell.
        const auto cell = (static_cast<std::uint32_t>(placement.y) << 16) | static_cast<std::uint32_t>(placement.x);
        // The cell (3, 2) has the key 2 * 65536 + 3 = 131075. The first placement on a cell enters
        // it and each later one is reported, so three on one cell give two errors.
        if (!occupied.insert(cell).second)
            addError(findings, "Multiple placements overlap at (" + std::to_string(placement.x) + ", " +
                                   std::to_string(placement.y) + ")");
        // The kind is a stored number that may match no enumerator; such values end in the default
        // branch.
        switch (static_cast<PlacementKind>(placement.kind)) {
            case PlacementKind::Turret:
                if (!slotsWithinLimits(placement))
                    addError(findings, "Turret placement has an out-of-range style, armor, team, or direction");
                break;
            case PlacementKind::Gate:
                if (!slotsWithinLimits(placement))
                    addError(findings, "Gate placement has an out-of-range style, pair, team, facing, or mirror value");
                // Counted even when the gate's slots are out of range, so the total covers every
                // gate on the map.
                wallSegments += placement.values[gateSlot::linkedPair] != 0 ? 2 : 1;
                break;
            case PlacementKind::Object:
                if (!slotsWithinLimits(placement))
                    addError(findings, "Object placement has an out-of-range type-specific value");
                break;
            case PlacementKind::StartingPlace:
                if (!slotsWithinLimits(placement)) addError(findings, "Starting place has an invalid team");
                break;
            case PlacementKind::Teleport: {
                // The target is checked below, once every number is known.
                const std::uint8_t number = placement.values[teleportSlot::number];
                // The limits are tested before the number is used as an index. A teleport that
                // fails here does not register its number, so others that target it are reported
                // as well.
                if (!slotWithinLimit(placement, teleportSlot::number) ||
                    !slotWithinLimit(placement, teleportSlot::team)) {
                    addError(findings, "Teleport has an invalid number or team");
                } else if (teleportUsed[number]) {
                    addError(findings, "Teleport number " + std::to_string(number + 1) + " is used more than once");
                } else {
                    teleportUsed[number] = true;
                }
                break;
            }
            default: addError(findings, "Placement has an unknown runtime type"); break;
        }
    }
    if (wallSegments > maxWallSegments)
        addError(findings,
                 "Gates create " + std::to_string(wallSegments) + " wall segments, but the runtime limit is 16");

    bool hasStartingPlace = false;
    for (const Placement& placement : level.placements) {
        if (placement.kind == static_cast<std::uint8_t>(PlacementKind::StartingPlace)) hasStartingPlace = true;
        if (!isTeleport(placement)) continue;
        const int target = placement.values[teleportSlot::target];
        // The range test must come first, as it guards the array access. A registered teleport may
        // target its own number. Numbers are stored from 0 and shown from 1.
        if (target >= teleportNumberCount || !teleportUsed[target])
            addError(findings, "Teleport " + std::to_string(placement.values[teleportSlot::number] + 1) +
                                   " targets missing teleport " + std::to_string(target + 1));
    }
    // Only a warning, so a level without starting places can still be free of errors.
    if (!hasStartingPlace) addWarning(findings, "Level contains no authored starting places");
    return findings;
}

}  // namespace zam
