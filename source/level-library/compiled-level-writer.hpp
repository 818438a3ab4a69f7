#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "level-model.hpp"

namespace zam {

// Validates, encodes and stores a level; refuses it with the first validation error's message.
void writeLevel(const CompiledLevel& level, const std::filesystem::path& path);

// The whole .lev file as bytes (everything writeLevel stores), after the same validation.
Bytes encodeLevel(const CompiledLevel& level);

// The 924-byte config block.
Bytes encodeConfig(const LevelConfig& config);

// Run-length pairs of the attribute map followed by the end pair 0xFF 0xFF.
Bytes encodeAttributes(std::string_view attributes);

// The same coding fed a map piece by piece, in cell order, so the whole map need never be held.
// A coder that `follows` another codes the cells right after that one's, to be joined to it: it
// keeps its first stretch back, since that may go on from the other's last.
struct AttributeRunCoder {
    Bytes section;                     // the pairs so far
    std::uint8_t index = 0;            // the stretch of one index still open
    std::uint64_t length = 0;          // its cells so far
    std::uint64_t cells = 0;           // cells fed in all
    std::array<char, 4096> pending{};  // pairs not yet in `section`: it grows in large appends
    std::size_t pendingBytes = 0;
    bool follows = false;
    bool leadClosed = false;  // a following coder's first stretch has ended, and is kept here:
    std::uint8_t leadIndex = 0;
    std::uint64_t leadLength = 0;
};

// Fails as encodeAttributes does on an index beyond the palette.
void codeCells(AttributeRunCoder& coder, std::string_view cells);

// Makes `first` hold what it would had it been fed the cells of `next`, a coder that follows it,
// after its own.
void joinRunCoding(AttributeRunCoder& first, AttributeRunCoder& next);

// The section with its end pair; fails as encodeAttributes does when no cell was fed.
Bytes finishRunCoding(AttributeRunCoder& coder);

// writeLevel for a level whose cells (`cellCount` of them) were coded beforehand into
// `attributeSection`; the level's own attributes are not looked at. Same checks and messages.
void writeCodedLevel(const CompiledLevel& level, std::uint64_t cellCount, std::string_view attributeSection,
                     const std::filesystem::path& path);

}  // namespace zam
