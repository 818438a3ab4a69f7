#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "attribute-palette.hpp"
#include "legacy-text.hpp"
#include "level-model.hpp"

namespace zam {

inline constexpr std::string_view levelMagic = "ZAM level file v1.4";
// The compiled level's file name extension; a name is taken for a compiled level by it, in any letter case.
inline constexpr std::string_view compiledLevelExtension = ".lev";
bool isCompiledLevelPath(const std::filesystem::path& path);
inline constexpr std::size_t levelHeaderSize = 34;
// Header fields holding the absolute positions of the main payload, the parallax payload and the
// placement section.
inline constexpr std::size_t mainOffsetField = 22;
inline constexpr std::size_t parallaxOffsetField = 26;
inline constexpr std::size_t placementOffsetField = 30;
inline constexpr std::size_t configBlockOffset = 34;
inline constexpr std::size_t configBlockSize = 924;
// Where the config block holds its texts, the mode and the sign records; the numeric and yes/no
// settings are placed by levelSettings.
inline constexpr std::size_t makerBlockOffset = 0;
inline constexpr std::size_t emailBlockOffset = makerBlockOffset + longTextCapacity;
inline constexpr std::size_t modeBlockOffset = 269;
inline constexpr std::size_t themeBlockOffset = 270;
// Sign record i holds its first line at signSlotsBlockOffset + signSlotSize * i, its second right after.
inline constexpr std::size_t signSlotsBlockOffset = 408;
inline constexpr std::size_t signSlotSize = 2 * signLineCapacity;
inline constexpr std::size_t signCountBlockOffset = signSlotsBlockOffset + maxSignTexts * signSlotSize;
inline constexpr std::size_t mainPayloadOffset = 958;
inline constexpr std::size_t placementRecordSize = 20;
// Where a placement record's padding starts; the bytes from here to the record's end carry nothing.
inline constexpr std::size_t placementPaddingOffset = 14;
inline constexpr std::size_t maxRunLength = 1023;

// The most bytes a level can span: a placement section as far out as its 32-bit offset reaches,
// every record, and a map of 65535 x 65535 cells in runs of one. A pipe that delivers more holds
// no level.
inline constexpr std::uint64_t maxLevelFileBytes = std::uint64_t{0xFFFFFFFF} + 4 + placementRecordSize * maxPlacements +
                                                   2 * std::uint64_t{maxLevelSide} * maxLevelSide + 2;

// The most bytes a JPEG can have and still be a level's payload, whose end is a 32-bit offset.
inline constexpr std::uint64_t maxJpegFileBytes = std::uint64_t{0xFFFFFFFF} - mainPayloadOffset;

struct JpegSize {
    std::uint16_t width = 0;
    std::uint16_t height = 0;

    bool operator==(const JpegSize&) const = default;
};

// Reads a compiled level; fails with one line naming the first broken check.
CompiledLevel readLevel(const std::filesystem::path& path);

// The level held by the bytes of a whole file; fails as readLevel does once the file is read.
CompiledLevel decodeLevel(std::string_view file);

// Where a level's cells go when they are not kept: `start` once with the map's size, then `row` with
// each row's cells, top row first. A level seen this way is never whole in memory as cells.
struct AttributeRowSink {
    std::function<void(std::uint16_t width, std::uint16_t height)> start;
    std::function<void(std::size_t y, std::string_view cells)> row;
};

// readLevel, with every check and message, whose cells go to `sink` instead of into the level.
CompiledLevel readLevelRows(const std::filesystem::path& path, const AttributeRowSink& sink);

using PaletteCounts = std::array<std::uint64_t, paletteSize>;

// What a compiled level holds, with its cells only counted per palette index: a look at a level
// that never holds its map in memory.
struct LevelSummary {
    LevelConfig config;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint64_t visualJpegBytes = 0;  // 0 for a GG level
    std::uint64_t parallaxJpegBytes = 0;
    std::uint64_t placementCount = 0;
    std::uint64_t cellCount = 0;
    PaletteCounts paletteCounts{};
};

// The summary of a level held whole; cells above the palette are not counted.
LevelSummary summariseLevel(const CompiledLevel& level);

// Reads a compiled level as readLevel does, with every check of readLevel and its messages, but
// counts the cells instead of decoding them.
LevelSummary readLevelSummary(const std::filesystem::path& path);

// Decodes the 924-byte config block at `offset`; "Level config is truncated" when it does not fit.
LevelConfig decodeConfig(std::string_view fileBytes, std::size_t offset);

// Latin-1 bytes up to the first zero (or the whole field) as UTF-8. Never fails.
std::string decodeLatin1Field(std::string_view field, std::size_t capacity);

// Bounds-checked little-endian reads; "Unexpected end of data while reading uint16" / "uint32" past the end.
std::uint16_t loadLittleEndian16(std::string_view bytes, std::uint64_t offset);
std::uint32_t loadLittleEndian32(std::string_view bytes, std::uint64_t offset);

// Decodes the run-length attribute section that starts at `offset` into exactly `cellCount` cells.
AttributeMap decodeAttributes(std::string_view fileBytes, std::uint64_t offset, std::uint64_t cellCount);

// The cells of each palette index in that section, with decodeAttributes' checks and messages.
PaletteCounts countAttributes(std::string_view fileBytes, std::uint64_t offset, std::uint64_t cellCount);

// Whether the bytes begin with a JPEG's start-of-image marker, FF D8.
bool hasJpegStart(std::string_view bytes);

// Frame dimensions from the first start-of-frame segment, without decoding image data.
JpegSize probeJpegSize(std::string_view jpeg);

// probeJpegSize's answer without its failures: nothing where it would raise.
std::optional<JpegSize> findJpegSize(std::string_view jpeg);

}  // namespace zam
