/*
 * Codes a level into its file format, in memory or straight to a path. The cells pass through an
 * AttributeRunCoder, which takes them in pieces of any size and keeps the last stretch open, since
 * the next piece may continue it; finishRunCoding closes it and adds the end code. Pieces coded
 * separately are merged by joinRunCoding. levelPieces then lays framing, pictures and coded cells
 * out in file order, mostly as views, so the level and the coded section must outlive the write.
 * Validation runs before anything is laid out or written.
 */
#include "compiled-level-writer.hpp"

#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "attribute-palette.hpp"
#include "compiled-level-file.hpp"
#include "file-bytes.hpp"
#include "fresh-memory.hpp"
#include "legacy-text.hpp"
#include "level-settings.hpp"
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

// Overwrites four existing bytes, low byte first, where appendU32 adds new ones. The caller makes
// sure they exist.
void putU32(Bytes& out, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) out[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Stores `offset` as a section offset in the header. An offset beyond 32 bits cannot be stored, and
// truncating it would give a file that reads back as garbage.
void storeOffset(Bytes& head, std::size_t field, std::uint64_t offset) {
    if (head.size() < field + 4 || offset > std::numeric_limits<std::uint32_t>::max())
        fail("Internal writer offset is out of range");
    putU32(head, field, static_cast<std::uint32_t>(offset));
}

// Position of the first cell at or after `pos` that differs from `index`, eight cells per step.
std::size_t stretchEnd(const std::uint8_t* cells, std::size_t pos, std::size_t count, std::uint8_t index) {
    const std::uint64_t broadcast = std::uint64_t{index} * 0x0101010101010101ull;
    for (; count - pos >= 8; pos += 8) {
        std::uint64_t word;
        std::memcpy(&word, cells + pos, 8);
        // Equal cells cancel to zero bytes, so the first nonzero byte marks the first differing
        // cell. For cells 5 5 5 7 on a little-endian machine the lowest set bit is 25, and 25 / 8
        // = 3. Big-endian words hold the first cell at the top, hence the count from the other
        // end.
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
    // Bytes are added in twos, so this equality test is enough only while the buffer's size is
    // even.
    if (coder.pendingBytes == coder.pending.size()) {
        coder.section.append(coder.pending.data(), coder.pendingBytes);
        coder.pendingBytes = 0;
    }
    coder.pending[coder.pendingBytes++] = static_cast<char>(first);
    coder.pending[coder.pendingBytes++] = static_cast<char>(second);
}

// A stretch longer than a run holds becomes full runs and a remainder.
void putStretch(AttributeRunCoder& coder) {
    // A coder that follows another keeps its first finished stretch back instead of writing it,
    // since the cells before it may end in the same index. joinRunCoding settles where it goes.
    if (coder.follows && !coder.leadClosed) {
        coder.leadClosed = true;
        coder.leadIndex = coder.index;
        coder.leadLength = coder.length;
        coder.length = 0;
        return;
    }
    // The inverse of the reader's runLength. Lengths stay at or below 1023, so length / 4 fits a
    // byte.
    const auto run = [&](std::uint64_t length) {
        putPair(coder, static_cast<std::uint8_t>(coder.index * 4 + length % 4), static_cast<std::uint8_t>(length / 4));
    };
    std::uint64_t length = coder.length;
    // A stretch of 2500 cells of index 2 gives two full runs, each the pair 11, 255, and a
    // remainder of 454 as the pair 10, 113.
    for (; length >= maxRunLength; length -= maxRunLength) run(maxRunLength);
    if (length > 0) run(length);
    coder.length = 0;
}

}  // namespace

Bytes encodeConfig(const LevelConfig& config) {
    const GgSettings& gg = config.gg;
    // More records than slots would run over the sign count byte, which sits right behind the last
    // slot.
    if (gg.signTexts.size() > maxSignTexts) fail("A level can contain at most 16 sign-text records");
    // Starting from zeros gives unused sign slots and unassigned bytes a fixed value.
    Bytes block(configBlockSize, '\0');
    storeLegacyField(block, makerBlockOffset, longTextCapacity, config.maker);
    storeLegacyField(block, emailBlockOffset, longTextCapacity, config.email);
    for (const LevelSetting& setting : levelSettings) {
        const std::uint32_t value = setting.field.read(config);
        if (setting.coding == SettingCoding::Word)
            putU32(block, setting.blockOffset, value);
        else
            block[setting.blockOffset] = static_cast<char>(value);
    }
    block[modeBlockOffset] = config.mode == LevelMode::Gg ? 1 : 0;
    storeLegacyField(block, themeBlockOffset, longTextCapacity, gg.theme);
    for (std::size_t i = 0; i < gg.signTexts.size(); ++i) {
        const std::size_t slot = signSlotsBlockOffset + signSlotSize * i;
        storeLegacyField(block, slot, signLineCapacity, gg.signTexts[i].first);
        storeLegacyField(block, slot + signLineCapacity, signLineCapacity, gg.signTexts[i].second);
    }
    block[signCountBlockOffset] = static_cast<char>(gg.signTexts.size());
    return block;
}

void codeCells(AttributeRunCoder& coder, std::string_view cells) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(cells.data());
    const std::size_t count = cells.size();
    coder.cells += count;
    // Whole stretches of one index at a time: the index is checked once per stretch. A stretch may
    // go on from the previous piece.
    std::size_t pos = 0;
    // A nonzero length means the previous piece ended inside a stretch. After a piece 1 1 1, the
    // piece 1 1 2 extends that stretch to 5 cells, writes it, and leaves index 2 open with length
    // 1.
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
        // The stretch reaches the end of the piece and stays open for the next call or for
        // finishRunCoding.
        if (end == count) return;
        putStretch(coder);
        pos = end;
    }
}

// Appends the cells of `next` to `first`, in that order. `next` must have been coded with
// `follows` set: otherwise its first stretch lies among its written runs, and only its open
// stretch would be taken over.
void joinRunCoding(AttributeRunCoder& first, AttributeRunCoder& next) {
    if (next.cells == 0) return;
    // The next coder's first stretch: kept back, or still open when it never ended.
    const std::uint8_t leadIndex = next.leadClosed ? next.leadIndex : next.index;
    const std::uint64_t leadLength = next.leadClosed ? next.leadLength : next.length;
    // Equal indices on both sides of the seam become one stretch, so the runs come out as if coded
    // in one go: 10 cells of index 1 followed by 5 more are written as 15.
    if (first.length > 0 && first.index == leadIndex) {
        first.length += leadLength;
    } else {
        if (first.length > 0) putStretch(first);
        first.index = leadIndex;
        first.length = leadLength;
    }
    first.cells += next.cells;
    // All of `next` was a single stretch, which now stays open in `first` and may grow with a
    // further join.
    if (!next.leadClosed) return;
    putStretch(first);
    // The pending bytes of `first` must reach its section before the runs of `next` are added, or
    // the runs would change order.
    first.section.append(first.pending.data(), first.pendingBytes);
    first.pendingBytes = 0;
    first.section.append(next.section);
    first.section.append(next.pending.data(), next.pendingBytes);
    // The last stretch of `next` was still open, and goes on as the open stretch of `first`.
    first.index = next.index;
    first.length = next.length;
}

Bytes finishRunCoding(AttributeRunCoder& coder) {
    if (coder.cells == 0) fail("Cannot encode an empty attribute map");
    // Expects a coder that does not follow another: one that does could keep its only stretch back
    // here, and it would be missing from the section.
    putStretch(coder);
    // The reader stops at the first FF. The second completes the pair, as the reader looks at a
    // code only when two bytes are left.
    putPair(coder, 0xFF, 0xFF);
    coder.section.append(coder.pending.data(), coder.pendingBytes);
    coder.pendingBytes = 0;
    // Moves the section out, so the coder is spent afterwards.
    return std::move(coder.section);
}

// Codes the map as one piece: cells 1 1 1 2 become the pairs 7, 0 and 9, 0, then FF FF.
Bytes encodeAttributes(std::string_view attributes) {
    if (attributes.empty()) fail("Cannot encode an empty attribute map");
    AttributeRunCoder coder;
    codeCells(coder, attributes);
    return finishRunCoding(coder);
}

namespace {

// A .lev in the order it is stored: the writer's own framing around views of the level's pictures
// and of the coded attributes, so nothing big is copied on its way to the file.
struct LevelPieces {
    Bytes head;  // header and config, and the map size of a GG level
    std::string_view visual;
    std::string_view parallax;
    Bytes placements;  // their count and records
    std::string_view attributes;

    // Made when asked for: views of the object's own strings would not survive its move.
    std::array<std::string_view, 5> inOrder() const { return {head, visual, parallax, placements, attributes}; }
};

// `level` and `attributes` must outlive the result.
LevelPieces levelPieces(const CompiledLevel& level, std::string_view attributes) {
    const bool gg = level.config.mode == LevelMode::Gg;
    LevelPieces out;
    Bytes& head = out.head;
    head.append(levelMagic);
    head.append("\r\n\x1A");
    // Magic and line-end bytes take 19 + 3 = 22 bytes, so the three zeroed offset fields start at
    // 22 and end at 34, where the config begins.
    head.append(levelHeaderSize - mainOffsetField, '\0');
    head.append(encodeConfig(level.config));
    // Taken before the map size is appended, because that size is itself the main payload of a GG
    // level.
    const std::uint64_t mainOffset = head.size();
    out.visual = gg ? std::string_view() : std::string_view(level.visualJpeg);
    out.parallax = level.parallaxJpeg;
    out.attributes = attributes;
    if (gg) {
        appendU16(head, level.width);
        appendU16(head, level.height);
    }
    // With a visual picture of 100000 bytes and a parallax picture of 20000, the offsets are 958,
    // 100958 and 120958.
    const std::uint64_t parallaxOffset = mainOffset + (gg ? 4 : out.visual.size());
    const std::uint64_t placementOffset = parallaxOffset + level.parallaxJpeg.size();
    storeOffset(head, mainOffsetField, mainOffset);
    storeOffset(head, parallaxOffsetField, parallaxOffset);
    storeOffset(head, placementOffsetField, placementOffset);

    Bytes& placements = out.placements;
    appendU32(placements, static_cast<std::uint32_t>(level.placements.size()));
    for (const Placement& placement : level.placements) {
        appendU32(placements, static_cast<std::uint32_t>(placement.x));
        appendU32(placements, static_cast<std::uint32_t>(placement.y));
        placements.push_back(static_cast<char>(placement.kind));
        for (const std::uint8_t value : placement.values) placements.push_back(static_cast<char>(value));
        // Fills the record from byte 14 up to the 20 bytes by which the reader steps from record
        // to record.
        placements.append(placementRecordSize - placementPaddingOffset, '\0');
    }
    return out;
}

void writeLevelPieces(const CompiledLevel& level, std::string_view attributes, const std::filesystem::path& path) {
    const LevelPieces layout = levelPieces(level, attributes);
    // These views point into `layout`, which therefore has to stay alive and unchanged until the
    // write is done.
    const std::array<std::string_view, 5> pieces = layout.inOrder();
    std::size_t next = 0;
    writeFileBytes(path, [&]() {
        // Empty pieces are skipped: an empty one would end the file.
        while (next < pieces.size() && pieces[next].empty()) ++next;
        return next < pieces.size() ? pieces[next++] : std::string_view();
    });
}

// Findings that contain no error do not stop the write.
void refuseInvalid(const Diagnostics& findings) {
    if (hasError(findings)) fail(firstErrorMessage(findings));
}

}  // namespace

Bytes encodeLevel(const CompiledLevel& level) {
    refuseInvalid(validateLevel(level));
    const Bytes attributes = encodeAttributes(level.attributes);
    const LevelPieces layout = levelPieces(level, attributes);
    std::size_t size = 0;
    const std::array<std::string_view, 5> pieces = layout.inOrder();
    for (const std::string_view piece : pieces) size += piece.size();
    Bytes out;
    // Reserving the exact total first means the appends never move the bytes already written.
    out.reserve(size);
    prefaultFreshMemory(out.data(), size);
    for (const std::string_view piece : pieces) out.append(piece);
    return out;
}

void writeLevel(const CompiledLevel& level, const std::filesystem::path& path) {
    refuseInvalid(validateLevel(level));
    // The coded cells are a temporary that lives until this call ends, which is as long as the
    // view of them is used.
    writeLevelPieces(level, encodeAttributes(level.attributes), path);
}

void writeCodedLevel(const CompiledLevel& level, std::uint64_t cellCount, std::string_view attributeSection,
                     const std::filesystem::path& path) {
    // The level carries no cells here, so their number is passed in for the checks. The coded
    // section itself goes to the file as given.
    refuseInvalid(validateLevel(level, cellCount));
    writeLevelPieces(level, attributeSection, path);
}

}  // namespace zam
