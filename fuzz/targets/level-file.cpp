// The compiled level reader: any bytes either fail with a message or give a level, and a level
// that reads and passes validation writes and reads back equal, to the same bytes.
#include <stdexcept>

#include "compiled-level-file.hpp"
#include "compiled-level-writer.hpp"
#include "fuzz-support.hpp"
#include "validation.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zam;
    CompiledLevel level;
    try {
        level = decodeLevel(fuzz::bytesOf(data, size));
    } catch (const std::exception&) {
        return 0;
    }

    Bytes written;
    try {
        written = encodeLevel(level);
    } catch (const std::exception& refusal) {
        // Only validation may refuse a level that reads.
        if (!hasError(validateLevel(level))) fuzz::fail("a valid level that reads does not write", refusal.what());
        return 0;
    }
    CompiledLevel again;
    try {
        again = decodeLevel(written);
    } catch (const std::exception& failure) {
        fuzz::fail("a written level does not read", failure.what());
    }
    if (again != level) fuzz::fail("a level does not read back equal");
    if (encodeLevel(again) != written) fuzz::fail("a level does not write the same bytes twice");
    return 0;
}
