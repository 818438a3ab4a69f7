/*
 * Turns the bytes of a compiled level file back into a level, into rows handed to a sink, or into
 * counts alone. Whole files share one path: readSections checks the header, offsets and placements
 * and keeps views into the file's bytes, then checkSection walks the run-length cells to their end
 * before one is stored or handed on. Since the sections are views, the bytes must stay put until
 * takeVisualJpeg, the last step of the file readers that keep the picture, copies or reuses them.
 * A broken check throws a runtime_error with a one-line message.
 */
#include "compiled-level-file.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "attribute-palette.hpp"
#include "file-bytes.hpp"
#include "fresh-memory.hpp"
#include "level-settings.hpp"
#include "path-text.hpp"

namespace zam {

namespace {

// Every size and offset below is 64-bit: the file's own 32-bit fields added together must never wrap
// into a check that passes.

constexpr std::uint64_t ggDimensionsSize = 4;

// Goes through an unsigned type because char may be signed, which would turn 0xFF into -1. The
// offset is not checked here; callers prove it in range first.
std::uint8_t byteAt(std::string_view bytes, std::uint64_t offset) {
    return static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(offset)]);
}

// Being noreturn, it lets probeJpegSize end on a failure without a return value.
[[noreturn]] void fail(const char* message) { throw std::runtime_error(message); }

// The size test also covers the header fields and the config block, which end where the main
// payload starts (34 + 924 = 958), so readSections can read both without running short.
bool isLevelHeader(std::string_view bytes) {
    return bytes.size() >= mainPayloadOffset && bytes.substr(0, levelMagic.size()) == levelMagic &&
           bytes.substr(levelMagic.size(), 3) == "\r\n\x1A";
}

// Needs from <= to, or the unsigned subtraction would wrap to a huge length. readSections puts the
// offsets in order before it slices.
std::string_view slice(std::string_view bytes, std::uint64_t from, std::uint64_t to) {
    return bytes.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

// Read as a run, this code would mean palette index 63, past the last index 33, so no valid run
// can be taken for the end.
constexpr std::uint8_t endCode = 0xFF;
constexpr std::uint64_t shortRun = 32;

// The code's upper six bits are the palette index, its low two bits the remainder of the length.
// Code 5 with second byte 2 is index 1 for 2 * 4 + 1 = 9 cells; the longest run is 255 * 4 + 3 =
// 1023.
std::uint64_t runLength(std::uint8_t code, std::uint8_t quarters) { return std::uint64_t{quarters} * 4 + (code & 3u); }

// Walks the pairs with every check of the decode and returns where they end. Run before any
// allocation, so a file claiming a huge map costs memory only when its runs really fill it.
// `counts`, when given, receives the cells of each palette index.
std::uint64_t checkSection(std::string_view bytes, std::uint64_t offset, std::uint64_t cellCount,
                           PaletteCounts* counts = nullptr) {
    std::uint64_t filled = 0;
    std::uint64_t p = offset;
    // The offset must not lie past the end, or this subtraction would wrap; callers clamp it. The
    // walk stops at the end code or when fewer than two bytes are left, so a section without an
    // end code still passes if its runs fill the map.
    for (; bytes.size() - p >= 2; p += 2) {
        const std::uint8_t code = byteAt(bytes, p);
        if (code == endCode) break;
        if (code / 4 > lastPaletteIndex) fail("Level RLE contains an invalid palette index");
        const std::uint64_t run = runLength(code, byteAt(bytes, p + 1));
        // The check keeps filled at or below cellCount, so the subtraction cannot wrap.
        if (run == 0 || run > cellCount - filled) fail("Level RLE run exceeds attribute dimensions");
        filled += run;
        if (counts != nullptr) (*counts)[code / 4] += run;
    }
    if (filled != cellCount) fail("Level RLE does not fill its declared dimensions");
    // This is the position of the end code, or where the pairs ran out. Loops that stop here can
    // read pairs without repeating the checks.
    return p;
}

// The cells hold nothing meaningful yet. decodeAttributes may use them only because checkSection
// has already shown that the runs cover all of them.
AttributeMap allocateCells(std::size_t count) {
    AttributeMap cells;
#if defined(__cpp_lib_string_resize_and_overwrite)
    // Every cell is overwritten by a run before it is read, so skip the zero fill.
    cells.resize_and_overwrite(count, [](char*, std::size_t n) { return n; });
#else
    cells = prefaultedBytes(count);
#endif
    return cells;
}

}  // namespace

std::uint16_t loadLittleEndian16(std::string_view bytes, std::uint64_t offset) {
    // The offset is compared first so that the subtraction after it cannot wrap and let a far
    // offset through.
    if (offset > bytes.size() || bytes.size() - offset < 2) fail("Unexpected end of data while reading uint16");
    return static_cast<std::uint16_t>(byteAt(bytes, offset) | (byteAt(bytes, offset + 1) << 8));
}

std::uint32_t loadLittleEndian32(std::string_view bytes, std::uint64_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < 4) fail("Unexpected end of data while reading uint32");
    std::uint32_t value = 0;
    // Starts at the highest byte and shifts down to the lowest: bytes 10 02 00 00 give 0x210,
    // which is 528.
    for (int i = 3; i >= 0; --i) value = (value << 8) | byteAt(bytes, offset + static_cast<std::uint64_t>(i));
    return value;
}

std::string decodeLatin1Field(std::string_view field, std::size_t capacity) {
    field = field.substr(0, std::min(capacity, field.size()));
    // Without a zero byte, find returns npos and substr keeps the whole field.
    field = field.substr(0, field.find('\0'));
    std::string text;
    // A Latin-1 byte becomes at most two UTF-8 bytes, so the text never has to grow.
    text.reserve(field.size() * 2);
    for (const char c : field) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b < 0x80) {
            text.push_back(c);
        } else {
            // The top two bits go into the lead byte and the low six into the second: E9 becomes
            // C3 A9.
            text.push_back(static_cast<char>(0xC0 | (b >> 6)));
            text.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return text;
}

LevelConfig decodeConfig(std::string_view fileBytes, std::size_t offset) {
    // This one check covers the fixed positions read below, which all count from the start of the
    // block.
    if (offset > fileBytes.size() || fileBytes.size() - offset < configBlockSize) fail("Level config is truncated");
    const std::string_view block = fileBytes.substr(offset, configBlockSize);
    const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(block[i]); };
    const auto text = [&](std::size_t i, std::size_t capacity) {
        return decodeLatin1Field(block.substr(i, capacity), capacity);
    };

    LevelConfig config;
    config.maker = text(makerBlockOffset, longTextCapacity);
    config.email = text(emailBlockOffset, longTextCapacity);
    for (const LevelSetting& setting : levelSettings) {
        switch (setting.coding) {
            // A nonzero byte of any value is read as 1, so a flag is 0 or 1 from here on.
            case SettingCoding::Flag: setting.field.write(config, at(setting.blockOffset) != 0 ? 1 : 0); break;
            case SettingCoding::Byte: setting.field.write(config, at(setting.blockOffset)); break;
            case SettingCoding::Word:
                setting.field.write(config, loadLittleEndian32(block, setting.blockOffset));
                break;
        }
    }
    config.mode = at(modeBlockOffset) != 0 ? LevelMode::Gg : LevelMode::Normal;
    GgSettings& gg = config.gg;
    gg.theme = text(themeBlockOffset, longTextCapacity);
    // A count byte above the number of sign slots is cut to it rather than refused, which keeps
    // the slots inside the block.
    const std::size_t signCount = std::min<std::size_t>(at(signCountBlockOffset), maxSignTexts);
    for (std::size_t i = 0; i < signCount; ++i) {
        const std::size_t slot = signSlotsBlockOffset + signSlotSize * i;
        gg.signTexts.push_back({text(slot, signLineCapacity), text(slot + signLineCapacity, signLineCapacity)});
    }
    return config;
}

bool hasJpegStart(std::string_view bytes) {
    return bytes.size() >= 2 && byteAt(bytes, 0) == 0xFF && byteAt(bytes, 1) == 0xD8;
}

// Hops from segment to segment by their stored lengths, so bytes inside a skipped segment, such as
// an embedded thumbnail, are not taken for the picture's own frame.
std::optional<JpegSize> findJpegSize(std::string_view jpeg) {
    const std::uint64_t n = jpeg.size();
    // Six bytes are the least the loop needs: it starts at 2 and its condition wants four bytes
    // from p on, but the first pass runs before that condition is tested.
    if (n < 6 || !hasJpegStart(jpeg)) return std::nullopt;
    std::uint64_t p = 2;
    do {
        // Bytes between segments are stepped over singly. Here continue jumps to the loop's
        // condition, so the bound is tested again before the next read.
        if (byteAt(jpeg, p) != 0xFF) {
            ++p;
            continue;
        }
        // A marker may be preceded by several FF fill bytes; m ends on the marker code itself.
        std::uint64_t m = p;
        while (m < n && byteAt(jpeg, m) == 0xFF) ++m;
        if (m >= n) return std::nullopt;
        const std::uint8_t marker = byteAt(jpeg, m);
        // Restart, start-of-image and end-of-image markers carry no length, so the next marker may
        // follow at once.
        if (marker >= 0xD0 && marker <= 0xD9) {
            p = m + 1;
            continue;
        }
        if (m + 3 > n) return std::nullopt;
        const std::uint64_t length = std::uint64_t{byteAt(jpeg, m + 1)} * 256 + byteAt(jpeg, m + 2);
        // The length counts its own two bytes, so less than 2 is malformed. The second test keeps
        // the whole segment inside the data.
        if (length < 2 || m + 1 + length > n) return std::nullopt;
        // C4, C8 and CC lie in the frame range but are not frame headers: they mark Huffman
        // tables, a reserved extension and arithmetic coding conditions.
        const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        // Seven bytes cover length, precision, height and width, so the reads up to m + 7 stay
        // inside the segment. Height is stored before width: FF C0 00 11 08 01 E0 02 80 gives 640
        // wide and 480 high.
        if (isFrame && length >= 7) {
            return JpegSize{static_cast<std::uint16_t>(byteAt(jpeg, m + 6) * 256 + byteAt(jpeg, m + 7)),
                            static_cast<std::uint16_t>(byteAt(jpeg, m + 4) * 256 + byteAt(jpeg, m + 5))};
        }
        p = m + 1 + length;
    } while (p + 4 <= n);
    return std::nullopt;
}

JpegSize probeJpegSize(std::string_view jpeg) {
    // Data of 4 or 5 bytes that begins like a JPEG passes here but is too short for findJpegSize,
    // so it gets the second message.
    if (jpeg.size() < 4 || !hasJpegStart(jpeg)) fail("Asset is not a JPEG file");
    if (const std::optional<JpegSize> size = findJpegSize(jpeg)) return *size;
    fail("JPEG dimensions could not be recovered");
}

AttributeMap decodeAttributes(std::string_view fileBytes, std::uint64_t offset, std::uint64_t cellCount) {
    // An offset past the end becomes an empty section, which fails as unfilled unless no cells are
    // wanted.
    offset = std::min<std::uint64_t>(offset, fileBytes.size());
    const std::uint64_t sectionEnd = checkSection(fileBytes, offset, cellCount);

    AttributeMap cells = allocateCells(static_cast<std::size_t>(cellCount));
    char* const out = cells.data();
    std::uint64_t filled = 0;
    for (std::uint64_t p = offset; p < sectionEnd; p += 2) {
        const std::uint8_t code = byteAt(fileBytes, p);
        const std::uint64_t run = runLength(code, byteAt(fileBytes, p + 1));
        const auto index = static_cast<std::uint8_t>(code / 4);
        // The second condition keeps the 32-byte store inside the map. A run of 5 at cell 0 writes
        // cells 0 to 31, and the next run starts at cell 5; near the end of the map memset writes
        // the exact length.
        if (run <= shortRun && cellCount - filled >= shortRun) {
            // Most runs are short: a fixed-size store beats a call to memset. The bytes written past
            // the run are overwritten by the runs that follow.
            const std::uint64_t broadcast = index * 0x0101010101010101ull;
            for (std::size_t i = 0; i < shortRun; i += 8) std::memcpy(out + filled + i, &broadcast, 8);
        } else {
            std::memset(out + filled, index, static_cast<std::size_t>(run));
        }
        filled += run;
    }
    return cells;
}

namespace {

// A level file's checked parts: the level without its payloads and cells, views of the payloads,
// and where the attribute section starts.
struct LevelSections {
    CompiledLevel level;
    std::string_view visualJpeg;
    std::string_view parallaxJpeg;
    std::uint64_t attributeOffset = 0;
};

// The views in the result point into `bytes`, which must outlive them. The attribute section is
// only located here, not checked.
LevelSections readSections(std::string_view bytes) {
    if (!isLevelHeader(bytes)) fail("Not a ZAM v1.4 level");

    const std::uint64_t mainOffset = loadLittleEndian32(bytes, mainOffsetField);
    const std::uint64_t parallaxOffset = loadLittleEndian32(bytes, parallaxOffsetField);
    const std::uint64_t placementOffset = loadLittleEndian32(bytes, placementOffsetField);
    // Puts the sections in ascending order and leaves room for the placement count, as the slices
    // and the reads below require.
    if (mainOffset != mainPayloadOffset || parallaxOffset < mainOffset || placementOffset < parallaxOffset ||
        placementOffset + 4 > bytes.size())
        fail("Level contains invalid section offsets");

    LevelSections sections;
    CompiledLevel& level = sections.level;
    level.config = decodeConfig(bytes, configBlockOffset);

    if (level.config.mode == LevelMode::Gg) {
        // The main payload is just width and height here, two bytes each, so the parallax picture
        // must start at 958 + 4 = 962.
        if (parallaxOffset != mainPayloadOffset + ggDimensionsSize) fail("GG level dimensions payload is malformed");
        level.width = loadLittleEndian16(bytes, mainPayloadOffset);
        level.height = loadLittleEndian16(bytes, mainPayloadOffset + 2);
    } else {
        sections.visualJpeg = slice(bytes, mainOffset, parallaxOffset);
        const JpegSize size = probeJpegSize(sections.visualJpeg);
        level.width = size.width;
        level.height = size.height;
    }
    sections.parallaxJpeg = slice(bytes, parallaxOffset, placementOffset);

    const std::uint64_t count = loadLittleEndian32(bytes, placementOffset);
    const std::uint64_t recordsStart = placementOffset + 4;
    // The count is bounded before memory is reserved for it, so a false count cannot ask for more
    // than maxPlacements records or more than the file holds.
    if (count > maxPlacements || recordsStart + placementRecordSize * count > bytes.size())
        fail("Level placement section is malformed");
    level.placements.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t record = recordsStart + placementRecordSize * i;
        Placement placement;
        // Coordinates are signed: the stored bits FF FF FF FF come back as -1.
        placement.x = static_cast<std::int32_t>(loadLittleEndian32(bytes, record));
        placement.y = static_cast<std::int32_t>(loadLittleEndian32(bytes, record + 4));
        placement.kind = byteAt(bytes, record + 8);
        for (std::size_t slot = 0; slot < placement.values.size(); ++slot)
            placement.values[slot] = byteAt(bytes, record + 9 + slot);
        level.placements.push_back(placement);
    }
    sections.attributeOffset = recordsStart + placementRecordSize * count;
    return sections;
}

// Widened before multiplying, because two 16-bit sides would be multiplied as int, and 65535 *
// 65535 does not fit a 32-bit one.
std::uint64_t cellCountOf(const CompiledLevel& level) { return std::uint64_t{level.width} * level.height; }

}  // namespace

namespace {

// The level of a whole file's bytes but for its visual JPEG, which the sections keep as a view.
LevelSections decodeSections(std::string_view file) {
    LevelSections sections = readSections(file);
    sections.level.parallaxJpeg = sections.parallaxJpeg;
    sections.level.attributes = decodeAttributes(file, sections.attributeOffset, cellCountOf(sections.level));
    return sections;
}

// Gives the level its visual JPEG from the file it was read from, whose bytes are spent then.
void takeVisualJpeg(LevelSections& sections, Bytes& file) {
    CompiledLevel& level = sections.level;
    // A visual JPEG that is most of the file keeps the file's memory, moved to its front in place:
    // a copy would fault in as many fresh pages again.
    if (sections.visualJpeg.size() < file.size() / 2) {
        // A level without a visual picture comes this way too: its view is empty and points
        // nowhere, so the pointer subtraction below must not see it.
        level.visualJpeg = sections.visualJpeg;
    } else {
        // Taken before the string changes, since the view is no longer valid afterwards. Cutting
        // the tail first means the erase moves only the picture: one of 600000 bytes at 958 is cut
        // to 600958 bytes, then moved down by 958.
        const auto start = static_cast<std::size_t>(sections.visualJpeg.data() - file.data());
        file.resize(start + sections.visualJpeg.size());
        file.erase(0, start);
        level.visualJpeg = std::move(file);
    }
}

// The cells of a checked attribute section, a row at a time through one row's buffer.
void handAttributeRows(std::string_view fileBytes, std::uint64_t offset, const CompiledLevel& level,
                       const AttributeRowSink& sink) {
    offset = std::min<std::uint64_t>(offset, fileBytes.size());
    // The whole section is checked before the sink's start is called, so a malformed one fails
    // without handing on a single row.
    const std::uint64_t sectionEnd = checkSection(fileBytes, offset, cellCountOf(level));
    sink.start(level.width, level.height);
    const std::size_t width = level.width;
    if (width == 0) return;
    Bytes row(width, '\0');
    std::size_t filled = 0;
    std::size_t y = 0;
    for (std::uint64_t p = offset; p < sectionEnd; p += 2) {
        const std::uint8_t code = byteAt(fileBytes, p);
        const auto index = static_cast<char>(code / 4);
        auto run = static_cast<std::size_t>(runLength(code, byteAt(fileBytes, p + 1)));
        while (run > 0) {
            // A run may cross row ends. With width 10 and 4 cells filled, a run of 25 is split
            // into 6, 10 and 9, completing two rows.
            const std::size_t piece = std::min(run, width - filled);
            std::memset(row.data() + filled, index, piece);
            filled += piece;
            run -= piece;
            if (filled == width) {
                // The same buffer serves the next row, so the sink must use or copy the cells
                // before it returns.
                sink.row(y++, row);
                filled = 0;
            }
        }
    }
}

}  // namespace

CompiledLevel readLevel(const std::filesystem::path& path) {
    Bytes file = readFileBytes(path, maxLevelFileBytes);
    LevelSections sections = decodeSections(file);
    takeVisualJpeg(sections, file);
    // A member of a local is not moved on return by itself; without std::move the whole level
    // would be copied.
    return std::move(sections.level);
}

CompiledLevel readLevelRows(const std::filesystem::path& path, const AttributeRowSink& sink) {
    Bytes file = readFileBytes(path, maxLevelFileBytes);
    LevelSections sections = readSections(file);
    sections.level.parallaxJpeg = sections.parallaxJpeg;
    // Must come before takeVisualJpeg, which may cut off or overwrite the attribute section in the
    // file's bytes.
    handAttributeRows(file, sections.attributeOffset, sections.level, sink);
    takeVisualJpeg(sections, file);
    return std::move(sections.level);
}

CompiledLevel decodeLevel(std::string_view file) {
    LevelSections sections = decodeSections(file);
    // The caller owns the bytes, so the picture is copied instead of taking over their memory.
    sections.level.visualJpeg = sections.visualJpeg;
    return std::move(sections.level);
}

PaletteCounts countAttributes(std::string_view fileBytes, std::uint64_t offset, std::uint64_t cellCount) {
    offset = std::min<std::uint64_t>(offset, fileBytes.size());
    PaletteCounts counts{};
    checkSection(fileBytes, offset, cellCount, &counts);
    return counts;
}

LevelSummary summariseLevel(const CompiledLevel& level) {
    LevelSummary summary;
    summary.config = level.config;
    summary.width = level.width;
    summary.height = level.height;
    summary.visualJpegBytes = level.visualJpeg.size();
    summary.parallaxJpegBytes = level.parallaxJpeg.size();
    summary.placementCount = level.placements.size();
    summary.cellCount = level.attributes.size();
    for (const char cell : level.attributes) {
        const auto index = static_cast<unsigned char>(cell);
        if (index <= lastPaletteIndex) ++summary.paletteCounts[index];
    }
    return summary;
}

LevelSummary readLevelSummary(const std::filesystem::path& path) {
    const Bytes file = readFileBytes(path, maxLevelFileBytes);
    const LevelSections sections = readSections(file);
    // The level here has no payloads or cells, so this fills in config, size and placement count;
    // the byte and cell figures are replaced below.
    LevelSummary summary = summariseLevel(sections.level);
    summary.visualJpegBytes = sections.visualJpeg.size();
    summary.parallaxJpegBytes = sections.parallaxJpeg.size();
    summary.cellCount = cellCountOf(sections.level);
    summary.paletteCounts = countAttributes(file, sections.attributeOffset, summary.cellCount);
    return summary;
}

bool isCompiledLevelPath(const std::filesystem::path& path) {
    std::string extension = pathText(path.extension());
    // Folds only ASCII letters, so the result does not depend on the locale.
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension == compiledLevelExtension;
}

}  // namespace zam
