#include "attribute-map-analysis.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "attribute-image.hpp"
#include "attribute-palette.hpp"
#include "compiled-level-file.hpp"
#include "compiled-level-writer.hpp"
#include "file-bytes.hpp"
#include "file-pieces.hpp"
#include "fresh-memory.hpp"
#include "validation.hpp"

namespace zam {

namespace {

[[noreturn]] void throwIllegalColour(std::size_t x, std::size_t y, unsigned red, unsigned green, unsigned blue) {
    throw std::runtime_error("Illegal attribute color at (" + std::to_string(x) + ", " + std::to_string(y) + "): rgb(" +
                             std::to_string(red) + ", " + std::to_string(green) + ", " + std::to_string(blue) + ")");
}

[[noreturn]] void throwTooManyPlacements() {
    throw std::runtime_error("Attribute map contains more than 1024 placements");
}

// Pixels come as red, green, blue from a decoded image, or as blue, green, red straight from a file.
enum class ChannelOrder { Rgb, Bgr };

// The scan's memory between pixels: the last terrain colour met (as its three bytes in the pixel
// order, packed) and its index. Painted maps are mostly long stretches of one colour, so most
// pixels are settled by one comparison with it.
struct ScanState {
    std::uint32_t colour = 0;  // black, palette index 0, in either order
    char index = 0;
    // The colour's bytes four times over, as two words, for comparing four pixels at once.
    std::uint64_t fourLow = 0;
    std::uint32_t fourHigh = 0;

    void remember(const unsigned char* pixel, char cellIndex) {
        colour = std::uint32_t{pixel[0]} | (std::uint32_t{pixel[1]} << 8) | (std::uint32_t{pixel[2]} << 16);
        index = cellIndex;
        unsigned char four[12];
        for (std::size_t i = 0; i < 12; i += 3) std::memcpy(four + i, pixel, 3);
        std::memcpy(&fourLow, four, 8);
        std::memcpy(&fourHigh, four + 8, 4);
    }
};

std::uint32_t packedPixel(const unsigned char* pixel) {
    return std::uint32_t{pixel[0]} | (std::uint32_t{pixel[1]} << 8) | (std::uint32_t{pixel[2]} << 16);
}

// The one pixel that differs from the last terrain colour: a marker or a palette lookup.
template <ChannelOrder order>
void scanOddPixel(const unsigned char* pixel, std::size_t x, std::size_t y, char* cell,
                  std::vector<Placement>& placements, ScanState& state) {
    const unsigned red = order == ChannelOrder::Rgb ? pixel[0] : pixel[2];
    const unsigned green = pixel[1];
    const unsigned blue = order == ChannelOrder::Rgb ? pixel[2] : pixel[0];
    const Rgb colour{static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue)};
    if (isMarkerBlue(colour.blue)) {
        const Placement placement =
            decodePlacementMarker(colour, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
        if (placements.size() >= maxPlacements) throwTooManyPlacements();
        placements.push_back(placement);
        // Smoke and flame generators stand on land; every other marker leaves the cell empty.
        *cell = (colour.blue == objectMarkerBlue && red <= 1) ? 1 : 0;
        return;
    }
    const std::optional<std::uint8_t> index = paletteIndexOf(colour);
    if (!index) throwIllegalColour(x, y, red, green, blue);
    state.remember(pixel, static_cast<char>(*index));
    *cell = state.index;
}

// One row, left to right. Four pixels (twelve bytes) at a time are compared with the last terrain
// colour repeated; only groups that differ are looked at pixel by pixel.
template <ChannelOrder order>
void scanRow(const unsigned char* pixel, std::size_t width, std::size_t y, char* cells,
             std::vector<Placement>& placements, ScanState& state) {
    std::size_t x = 0;
    for (; width - x >= 4; x += 4, pixel += 12) {
        std::uint64_t first;
        std::uint32_t second;
        std::memcpy(&first, pixel, 8);
        std::memcpy(&second, pixel + 8, 4);
        if (first == state.fourLow && second == state.fourHigh) [[likely]] {
            std::memset(cells + x, state.index, 4);
            continue;
        }
        for (std::size_t i = 0; i < 4; ++i) {
            if (packedPixel(pixel + 3 * i) == state.colour)
                cells[x + i] = state.index;
            else
                scanOddPixel<order>(pixel + 3 * i, x + i, y, cells + x + i, placements, state);
        }
    }
    for (; x < width; ++x, pixel += 3) {
        if (packedPixel(pixel) == state.colour)
            cells[x] = state.index;
        else
            scanOddPixel<order>(pixel, x, y, cells + x, placements, state);
    }
}

// Reads rows in bands of about this many bytes: small enough to stay in cache and cost few fresh
// pages, large enough that each read is worth its system call.
constexpr std::size_t bandBytes = std::size_t{256} << 10;

// Where the scan's rows go. Kept: into the level's cells. Coded: through a small row buffer into
// the run-length coder. Dropped: checked, then forgotten. Handed: to a sink, in order, so never in
// halves. A scan in two halves gives each half a part of its own (`following` for the second), joined
// in order once both are done.
struct KeptRows {
    static constexpr bool inHalves = true;
    std::size_t width = 0;
    AttributeMap cells;
    struct Part {
        KeptRows& rows;
        char* row(std::size_t y) { return rows.cells.data() + y * rows.width; }
        void done(std::size_t) {}
    };
    void start(std::size_t count) { cells = prefaultedBytes(count); }
    Part part(bool) { return {*this}; }
    void join(Part&, Part&) {}
    void takeWhole(CompiledLevel& level) { cells = std::move(level.attributes); }
};

struct CodedRows {
    static constexpr bool inHalves = true;
    std::size_t width = 0;
    AttributeRunCoder& coder;
    AttributeRunCoder following{};
    struct Part {
        AttributeRunCoder& coder;
        Bytes buffer;
        char* row(std::size_t) { return buffer.data(); }
        void done(std::size_t) { codeCells(coder, buffer); }
    };
    void start(std::size_t) { following.follows = true; }
    Part part(bool second) { return {second ? following : coder, Bytes(width, '\0')}; }
    void join(Part& first, Part& second) { joinRunCoding(first.coder, second.coder); }
    void takeWhole(CompiledLevel& level) {
        codeCells(coder, level.attributes);
        level.attributes = {};
    }
};

struct DroppedRows {
    static constexpr bool inHalves = true;
    std::size_t width = 0;
    struct Part {
        Bytes buffer;
        char* row(std::size_t) { return buffer.data(); }
        void done(std::size_t) {}
    };
    void start(std::size_t) {}
    Part part(bool) { return {Bytes(width, '\0')}; }
    void join(Part&, Part&) {}
    void takeWhole(CompiledLevel& level) { level.attributes = {}; }
};

struct HandedRows {
    static constexpr bool inHalves = false;
    std::size_t width = 0;
    const AttributeRowSink& sink;
    std::size_t height = 0;
    struct Part {
        const AttributeRowSink& sink;
        Bytes buffer;
        char* row(std::size_t) { return buffer.data(); }
        void done(std::size_t y) { sink.row(y, buffer); }
    };
    void start(std::size_t count) {
        height = width == 0 ? 0 : count / width;
        sink.start(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height));
    }
    Part part(bool) { return {sink, Bytes(width, '\0')}; }
    void join(Part&, Part&) {}
    void takeWhole(CompiledLevel& level) {
        const std::size_t rowWidth = level.width;
        sink.start(level.width, level.height);
        for (std::size_t y = 0; rowWidth > 0 && y < level.height; ++y)
            sink.row(y, std::string_view(level.attributes).substr(y * rowWidth, rowWidth));
        level.attributes = {};
    }
};

// Scans the file's rows from `top` to `end` (exclusive) a band at a time into `part`.
template <typename Part>
void scanFileRows(const FilePieces& file, const AttributeImageLayout& layout, std::size_t top, std::size_t end,
                  Part& part, std::vector<Placement>& placements) {
    const std::size_t width = layout.width;
    const std::size_t height = layout.height;
    const std::size_t rowBytes = width * 3;
    const std::size_t bandRows = std::max<std::size_t>(1, bandBytes / rowBytes);
    Bytes band(std::min(bandRows, end - top) * rowBytes, '\0');
    Bytes unmirrored(layout.mirrored ? rowBytes : 0, '\0');
    ScanState state;
    for (; top < end; top += bandRows) {
        const std::size_t count = std::min(bandRows, end - top);
        // A bottom-origin file holds the band's rows in reverse, starting at the band's last row.
        const std::size_t firstStored = layout.topOrigin ? top : height - top - count;
        readPiece(file, layout.pixelOffset + std::uint64_t{firstStored} * rowBytes, band.data(), count * rowBytes);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t y = top + i;
            const std::size_t stored = layout.topOrigin ? i : count - 1 - i;
            auto* pixels = reinterpret_cast<const unsigned char*>(band.data()) + stored * rowBytes;
            if (layout.mirrored) {
                auto* target = reinterpret_cast<unsigned char*>(unmirrored.data());
                for (std::size_t x = 0; x < width; ++x) std::memcpy(target + 3 * x, pixels + 3 * (width - 1 - x), 3);
                pixels = target;
            }
            scanRow<ChannelOrder::Bgr>(pixels, width, y, part.row(y), placements, state);
            part.done(y);
        }
    }
}

// The scan of buildLevel straight from the file's bytes: no whole copy of the file and no decoded
// picture beside the cells. On two cores a big map's scan in halves takes little more than half the
// time; its outcome is that of one scan from the top: the same cells and placements in the same
// order, and the failure met first.
template <typename Rows>
void analyseAttributeFile(const FilePieces& file, CompiledLevel& level, Rows& rows) {
    std::array<char, attributeImageHeaderSize> header{};
    const auto headerBytes = static_cast<std::size_t>(std::min<std::uint64_t>(file.size, header.size()));
    readPiece(file, 0, header.data(), headerBytes);
    const AttributeImageLayout layout = attributeImageLayout({header.data(), headerBytes}, file.size);

    const std::size_t width = layout.width;
    const std::size_t height = layout.height;
    level.width = layout.width;
    level.height = layout.height;
    level.placements.clear();
    rows.width = width;
    rows.start(width * height);

    if (!Rows::inHalves || std::uint64_t{width} * height * 3 < attributeScanHalvesBytes || height < 2) {
        typename Rows::Part part = rows.part(false);
        scanFileRows(file, layout, 0, height, part, level.placements);
        return;
    }

    const std::size_t middle = height / 2;
    typename Rows::Part first = rows.part(false);
    typename Rows::Part second = rows.part(true);
    std::vector<Placement> secondPlacements;
    std::exception_ptr secondFailure;
    const auto scanSecond = [&] {
        try {
            scanFileRows(file, layout, middle, height, second, secondPlacements);
        } catch (...) {
            secondFailure = std::current_exception();
        }
    };
    std::thread secondThread;
    try {
        secondThread = std::thread(scanSecond);
    } catch (const std::system_error&) {
        // No thread to spare: the halves go one after the other.
    }
    std::exception_ptr firstFailure;
    try {
        scanFileRows(file, layout, 0, middle, first, level.placements);
    } catch (...) {
        firstFailure = std::current_exception();
    }
    if (secondThread.joinable())
        secondThread.join();
    else if (!firstFailure)
        scanSecond();

    if (firstFailure) std::rethrow_exception(firstFailure);
    // A scan from the top would have met the excess placement before anything the second half
    // failed on after its own placements.
    if (level.placements.size() + secondPlacements.size() > maxPlacements) throwTooManyPlacements();
    if (secondFailure) std::rethrow_exception(secondFailure);
    level.placements.insert(level.placements.end(), secondPlacements.begin(), secondPlacements.end());
    rows.join(first, second);
}

// buildLevel, with the scan's rows going where `rows` sends them.
template <typename Rows>
CompiledLevel buildLevelInto(const LevelProject& project, Rows& rows) {
    const Diagnostics findings = validateAssets(project);
    if (hasError(findings)) throw std::runtime_error(firstErrorMessage(findings));

    CompiledLevel level;
    level.config = project.config;
    if (const std::optional<FilePieces> file = openFilePieces(project.attributesPath)) {
        analyseAttributeFile(*file, level, rows);
    } else {
        analyseAttributeImage(readAttributeImage(project.attributesPath), level);
        rows.takeWhole(level);
    }

    if (level.config.mode == LevelMode::Normal) {
        level.visualJpeg = readFileBytes(project.visualPath, maxJpegFileBytes);
        const JpegSize size = probeJpegSize(level.visualJpeg);
        if (size.width != level.width || size.height != level.height)
            throw std::runtime_error("Visual JPEG and attribute TGA dimensions differ");
    }

    if (level.config.rules.parallax) {
        level.parallaxJpeg = readFileBytes(project.parallaxPath, maxJpegFileBytes);
        const JpegSize size = probeJpegSize(level.parallaxJpeg);
        if (size.width > level.width || size.height > level.height)
            throw std::runtime_error("Parallax JPEG cannot be larger than the level in either dimension");
    }
    return level;
}

}  // namespace

void analyseAttributeImage(const AttributeImage& image, CompiledLevel& level) {
    const std::size_t width = image.width;
    const std::size_t height = image.height;
    level.width = image.width;
    level.height = image.height;
    level.placements.clear();
    level.attributes.assign(width * height, '\0');

    const auto* pixels = reinterpret_cast<const unsigned char*>(image.pixels.data());
    ScanState state;
    for (std::size_t y = 0; y < height; ++y)
        scanRow<ChannelOrder::Rgb>(pixels + y * width * 3, width, y, level.attributes.data() + y * width,
                                   level.placements, state);
}

CompiledLevel buildLevel(const LevelProject& project) {
    KeptRows rows;
    CompiledLevel level = buildLevelInto(project, rows);
    level.attributes = std::move(rows.cells);
    return level;
}

CompiledLevel checkLevelBuilds(const LevelProject& project) {
    DroppedRows rows;
    return buildLevelInto(project, rows);
}

CompiledLevel buildLevelRows(const LevelProject& project, const AttributeRowSink& sink) {
    HandedRows rows{0, sink};
    return buildLevelInto(project, rows);
}

CompiledLevel buildLevelFile(const LevelProject& project, const std::filesystem::path& output) {
    AttributeRunCoder coder;
    CodedRows rows{0, coder};
    const CompiledLevel level = buildLevelInto(project, rows);
    const Bytes section = finishRunCoding(coder);
    writeCodedLevel(level, std::uint64_t{level.width} * level.height, section, output);
    return level;
}

}  // namespace zam
