// The JPEG size probe: any bytes either fail with one of its two messages or give a size, and only
// bytes that start like a JPEG give one.
#include <stdexcept>
#include <string>

#include "compiled-level-file.hpp"
#include "fuzz-support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zam;
    const std::string_view bytes = fuzz::bytesOf(data, size);
    try {
        probeJpegSize(bytes);
    } catch (const std::runtime_error& failure) {
        const std::string message = failure.what();
        if (message != "Asset is not a JPEG file" && message != "JPEG dimensions could not be recovered")
            fuzz::fail("the probe fails with an unknown message", message);
        if ((message == "Asset is not a JPEG file") == (hasJpegStart(bytes) && bytes.size() >= 4))
            fuzz::fail("the probe's two failures disagree with the start check", message);
        return 0;
    }
    if (!hasJpegStart(bytes)) fuzz::fail("the probe measures bytes that do not start like a JPEG");
    return 0;
}
