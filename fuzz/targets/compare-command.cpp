// The compiler's compare command, run in process on the input's two halves as two files: it
// always reports, and halves that are equal have no differences at all.
#include <sstream>

#include "command-line.hpp"
#include "fuzz-support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zam;
    const std::string_view bytes = fuzz::bytesOf(data, size);
    const std::string_view left = bytes.substr(0, size / 2);
    const std::string_view right = bytes.substr(size / 2);
    std::ostringstream out, err;
    const int exitCode =
        runCompiler({"compare", fuzz::inputFile(0, left).string(), fuzz::inputFile(1, right).string()}, out, err);
    const std::string printed = out.str();
    if (!err.str().empty()) fuzz::fail("compare fails on readable files", err.str());
    if (exitCode != 0 && exitCode != 1) fuzz::fail("compare ends with an exit code other than 0 or 1");
    const std::string sizes =
        "left bytes: " + std::to_string(left.size()) + "\nright bytes: " + std::to_string(right.size()) + "\n";
    if (!printed.starts_with(sizes)) fuzz::fail("compare reports the wrong sizes", printed);
    if (left == right && (exitCode != 0 || printed != sizes + "raw differences: 0\nmeaningful differences: 0\n"))
        fuzz::fail("equal files differ", printed);
    return 0;
}
