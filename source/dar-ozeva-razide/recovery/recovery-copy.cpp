#include "recovery/recovery-copy.hpp"

#include <zlib.h>
#include <array>
#include <chrono>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

#include "attribute-palette.hpp"
#include "file-bytes.hpp"
#include "path-text.hpp"
#include "project-file.hpp"

namespace zam {

namespace {

using Json = nlohmann::json;

// The version is in the first line: a copy of another version is refused before anything else is read.
constexpr std::string_view recoveryMagic = "DAR Ozeva Razide recovery copy 2\n";
constexpr std::string_view recoveryEnd = "end\n";
constexpr std::size_t lengthBytes = 8;
// The copy ends with zlib's CRC-32 of every byte before it: a bad sector or a half-synced disk that
// spares the frame but changes cells or placements is found before anything is believed.
constexpr std::size_t checksumBytes = 4;
// The bytes go to the file in pieces this big, each summed just before it is written, so the write
// finds it still in the cache and the cells are read from memory once, not twice.
constexpr std::size_t checksumPieceBytes = std::size_t{256} << 10;

void appendNumber(Bytes& out, std::uint64_t value, std::size_t byteCount) {
    for (std::size_t i = 0; i < byteCount; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void appendLength(Bytes& out, std::uint64_t value) { appendNumber(out, value, lengthBytes); }

std::uint64_t numberAt(std::string_view bytes, std::size_t byteCount) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < byteCount; ++i) value |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    return value;
}

std::uint32_t extendChecksum(std::uint32_t checksum, std::string_view bytes) {
    return static_cast<std::uint32_t>(
        crc32_z(checksum, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<z_size_t>(bytes.size())));
}

// FNV-1a: stable across runs, platforms and compilers, unlike std::hash.
std::uint64_t pathHash(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string keyName(const std::filesystem::path& projectPath) {
    static constexpr char digits[] = "0123456789abcdef";
    const std::uint64_t hash = pathHash(pathText(projectPath));
    std::string name;
    for (int shift = 60; shift >= 0; shift -= 4) name.push_back(digits[(hash >> shift) & 0xF]);
    return name;
}

Json placementsJson(const std::vector<Placement>& placements) {
    Json list = Json::array();
    for (const Placement& placement : placements) {
        Json entry = Json::array({placement.x, placement.y, placement.kind});
        for (const std::uint8_t value : placement.values) entry.push_back(value);
        list.push_back(std::move(entry));
    }
    return list;
}

// Reading goes through a cursor that refuses any step past the end with the copy's one message.
struct CopyReader {
    const std::filesystem::path& file;
    std::string_view bytes;
    std::size_t position = 0;

    [[noreturn]] void refuse() const {
        throw std::runtime_error("Recovery copy " + pathText(file) + " is damaged or of another version");
    }

    void check(bool condition) const {
        if (!condition) refuse();
    }

    std::string_view take(std::uint64_t count) {
        check(count <= bytes.size() - position);
        const std::string_view piece = bytes.substr(position, static_cast<std::size_t>(count));
        position += static_cast<std::size_t>(count);
        return piece;
    }

    std::uint64_t length() { return numberAt(take(lengthBytes), lengthBytes); }

    template <typename Number>
    Number number(const Json& value) const {
        check(value.is_number_integer());
        const auto wide = value.get<std::int64_t>();
        check(wide >= std::numeric_limits<Number>::min() && wide <= std::numeric_limits<Number>::max());
        return static_cast<Number>(wide);
    }

    const Json& member(const Json& object, const char* key) const {
        const auto found = object.find(key);
        check(found != object.end());
        return *found;
    }
};

std::vector<Placement> readPlacements(const CopyReader& reader, const Json& list) {
    reader.check(list.is_array() && list.size() <= maxPlacements);
    std::vector<Placement> placements;
    for (const Json& entry : list) {
        reader.check(entry.is_array() && entry.size() == 8);
        Placement placement;
        placement.x = reader.number<std::int32_t>(entry[0]);
        placement.y = reader.number<std::int32_t>(entry[1]);
        placement.kind = reader.number<std::uint8_t>(entry[2]);
        for (std::size_t i = 0; i < placement.values.size(); ++i)
            placement.values[i] = reader.number<std::uint8_t>(entry[3 + i]);
        placements.push_back(placement);
    }
    return placements;
}

// What the editor never holds, whatever the checksum says: a copy written by a faulty build is no
// better than a damaged one, and such cells or placements could be shown but never saved. Two
// placements on one cell pass: a drag leaves them so, and a save keeps the later one.
void checkDocument(const CopyReader& reader, const RecoveryCopy& copy) {
    reader.check(cellsInPalette(copy.cells));
    for (const Placement& placement : copy.placements)
        reader.check(isOnMap(placement, copy.width, copy.height) && hasKnownKind(placement));
}

}  // namespace

std::filesystem::path recoveryCopyPath(const std::filesystem::path& folder, const std::filesystem::path& projectPath) {
    return folder / (keyName(projectPath) + ".recovery");
}

std::filesystem::path recoveryLockPath(const std::filesystem::path& folder, const std::filesystem::path& projectPath) {
    return folder / (keyName(projectPath) + ".lock");
}

void takeRecoverySnapshot(RecoveryCopy& copy, const EditorDocument& document) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    copy.projectPath = document.project.projectPath;
    copy.writtenAt = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    copy.project = document.project;
    copy.project.config = document.level.config;
    copy.width = document.level.width;
    copy.height = document.level.height;
    // Same size as last time: the storage is reused, and the copy is one memcpy of the cells.
    copy.cells.assign(document.level.attributes);
    copy.placements = document.level.placements;
    copy.parallaxPicture = document.parallaxCopy;
}

void writeRecoveryCopy(const RecoveryCopy& copy, const std::filesystem::path& file) {
    Json record = Json::object();
    record["project"] = pathText(copy.projectPath);
    record["written"] = copy.writtenAt;
    record["width"] = copy.width;
    record["height"] = copy.height;
    record["placements"] = placementsJson(copy.placements);
    // The project file's own text carries the settings and the parallax choice exactly as a save would.
    record["projectFile"] = projectJson(copy.project, copy.projectPath);
    const std::string recordText = record.dump();

    Bytes head(recoveryMagic);
    appendLength(head, recordText.size());
    head.append(recordText);
    const Bytes& parallax = bytesOf(copy.parallaxPicture);
    appendLength(head, parallax.size());
    Bytes cellsLength;
    appendLength(cellsLength, copy.cells.size());

    const std::array<std::string_view, 5> pieces{head, parallax, cellsLength, copy.cells, recoveryEnd};
    std::size_t next = 0;
    std::string_view rest;
    std::uint32_t checksum = 0;
    Bytes checksumText;
    writeFileBytes(file, [&]() {
        // An empty piece would end the file.
        while (rest.empty() && next < pieces.size()) rest = pieces[next++];
        if (rest.empty()) {
            if (!checksumText.empty()) return std::string_view();
            appendNumber(checksumText, checksum, checksumBytes);
            return std::string_view(checksumText);
        }
        const std::string_view piece = rest.substr(0, checksumPieceBytes);
        rest.remove_prefix(piece.size());
        checksum = extendChecksum(checksum, piece);
        return piece;
    });
}

RecoveryCopy readRecoveryCopy(const std::filesystem::path& file) {
    const Bytes bytes = readFileBytes(file);
    CopyReader reader{file, bytes};
    reader.check(bytes.size() >= checksumBytes);
    const std::string_view summed = std::string_view(bytes).substr(0, bytes.size() - checksumBytes);
    reader.check(extendChecksum(0, summed) == numberAt(std::string_view(bytes).substr(summed.size()), checksumBytes));
    reader.bytes = summed;
    reader.check(reader.take(recoveryMagic.size()) == recoveryMagic);
    const Json record = Json::parse(reader.take(reader.length()), nullptr, false);
    reader.check(record.is_object());

    RecoveryCopy copy;
    const Json& project = reader.member(record, "project");
    reader.check(project.is_string());
    copy.projectPath = pathFromText(project.get<std::string>());
    copy.writtenAt = reader.number<std::int64_t>(reader.member(record, "written"));
    copy.width = reader.number<std::uint16_t>(reader.member(record, "width"));
    copy.height = reader.number<std::uint16_t>(reader.member(record, "height"));
    copy.placements = readPlacements(reader, reader.member(record, "placements"));
    const Json& projectFile = reader.member(record, "projectFile");
    reader.check(projectFile.is_string());
    copy.project = parseProject(projectFile.get<std::string>(), copy.projectPath);

    copy.parallaxPicture = shareBytes(Bytes(reader.take(reader.length())));
    const std::uint64_t cellCount = reader.length();
    reader.check(cellCount == std::uint64_t{copy.width} * copy.height);
    copy.cells.assign(reader.take(cellCount));
    reader.check(reader.take(recoveryEnd.size()) == recoveryEnd && reader.position == reader.bytes.size());
    checkDocument(reader, copy);
    return copy;
}

std::string localDateTime(std::int64_t secondsSince1970) {
    const std::time_t time = static_cast<std::time_t>(secondsSince1970);
    // Only the main thread asks, so localtime's shared result is safe here.
    const std::tm* local = std::localtime(&time);
    if (!local) return "an unknown time";
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M", local);
    return std::string(text.data(), length);
}

}  // namespace zam
