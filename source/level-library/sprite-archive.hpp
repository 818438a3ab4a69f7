#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "level-model.hpp"
#include "placement-slots.hpp"

namespace zam {

inline constexpr int turretFrameCount = turretDirectionCount;
inline constexpr std::uint16_t unmirroredGateGraphic = 58;
inline constexpr std::uint16_t mirroredGateGraphic = 59;

// Where the game keeps its graphics archive, below its installation directory.
inline constexpr std::string_view spriteArchiveName = "data/all3.gfx";

// A decoded picture: bytes R, G, B, A in memory, row-major, top row first, pitch width * 4. Transparent texels are all
// 0. Empty (0 x 0) when not loaded.
struct PixelBlock {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return rgba.empty(); }
    bool operator==(const PixelBlock&) const = default;
};

// Turret sprites by [style][team][frame], as pixels or as whatever a drawing side makes of them.
template <typename Sprite>
using TurretSpriteTable = std::array<std::array<std::array<Sprite, turretFrameCount>, teamCount>, turretStyleCount>;

// The sprites a level is drawn with, from the game's graphics: every turret frame in the four team colours,
// and the two gate graphics (58 plain, 59 mirrored).
struct SpriteArchive {
    TurretSpriteTable<PixelBlock> turrets{};
    std::array<PixelBlock, 2> gates{};
};

// Decodes an archive: a sequence of graphic entries (type byte, 16-bit graphic number, 12 skipped
// bytes, 16-bit width and height, 2 skipped bytes, width x height pixels of blue, green, red). Keeps
// type 0 or 1 entries of graphics 58 and 59 and type 9 entries of the turret ranges; a later entry
// replaces an earlier one. Throws "Unexpected end of all3.gfx" when the bytes end inside a graphic
// number, width or height; pixels that the bytes cannot hold end the reading, keeping what was read.
SpriteArchive readSpriteArchive(std::string_view bytes);

// The archive under the game's installation directory; an archive that is no regular file or cannot
// be read gives no sprites.
SpriteArchive loadSpriteArchive(const std::filesystem::path& resourceRoot);

// The turret style (0 to 6) whose 32 graphic numbers hold `graphic`; none for other numbers.
std::optional<int> turretStyleOf(std::uint16_t graphic);

// First graphic number of a turret style's frames.
std::uint16_t turretGraphicBase(int style);

// Recolouring curves of one turret style in one team's colour. Build once per style and team; each
// pixel then costs table lookups only.
struct TurretTint {
    // Squared curve values by [source channel red, green, blue][output red, green, blue][channel >> 3].
    std::array<std::array<std::array<std::int32_t, 32>, 3>, 3> squares{};
};

TurretTint makeTurretTint(int style, int team);

// Recolours width x height stored pixels (blue, green, red) with a tint.
PixelBlock tintTurretPixels(const TurretTint& tint, std::string_view bgr, int width, int height);

// Recolours a turret graphic for a team (0 to 3, higher as 3), the style taken from its graphic number.
PixelBlock tintTurretGraphic(std::string_view bgr, int width, int height, std::uint16_t graphic, int team);

// Stored pixels as they are, pure black transparent: the gate graphics.
PixelBlock convertPlainPixels(std::string_view bgr, int width, int height);

// Which sprite a turret is drawn with: its style and team (capped at 6 and 3), frame 0 for a random
// direction, else direction - 1 capped at 31.
struct TurretSpriteKey {
    int style = 0;
    int team = 0;
    int frame = 0;

    bool operator==(const TurretSpriteKey&) const = default;
};

TurretSpriteKey turretSpriteKey(const Placement& turret);

// Index into SpriteArchive::gates for a gate: 1 (graphic 59) when mirrored, else 0.
int gateGraphicIndex(const Placement& gate);

// Quarter turns clockwise a gate is drawn with: its facing, modulo 4.
int gateQuarterTurns(const Placement& gate);

// Appends one graphic entry in the archive's layout (skipped bytes zero). `bgr` holds
// width x height x 3 bytes; for the tools and tests that make archives of their own.
void appendGraphicEntry(Bytes& archive, std::uint8_t type, std::uint16_t graphic, std::uint16_t width,
                        std::uint16_t height, std::string_view bgr);

}  // namespace zam
