// The recovery copy reader: the bytes are a copy found at start-up, left by a crash, a full disk or a
// second editor's half-written file. Any bytes are either refused with the copy's one message, which
// is all a copy whose checksum fails ever gets, or give a copy that holds only what a document may:
// cells in the palette, at most 1024 placements, each on the map and of a known kind. Every input is
// read a second time with its checksum made right, so the fuzzer reaches the frame and the record
// behind it.
#include <zlib.h>

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "attribute-palette.hpp"
#include "fuzz-support.hpp"
#include "path-text.hpp"
#include "recovery/recovery-copy.hpp"

namespace {

constexpr std::size_t checksumBytes = 4;

std::uint32_t checksumOf(std::string_view bytes) {
    return static_cast<std::uint32_t>(
        crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<z_size_t>(bytes.size())));
}

bool checksumMatches(std::string_view bytes) {
    if (bytes.size() < checksumBytes) return false;
    const std::string_view summed = bytes.substr(0, bytes.size() - checksumBytes);
    std::uint32_t stored = 0;
    for (std::size_t i = 0; i < checksumBytes; ++i)
        stored |= std::uint32_t{static_cast<unsigned char>(bytes[summed.size() + i])} << (8 * i);
    return stored == checksumOf(summed);
}

// The bytes with their last four replaced by the checksum of the rest.
std::string sealed(std::string_view bytes) {
    std::string out(bytes.substr(0, bytes.size() - checksumBytes));
    const std::uint32_t checksum = checksumOf(out);
    for (std::size_t i = 0; i < checksumBytes; ++i) out.push_back(static_cast<char>((checksum >> (8 * i)) & 0xFF));
    return out;
}

void checkAccepted(const zam::RecoveryCopy& copy) {
    using namespace zam;
    if (copy.cells.size() != std::uint64_t{copy.width} * copy.height)
        fuzz::fail("an accepted copy's cells do not fill its map");
    if (!cellsInPalette(copy.cells)) fuzz::fail("an accepted copy holds a cell outside the palette");
    if (copy.placements.size() > maxPlacements) fuzz::fail("an accepted copy holds more than 1024 placements");
    for (const Placement& placement : copy.placements) {
        if (!isOnMap(placement, copy.width, copy.height)) fuzz::fail("an accepted copy holds a placement off the map");
        if (!hasKnownKind(placement)) fuzz::fail("an accepted copy holds a placement of an unknown kind");
    }
}

void readCopy(std::string_view bytes) {
    using namespace zam;
    const bool checksumSound = checksumMatches(bytes);
    const std::filesystem::path file = fuzz::inputFile(0, bytes);
    RecoveryCopy copy;
    try {
        copy = readRecoveryCopy(file);
    } catch (const std::exception& failure) {
        const std::string message = failure.what();
        if (message == "Recovery copy " + pathText(file) + " is damaged or of another version") return;
        if (!checksumSound) fuzz::fail("a copy whose checksum fails is refused with another message", message);
        // Behind a sound checksum and frame, the settings are a project file's text, refused as one.
        if (message.empty() || message.find('\n') != std::string::npos)
            fuzz::fail("a refusal is not one line of text", message);
        return;
    }
    if (!checksumSound) fuzz::fail("a copy whose checksum fails is accepted");
    checkAccepted(copy);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = zam::fuzz::bytesOf(data, size);
    readCopy(bytes);
    if (bytes.size() >= checksumBytes && !checksumMatches(bytes)) readCopy(sealed(bytes));
    return 0;
}
