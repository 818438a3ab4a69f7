/*
 * Parses the sprite archive into ready RGBA pictures of gates and turrets, the turrets once for
 * each team. loadSpriteArchive reads the file's bytes and readSpriteArchive walks their entries,
 * passing gate pixels to convertPlainPixels and turret pixels through a TurretTint, a table of
 * squared curve values made by makeTurretTint. The functions near the end turn a Placement into
 * the key or index for looking such a picture up, and appendGraphicEntry writes the same entry
 * layout the reader walks.
 */
#include "sprite-archive.hpp"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace zam {

namespace {

// Entry layout: type, graphic number, skipped bytes, width, height, skipped bytes, pixels.
constexpr std::size_t graphicOffset = 1;
constexpr std::size_t widthOffset = 15;
constexpr std::size_t heightOffset = 17;
constexpr std::size_t pixelsOffset = 21;
constexpr std::uint8_t turretEntryType = 9;
constexpr std::uint8_t lastGateEntryType = 1;
constexpr std::uint16_t turretRangeSpacing = 500;

// The position in this list is the style number, used for tintStyles and for
// SpriteArchive::turrets too, so reordering it needs the same change in tintStyles.
constexpr std::array<std::uint16_t, turretStyleCount> turretBases{13500, 13000, 12500, 11000, 11500, 14000, 12000};

// Team colours as stored: 5 bits each of red, green and blue, red highest.
constexpr std::array<std::uint16_t, teamCount> teamColours{0x1A56, 0x2ACA, 0x6508, 0x7FF0};

// Indices for both the source channel and the output component in TurretTint::squares.
constexpr int red = 0;
constexpr int green = 1;
constexpr int blue = 2;

// Per style: each source channel rises to its targets at the knee and on towards 256 at the top. The
// red channel's targets are the team colour scaled by `scale` / 128.
struct TintStyle {
    // Knees and tops are indexed by source channel.
    std::array<int, 3> knees;
    std::array<int, 3> tops;
    // What a green source channel adds to red, green and blue output at its knee; blueTargets is
    // the same for a blue source.
    std::array<int, 3> greenTargets;
    std::array<int, 3> blueTargets;
    int scale;
};

// Row n is the style whose first graphic is turretBases[n]. A knee of 256 lies beyond the highest
// level used, 248, so that channel stays on the first slope and its top has no effect.
constexpr std::array<TintStyle, turretStyleCount> tintStyles{{
    {{180, 230, 180}, {290, 310, 290}, {96, 96, 96}, {64, 64, 64}, 128},
    {{180, 180, 180}, {290, 290, 290}, {128, 64, 64}, {64, 64, 64}, 128},
    {{180, 190, 160}, {290, 255, 255}, {104, 124, 225}, {64, 64, 64}, 128},
    {{180, 256, 180}, {290, 290, 290}, {96, 96, 96}, {64, 64, 64}, 128},
    {{200, 256, 180}, {255, 255, 290}, {128, 128, 128}, {64, 64, 64}, 128},
    {{220, 220, 220}, {290, 300, 300}, {128, 128, 64}, {128, 128, 96}, 128},
    {{170, 256, 180}, {255, 400, 290}, {170, 172, 112}, {64, 64, 64}, 140},
}};

constexpr std::size_t squareRootTableSize = 256 * 256;

// truncate(sqrt(s)) for every s whose root is below 256; larger sums give 255 anyway.
constexpr std::array<std::uint8_t, squareRootTableSize> makeSquareRoots() {
    std::array<std::uint8_t, squareRootTableSize> roots{};
    int root = 0;
    // The root grows along with s instead of being searched anew, which keeps the work small
    // enough for constant evaluation.
    for (int s = 0; s < static_cast<int>(squareRootTableSize); ++s) {
        while ((root + 1) * (root + 1) <= s) ++root;
        roots[static_cast<std::size_t>(s)] = static_cast<std::uint8_t>(root);
    }
    return roots;
}

constexpr std::array<std::uint8_t, squareRootTableSize> squareRoots = makeSquareRoots();

std::uint8_t clampedRoot(std::int32_t sum) {
    return static_cast<std::size_t>(sum) < squareRootTableSize ? squareRoots[static_cast<std::size_t>(sum)] : 255;
}

// The curve of one source channel towards one output component, at x = 0 .. 255.
int curve(int x, int knee, int top, int target) {
    // With knee 180, top 290 and target 96, x = 88 gives 46 on this slope and x = 240 gives 96 +
    // 60 * 160 / 110 = 183 on the next. The lower bound of 1 on the divisor covers a top at or
    // below its knee.
    if (x < std::min(knee, 256)) return (x * target * 256 / knee) >> 8;
    return target + ((x - knee) * (256 - target)) / std::max(top - knee, 1);
}

// Widens the stored 5-bit components to multiples of 8: 0x1A56 holds 6, 18 and 22 and gives 48,
// 144 and 176. A team out of range takes the nearest valid one.
std::array<int, 3> teamColour(int team) {
    const std::uint16_t stored = teamColours[static_cast<std::size_t>(std::clamp(team, 0, teamCount - 1))];
    return {((stored >> 10) & 31) * 8, ((stored >> 5) & 31) * 8, (stored & 31) * 8};
}

// Low byte first. The casts to unsigned keep a byte of 0x80 or more from being sign-extended over
// the other half. The caller must have checked that both bytes exist.
std::uint16_t readU16(std::string_view bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[offset]) |
                                      (static_cast<std::uint8_t>(bytes[offset + 1]) << 8));
}

[[noreturn]] void unexpectedEnd() { throw std::runtime_error("Unexpected end of all3.gfx"); }

// A block of no size stays empty, as a texture of no size cannot be made.
PixelBlock blankBlock(int width, int height) {
    PixelBlock block;
    if (width <= 0 || height <= 0) return block;
    block.width = width;
    block.height = height;
    // Zero alpha everywhere, so the converters can leave a transparent pixel by skipping it.
    block.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    return block;
}

std::uint8_t byteAt(std::string_view bytes, std::size_t offset) { return static_cast<std::uint8_t>(bytes[offset]); }

void putU16(Bytes& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>(value >> 8));
}

}  // namespace

// Rounds down to a multiple of 500 and looks that up: 13003 gives base 13000, style 1, frame 3.
// Numbers at or past turretFrameCount within a range belong to no style.
std::optional<int> turretStyleOf(std::uint16_t graphic) {
    const auto base = static_cast<std::uint16_t>(graphic / turretRangeSpacing * turretRangeSpacing);
    if (graphic - base >= turretFrameCount) return std::nullopt;
    const auto found = std::find(turretBases.begin(), turretBases.end(), base);
    if (found == turretBases.end()) return std::nullopt;
    return static_cast<int>(found - turretBases.begin());
}

// A style out of range, negative ones included, throws std::out_of_range.
std::uint16_t turretGraphicBase(int style) { return turretBases.at(static_cast<std::size_t>(style)); }

TurretTint makeTurretTint(int style, int team) {
    const TintStyle& parameters = tintStyles.at(static_cast<std::size_t>(style));
    std::array<int, 3> teamTargets = teamColour(team);
    // A scale of 128 leaves the component unchanged; 140 turns 176 into 192.
    for (int& component : teamTargets) component = (component * parameters.scale) >> 7;
    const std::array<std::array<int, 3>, 3> targets{teamTargets, parameters.greenTargets, parameters.blueTargets};

    TurretTint tint;
    for (std::size_t channel = 0; channel < 3; ++channel) {
        for (std::size_t output = 0; output < 3; ++output) {
            for (std::size_t level = 0; level < 32; ++level) {
                // Only the top five bits of a channel count, so the curve is needed at multiples of 8.
                const int value = curve(static_cast<int>(level) * 8, parameters.knees[channel],
                                        parameters.tops[channel], targets[channel][output]);
                // Stored squared, so that tinting a pixel takes three additions and one root
                // lookup per output component.
                tint.squares[channel][output][level] = value * value;
            }
        }
    }
    return tint;
}

// Each output component is the root of the summed squares from the three source channels. `bgr`
// must hold width * height * 3 bytes, blue first; the length is not checked here.
PixelBlock tintTurretPixels(const TurretTint& tint, std::string_view bgr, int width, int height) {
    PixelBlock block = blankBlock(width, height);
    const std::size_t count = block.rgba.size() / 4;
    const auto& fromRed = tint.squares[red];
    const auto& fromGreen = tint.squares[green];
    const auto& fromBlue = tint.squares[blue];
    std::uint8_t* out = block.rgba.data();
    for (std::size_t i = 0; i < count; ++i, out += 4) {
        const std::size_t b = byteAt(bgr, 3 * i) >> 3;
        const std::size_t g = byteAt(bgr, 3 * i + 1) >> 3;
        const std::size_t r = byteAt(bgr, 3 * i + 2) >> 3;
        // Tested after dropping the low three bits, so a near-black such as 7, 7, 7 is transparent
        // too, unlike in convertPlainPixels.
        if ((r | g | b) == 0) continue;
        const std::uint8_t vRed = clampedRoot(fromRed[red][r] + fromGreen[red][g] + fromBlue[red][b]);
        const std::uint8_t vGreen = clampedRoot(fromRed[green][r] + fromGreen[green][g] + fromBlue[green][b]);
        const std::uint8_t vBlue = clampedRoot(fromRed[blue][r] + fromGreen[blue][g] + fromBlue[blue][b]);
        // Results this dark stay transparent. Green has the lower limit, so a green of 4 to 7
        // alone makes an opaque pixel that the masks below turn black.
        if (vRed < 8 && vGreen < 4 && vBlue < 8) continue;
        out[0] = vRed & 0xF8;
        out[1] = vGreen & 0xF8;
        out[2] = vBlue & 0xF8;
        out[3] = 255;
    }
    return block;
}

// Builds the whole tint for one picture; for many pictures of a style, make the tint once and call
// tintTurretPixels.
PixelBlock tintTurretGraphic(std::string_view bgr, int width, int height, std::uint16_t graphic, int team) {
    const std::optional<int> style = turretStyleOf(graphic);
    if (!style) throw std::invalid_argument("Graphic " + std::to_string(graphic) + " is no turret graphic");
    return tintTurretPixels(makeTurretTint(*style, team), bgr, width, height);
}

PixelBlock convertPlainPixels(std::string_view bgr, int width, int height) {
    PixelBlock block = blankBlock(width, height);
    const std::size_t count = block.rgba.size() / 4;
    std::uint8_t* out = block.rgba.data();
    for (std::size_t i = 0; i < count; ++i, out += 4) {
        const std::uint8_t b = byteAt(bgr, 3 * i);
        const std::uint8_t g = byteAt(bgr, 3 * i + 1);
        const std::uint8_t r = byteAt(bgr, 3 * i + 2);
        if ((r | g | b) == 0) continue;  // pure black is the transparent colour
        out[0] = r;
        out[1] = g;
        out[2] = b;
        out[3] = 255;
    }
    return block;
}

// A header cut off before the end of its height throws, while one that ends later, or lacks
// pixels, ends the loop and keeps the entries read so far. Where a graphic occurs twice, the later
// entry replaces the earlier.
SpriteArchive readSpriteArchive(std::string_view bytes) {
    // By style * teamCount + team, each made when a style's first frame is met: most small archives
    // hold few styles, and the curves cost more than their pixels.
    std::array<std::optional<TurretTint>, turretStyleCount * teamCount> tints;

    SpriteArchive archive;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t left = bytes.size() - at;
        if (left < graphicOffset + 2) unexpectedEnd();
        const std::uint8_t type = byteAt(bytes, at);
        const std::uint16_t graphic = readU16(bytes, at + graphicOffset);
        if (left < widthOffset + 2) unexpectedEnd();
        const std::uint16_t width = readU16(bytes, at + widthOffset);
        if (left < heightOffset + 2) unexpectedEnd();
        const std::uint16_t height = readU16(bytes, at + heightOffset);
        // Pixels the file cannot hold end the reading quietly; the size claim is checked against
        // what is left before anything is allocated for it.
        if (left < pixelsOffset) break;
        // Computed in std::size_t because two 16-bit sizes times 3 can exceed the range of int.
        const std::size_t pixelBytes = std::size_t{width} * height * 3;
        if (pixelBytes > left - pixelsOffset) break;
        const std::string_view pixels = bytes.substr(at + pixelsOffset, pixelBytes);
        // Moves on before the entry is judged, so unknown graphics are skipped, and by at least 21
        // bytes, so an entry without pixels cannot stall the loop.
        at += pixelsOffset + pixelBytes;

        if ((graphic == unmirroredGateGraphic || graphic == mirroredGateGraphic) && type <= lastGateEntryType) {
            archive.gates[graphic - unmirroredGateGraphic] = convertPlainPixels(pixels, width, height);
        } else if (const std::optional<int> style = turretStyleOf(graphic); style && type == turretEntryType) {
            const auto s = static_cast<std::size_t>(*style);
            // Below turretFrameCount, as turretStyleOf has already rejected larger offsets.
            const std::size_t frame = graphic - turretBases[s];
            for (std::size_t team = 0; team < teamCount; ++team) {
                std::optional<TurretTint>& tint = tints[s * teamCount + team];
                if (!tint) tint = makeTurretTint(*style, static_cast<int>(team));
                archive.turrets[s][team][frame] = tintTurretPixels(*tint, pixels, width, height);
            }
        }
    }
    return archive;
}

// A file that is absent, not regular or cannot be opened gives an empty archive, but a cut-off
// header still throws from readSpriteArchive.
SpriteArchive loadSpriteArchive(const std::filesystem::path& resourceRoot) {
    const std::filesystem::path path = resourceRoot / spriteArchiveName;
    // Only a regular file: opening a FIFO would wait for a writer, and the start with it, for ever.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return {};
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return {};
    Bytes bytes(static_cast<std::size_t>(size), '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // An archive that cannot be read to its end counts as ending where reading stopped.
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return readSpriteArchive(bytes);
}

// Styles and teams past the last use the last one. Directions count from 1 with 0 as a second name
// for the first frame: 0 and 1 give frame 0, 2 gives frame 1.
TurretSpriteKey turretSpriteKey(const Placement& turret) {
    const int direction = turret.values[turretSlot::direction];
    return {std::min<int>(turret.values[turretSlot::style], turretStyleCount - 1),
            std::min<int>(turret.values[turretSlot::team], teamCount - 1),
            direction == 0 ? 0 : std::min(direction - 1, turretFrameCount - 1)};
}

int gateGraphicIndex(const Placement& gate) { return gate.values[gateSlot::mirrored] != 0 ? 1 : 0; }

// Keeps the low two bits, so the result is 0 to 3 and a facing of 5 counts as 1.
int gateQuarterTurns(const Placement& gate) { return gate.values[gateSlot::facing] & 3; }

void appendGraphicEntry(Bytes& archive, std::uint8_t type, std::uint16_t graphic, std::uint16_t width,
                        std::uint16_t height, std::string_view bgr) {
    // Checked before the first byte is added, so a failure leaves `archive` as it was. The reader
    // finds the next entry from this size, so a mismatch would misplace all that follows.
    if (bgr.size() != std::size_t{width} * height * 3) {
        throw std::invalid_argument("Graphic entry pixels do not match its size");
    }
    archive.push_back(static_cast<char>(type));
    putU16(archive, graphic);
    // Fills the bytes the reader skips, 12 here and 2 after the height, so that each field lands
    // on its offset.
    archive.append(widthOffset - graphicOffset - 2, '\0');
    putU16(archive, width);
    putU16(archive, height);
    archive.append(pixelsOffset - heightOffset - 2, '\0');
    archive.append(bgr);
}

}  // namespace zam
