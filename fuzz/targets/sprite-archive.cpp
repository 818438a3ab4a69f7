// The sprite archive reader: any bytes either fail with its one message or give sprites
// whose pixels fill their sizes exactly.
#include <stdexcept>
#include <string>

#include "fuzz-support.hpp"
#include "sprite-archive.hpp"

namespace {

void checkBlock(const zam::PixelBlock& block) {
    if (block.width < 0 || block.height < 0) zam::fuzz::fail("a sprite has a negative size");
    // Four bytes a pixel, so a 2 by 3 sprite needs 24. The sign check comes first because a
    // negative size would wrap to a huge unsigned value here.
    if (block.rgba.size() != static_cast<std::size_t>(block.width) * static_cast<std::size_t>(block.height) * 4)
        zam::fuzz::fail("a sprite's pixels do not fill its size");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zam;
    SpriteArchive archive;
    try {
        // Only std::runtime_error counts as a refusal; an exception of another type leaves the
        // target uncaught and ends the process as a finding.
        archive = readSpriteArchive(fuzz::bytesOf(data, size));
    } catch (const std::runtime_error& failure) {
        if (std::string(failure.what()) != "Unexpected end of all3.gfx")
            fuzz::fail("the archive reader fails with an unknown message", failure.what());
        return 0;
    }
    // Turret frames are nested by style and team, while gates are a flat list.
    for (const auto& style : archive.turrets)
        for (const auto& team : style)
            for (const PixelBlock& frame : team) checkBlock(frame);
    for (const PixelBlock& gate : archive.gates) checkBlock(gate);
    return 0;
}
