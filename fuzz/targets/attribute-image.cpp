// The attribute image decoder and the map scan: any bytes either fail with a message or give a
// map, and the image of a scanned map scans to the same map.
#include <stdexcept>

#include "attribute-image.hpp"
#include "attribute-map-analysis.hpp"
#include "fuzz-support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zam;
    CompiledLevel level;
    try {
        analyseAttributeImage(decodeAttributeImage(fuzz::bytesOf(data, size)), level);
    } catch (const std::exception&) {
        return 0;
    }

    CompiledLevel again;
    try {
        analyseAttributeImage(decodeAttributeImage(encodeAttributeImage(level)), again);
    } catch (const std::exception& failure) {
        fuzz::fail("the image of a scanned map does not scan", failure.what());
    }
    if (again.width != level.width || again.height != level.height) fuzz::fail("a rescanned map changes size");
    if (again.attributes != level.attributes) fuzz::fail("a rescanned map changes its cells");
    if (again.placements != level.placements) fuzz::fail("a rescanned map changes its placements");
    return 0;
}
