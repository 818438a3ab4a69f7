/*
 * Gathers findings about the document into one list, in a fixed order: assets, level, sign markers
 * and theme files, then sprites at the map edge. Asset and level checks are delegated to the
 * validators, while the rest are made here from the cells, the theme directory and the sprite
 * sizes passed in. The document is only read, so the check can be repeated at any time.
 */
#include "document/editor-diagnostics.hpp"

#include <string>
#include <utility>

#include "attribute-palette.hpp"
#include "game-installation.hpp"
#include "path-text.hpp"
#include "placement-slots.hpp"
#include "validation.hpp"

namespace zam {

namespace {

void append(Diagnostics& list, const Diagnostics& more) { list.insert(list.end(), more.begin(), more.end()); }

bool hasSignMarkers(const CompiledLevel& level) {
    // Stops at the first marker; a level without one has all its cells searched.
    return level.attributes.find(static_cast<char>(signMarkerIndex)) != std::string::npos;
}

// The sprite the canvas draws for a turret or gate, with a vertical gate's sides exchanged.
SpriteSize spriteFor(const Placement& placement, const SpriteSizes& sprites) {
    // Whatever is not a turret is taken for a gate, so callers must filter out other placements
    // first.
    if (isTurret(placement)) {
        const TurretSpriteKey key = turretSpriteKey(placement);
        return sprites.turret[static_cast<std::size_t>(key.style)][static_cast<std::size_t>(key.team)];
    }
    SpriteSize size = sprites.gate[static_cast<std::size_t>(gateGraphicIndex(placement))];
    // An odd number of quarter turns lays the sprite on its side: 40 x 16 becomes 16 x 40.
    if (gateQuarterTurns(placement) % 2 == 1) std::swap(size.width, size.height);
    return size;
}

}  // namespace

Diagnostics editorDiagnostics(const EditorDocument& document, const std::filesystem::path& resourceRoot,
                              const SpriteSizes& sprites) {
    const CompiledLevel& level = document.level;
    Diagnostics findings;

    // The project's own config lags behind the edits until a save, so the assets are checked on a
    // copy that carries the level's config.
    LevelProject current = document.project;
    current.config = level.config;
    append(findings, validateAssets(current));
    append(findings, validateLevel(level));

    const bool gg = level.config.mode == LevelMode::Gg;
    if (!gg && hasSignMarkers(level)) {
        findings.push_back({Severity::Warning, "Normal level contains GG sign-marker pixels (palette entry 33)"});
    }
    if (gg) {
        const std::filesystem::path themeDirectory =
            themesDirectory(resourceRoot) / pathFromText(level.config.gg.theme);
        // Each absent file gets its own finding, and a directory of the same name does not count
        // as the file.
        for (const char* file : {"info.txt", "s1.tga", "t1.jpg"}) {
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
        if (!isTurret(placement) && !isGate(placement)) continue;
        const SpriteSize size = spriteFor(placement, sprites);
        const float halfWidth = size.width / 2.0f;
        const float halfHeight = size.height / 2.0f;
        // A sprite that is not loaded has size 0 x 0 and cannot be judged against the edge.
        if (halfWidth == 0.0f && halfHeight == 0.0f) continue;
        const auto x = static_cast<float>(placement.x);
        const auto y = static_cast<float>(placement.y);
        // The position is the sprite's centre. On a map 100 cells wide, a sprite 16 wide passes
        // from x = 8 to x = 91: at 7 the half width 8 exceeds x, and at 92 the sum reaches 100.
        if (halfWidth > x || halfHeight > y || x + halfWidth >= static_cast<float>(level.width) ||
            y + halfHeight >= static_cast<float>(level.height)) {
            findings.push_back({Severity::Warning, "A turret/gate sprite at (" + std::to_string(placement.x) + ", " +
                                                       std::to_string(placement.y) + ") crosses the map edge"});
        }
    }
    return findings;
}

}  // namespace zam
