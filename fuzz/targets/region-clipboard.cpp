// The editor's clipboard region reader: any bytes either hold no region or a block whose cells fill
// it with palette indices and whose placements stand on it; such a block's own bytes read back equal.
#include <string>
#include <string_view>

#include "attribute-palette.hpp"
#include "editing/region-clipboard.hpp"
#include "fuzz-support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zam;
    const std::string_view bytes = fuzz::bytesOf(data, size);
    const auto block = decodeRegion(bytes);
    if (!block) return 0;
    if (block->width <= 0 || block->height <= 0 ||
        block->cells.size() != static_cast<std::size_t>(block->width) * static_cast<std::size_t>(block->height))
        fuzz::fail("a block's cells do not fill its size");
    for (const char cell : block->cells)
        if (static_cast<unsigned char>(cell) >= paletteSize) fuzz::fail("a block holds no palette index");
    for (const Placement& placement : block->placements)
        if (placement.x < 0 || placement.y < 0 || placement.x >= block->width || placement.y >= block->height)
            fuzz::fail("a placement stands off its block");
    if (decodeRegion(encodeBlock(*block)) != block) fuzz::fail("a block's own bytes read back different");
    return 0;
}
