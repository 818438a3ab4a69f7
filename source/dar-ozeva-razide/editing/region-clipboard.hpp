#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "canvas/attribute-overlay.hpp"
#include "document/region-block.hpp"
#include "level-model.hpp"

namespace zam {

// A region on the system clipboard, for any editor window of any level to paste:
//   "ZRGN", version (16 bits), width, height, placement count (16 bits each, little-endian);
//   per placement its cell in the block (16 bits each), its kind and its five slots;
//   the cells row by row as runs: an index, then the run's length as a base-128 number, low digits
//   first, the high bit of each byte saying another follows. Runs may go on across rows.
inline constexpr std::string_view regionMimeType = "application/x-zam-level-region";
inline constexpr std::string_view regionMagic = "ZRGN";
inline constexpr std::uint16_t regionVersion = 1;
inline constexpr std::size_t regionHeaderSize = 12;
inline constexpr std::size_t regionPlacementSize = 10;
// What a decoded block may hold: past this a clipboard's few bytes could ask for gigabytes.
inline constexpr std::size_t maxRegionCells = std::size_t{1} << 30;

inline constexpr std::string_view noRegionStatus = "the clipboard holds no level region";

// The clipboard bytes of a rectangle inside the level: its cells and the placements standing on them.
Bytes encodeRegion(const CompiledLevel& level, const OverlayRect& rect);

// The clipboard bytes of a block.
Bytes encodeBlock(const RegionBlock& block);

// The block the bytes hold, or none when they are anything but one region exactly: short, trailing,
// foreign, of another version, empty or beyond maxRegionCells, with placements off the block or more
// than a level holds, or with cells that are no palette index or do not fill the block.
std::optional<RegionBlock> decodeRegion(std::string_view bytes);

}  // namespace zam
