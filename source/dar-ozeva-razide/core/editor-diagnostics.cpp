/*
 * Gathers findings from the asset and level checks, then adds those that need the editor: sign
 * markers against the mode, GG theme files on disk and sprites over the map edge. The findings are
 * appended in that order to one list. A finding does not stop the later checks, so one call
 * reports several problems at once.
 */
#include "editor-diagnostics.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "attribute-palette.hpp"
#include "validation.hpp"
#include "path-text.hpp"

namespace zam {

namespace {

void append(Diagnostics& list, const Diagnostics& more) {
    list.insert(list.end(), more.begin(), more.end());
}

bool hasSignMarkers(const CompiledLevel& level) {
    return level.attributes.find(static_cast<char>(signMarkerIndex)) != std::string::npos;
}

// The sprite the canvas draws for a turret or gate, with a vertical gate's sides exchanged.
SpriteSize spriteFor(const Placement& placement, const SpriteSizes& sprites) {
    if (placement.kind == static_cast<std::uint8_t>(PlacementKind::Turret)) {
        // Values beyond the table use its last entry, so a stored style of 9 reads the sprite of
        // style 6.
        const std::size_t style = std::min<std::size_t>(placement.values[0], 6);
        const std::size_t team = std::min<std::size_t>(placement.values[2], 3);
        return sprites.turret[style][team];
    }
    SpriteSize size = sprites.gate[placement.values[4] != 0 ? 1 : 0];
    // Facings 1 (down) and 3 (up) are the odd ones, so the lowest bit tells a vertical gate: 40 x
    // 10 becomes 10 x 40. The size is a copy, so the table keeps its own.
    if ((placement.values[3] & 1) != 0) std::swap(size.width, size.height);
    return size;
}

}  // namespace

Diagnostics editorDiagnostics(const EditorDocument& document, const std::filesystem::path& resourceRoot,
                              const SpriteSizes& sprites) {
    const CompiledLevel& level = document.level;
    Diagnostics findings;

    // The project's own config is brought up to date only when saving, so the asset checks get a
    // copy carrying the level's current one.
    LevelProject current = document.project;
    current.config = level.config;
    append(findings, validateAssets(current));
    append(findings, validateLevel(level));

    const bool gg = level.config.mode == LevelMode::Gg;
    if (!gg && hasSignMarkers(level)) {
        findings.push_back({Severity::Warning, "Normal level contains GG sign-marker pixels (palette entry 33)"});
    }
    if (gg) {
        const std::filesystem::path themeDirectory = resourceRoot / "ggstuff" / pathFromText(level.config.gg.theme);
        for (const char* file : {"info.txt", "s1.tga", "t1.jpg"}) {
            // A missing file gives a status that is not a regular file, so an absent theme
            // directory yields three errors, one for each name. A directory bearing one of the
            // names counts as missing too.
            if (!std::filesystem::is_regular_file(std::filesystem::status(themeDirectory / file))) {
                findings.push_back(
                    {Severity::Error, std::string("GG theme is missing ") + file + ": " + pathText(themeDirectory)});
            }
        }
        if (hasSignMarkers(level) && level.config.gg.signTexts.empty()) {
            findings.push_back({Severity::Warning, "Constraint map has sign markers but no sign records"});
        }
    }

    for (const Placement& placement : level.placements) {
        if (placement.kind != static_cast<std::uint8_t>(PlacementKind::Turret) &&
            placement.kind != static_cast<std::uint8_t>(PlacementKind::Gate)) {
            continue;
        }
        const SpriteSize size = spriteFor(placement, sprites);
        const float halfWidth = size.width / 2.0f;
        const float halfHeight = size.height / 2.0f;
        // A 0 x 0 sprite is not loaded, so there is no extent to judge.
        if (halfWidth == 0.0f && halfHeight == 0.0f) continue;
        const auto x = static_cast<float>(placement.x);
        const auto y = static_cast<float>(placement.y);
        // The position is the sprite's centre. With a width of 32 on a map 100 wide, x = 15
        // crosses the left edge and 16 does not; x = 83 reaches 99 and passes, while 84 reaches
        // 100 and is reported.
        if (halfWidth > x || halfHeight > y || x + halfWidth >= static_cast<float>(level.width) ||
            y + halfHeight >= static_cast<float>(level.height)) {
            findings.push_back({Severity::Warning, "A turret/gate sprite at (" + std::to_string(placement.x) + ", " +
                                                       std::to_string(placement.y) + ") crosses the map edge"});
        }
    }
    return findings;
}

}  // namespace zam
