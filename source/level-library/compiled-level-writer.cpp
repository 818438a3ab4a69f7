#include "compiled-level-writer.hpp"

#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "compiled-level-file.hpp"
#include "file-bytes.hpp"
#include "fresh-memory.hpp"
#include "legacy-text.hpp"
#include "validation.hpp"

namespace zam {

namespace {

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

void appendU16(Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void appendU32(Bytes& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void putU32(Bytes& out, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) out[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Records the output's current length as a section offset in the header. A length beyond 32 bits
// cannot be stored, and truncating it would give a file that reads back as garbage.
void storeOffset(Bytes& out, std::size_t field) {
    if (out.size() < field + 4 || out.size() > std::numeric_limits<std::uint32_t>::max())
        fail("Internal writer offset is out of range");
    putU32(out, field, static_cast<std::uint32_t>(out.size()));
}

// Position of the first cell at or after `pos` that differs from `index`, eight cells per step.
std::size_t stretchEnd(const std::uint8_t* cells, std::size_t pos, std::size_t count, std::uint8_t index) {
    const std::uint64_t broadcast = std::uint64_t{index} * 0x0101010101010101ull;
    for (; count - pos >= 8; pos += 8) {
        std::uint64_t word;
        std::memcpy(&word, cells + pos, 8);
        if (const std::uint64_t diff = word ^ broadcast; diff != 0) {
            if constexpr (std::endian::native == std::endian::little)
                return pos + static_cast<std::size_t>(std::countr_zero(diff)) / 8;
            else
                return pos + static_cast<std::size_t>(std::countl_zero(diff)) / 8;
        }
    }
    while (pos < count && cells[pos] == index) ++pos;
    return pos;
}

void putPair(AttributeRunCoder& coder, std::uint8_t first, std::uint8_t second) {
    if (coder.pendingBytes == coder.pending.size()) {
        coder.section.append(coder.pending.data(), coder.pendingBytes);
        coder.pendingBytes = 0;
    }
    coder.pending[coder.pendingBytes++] = static_cast<char>(first);
    coder.pending[coder.pendingBytes++] = static_cast<char>(second);
}

// A stretch longer than a run holds becomes full runs and a remainder.
void putStretch(AttributeRunCoder& coder) {
    const auto run = [&](std::uint64_t length) {
        putPair(coder, static_cast<std::uint8_t>(coder.index * 4 + length % 4), static_cast<std::uint8_t>(length / 4));
    };
    std::uint64_t length = coder.length;
    for (; length >= maxRunLength; length -= maxRunLength) run(maxRunLength);
    if (length > 0) run(length);
    coder.length = 0;
}

}  // namespace

Bytes encodeConfig(const LevelConfig& config) {
    const GgSettings& gg = config.gg;
    if (gg.signTexts.size() > maxSignTexts) fail("A level can contain at most 16 sign-text records");
    Bytes block(configBlockSize, '\0');
    storeLegacyField(block, 0, 128, config.maker);
    storeLegacyField(block, 128, 128, config.email);
    const LevelRules& rules = config.rules;
    const auto put = [&](std::size_t offset, std::uint8_t value) { block[offset] = static_cast<char>(value); };
    put(256, rules.parallax ? 1 : 0);
    put(257, rules.civilians);
    put(258, rules.bombing);
    put(259, rules.waterRgb[0]);
    put(260, rules.waterRgb[1]);
    put(261, rules.waterRgb[2]);
    put(262, rules.disableRunningWater ? 1 : 0);
    put(263, rules.gravityTenths);
    put(264, rules.resistanceTenths);
    put(265, rules.collisionDamageTenths);
    put(266, rules.bouncingTenths);
    put(267, rules.ambient);
    put(268, rules.parallaxAftertouch);
    put(269, config.mode == LevelMode::Gg ? 1 : 0);
    storeLegacyField(block, 270, 128, gg.theme);
    put(398, gg.shape ? 1 : 0);
    put(399, gg.repairDensity);
    put(400, gg.stuffDensity);
    put(401, gg.signDensity);
    putU32(block, 404, gg.randomSeed);
    for (std::size_t i = 0; i < gg.signTexts.size(); ++i) {
        storeLegacyField(block, 408 + 32 * i, 16, gg.signTexts[i].first);
        storeLegacyField(block, 424 + 32 * i, 16, gg.signTexts[i].second);
    }
    put(920, static_cast<std::uint8_t>(gg.signTexts.size()));
    return block;
}

void codeCells(AttributeRunCoder& coder, std::string_view cells) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(cells.data());
    const std::size_t count = cells.size();
    coder.cells += count;
    // Whole stretches of one index at a time: the index is checked once per stretch. A stretch may
    // go on from the previous piece.
    std::size_t pos = 0;
    if (coder.length > 0) {
        pos = stretchEnd(bytes, 0, count, coder.index);
        coder.length += pos;
        if (pos == count) return;
        putStretch(coder);
    }
    while (pos < count) {
        coder.index = bytes[pos];
        if (coder.index > lastPaletteIndex) fail("Attribute palette index is out of range");
        const std::size_t end = stretchEnd(bytes, pos + 1, count, coder.index);
        coder.length = end - pos;
        if (end == count) return;
        putStretch(coder);
        pos = end;
    }
}

Bytes finishRunCoding(AttributeRunCoder& coder) {
    if (coder.cells == 0) fail("Cannot encode an empty attribute map");
    putStretch(coder);
    putPair(coder, 0xFF, 0xFF);
    coder.section.append(coder.pending.data(), coder.pendingBytes);
    coder.pendingBytes = 0;
    return std::move(coder.section);
}

Bytes encodeAttributes(std::string_view attributes) {
    if (attributes.empty()) fail("Cannot encode an empty attribute map");
    AttributeRunCoder coder;
    codeCells(coder, attributes);
    return finishRunCoding(coder);
}

namespace {

Bytes assembleLevel(const CompiledLevel& level, std::string_view attributes) {
    const Bytes config = encodeConfig(level.config);
    const bool gg = level.config.mode == LevelMode::Gg;

    Bytes out;
    const std::size_t size = mainPayloadOffset + (gg ? 4 : level.visualJpeg.size()) + level.parallaxJpeg.size() + 4 +
                             placementRecordSize * level.placements.size() + attributes.size();
    out.reserve(size);
    prefaultFreshMemory(out.data(), size);
    out.append(levelMagic);
    out.append("\r\n\x1A");
    out.append(levelHeaderSize - mainOffsetField, '\0');
    out.append(config);
    storeOffset(out, mainOffsetField);
    if (gg) {
        appendU16(out, level.width);
        appendU16(out, level.height);
    } else {
        out.append(level.visualJpeg);
    }
    storeOffset(out, parallaxOffsetField);
    out.append(level.parallaxJpeg);
    storeOffset(out, placementOffsetField);
    appendU32(out, static_cast<std::uint32_t>(level.placements.size()));
    for (const Placement& placement : level.placements) {
        appendU32(out, static_cast<std::uint32_t>(placement.x));
        appendU32(out, static_cast<std::uint32_t>(placement.y));
        out.push_back(static_cast<char>(placement.kind));
        for (const std::uint8_t value : placement.values) out.push_back(static_cast<char>(value));
        out.append(placementRecordSize - placementPaddingOffset, '\0');
    }
    out.append(attributes);
    return out;
}

void refuseInvalid(const Diagnostics& findings) {
    if (hasError(findings)) fail(firstErrorMessage(findings));
}

}  // namespace

Bytes encodeLevel(const CompiledLevel& level) {
    refuseInvalid(validateLevel(level));
    return assembleLevel(level, encodeAttributes(level.attributes));
}

void writeLevel(const CompiledLevel& level, const std::filesystem::path& path) {
    writeFileBytes(path, encodeLevel(level));
}

void writeCodedLevel(const CompiledLevel& level, std::uint64_t cellCount, std::string_view attributeSection,
                     const std::filesystem::path& path) {
    refuseInvalid(validateLevel(level, cellCount));
    writeFileBytes(path, assembleLevel(level, attributeSection));
}

}  // namespace zam
