// The compiler's inspect command, run in process on the input as a level file: it either prints a
// JSON report and succeeds, or prints nothing and fails with one "error: " line.
#include <nlohmann/json.hpp>

#include <sstream>

#include "command-line.hpp"
#include "fuzz-support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zam;
    std::ostringstream out, err;
    const int exitCode = runCompiler({"inspect", fuzz::inputFile(0, fuzz::bytesOf(data, size)).string()}, out, err);
    const std::string printed = out.str();
    const std::string failure = err.str();
    if (exitCode == 0) {
        if (!failure.empty()) fuzz::fail("a successful inspect writes an error", failure);
        if (!nlohmann::json::accept(printed)) fuzz::fail("the inspect report is no JSON", printed);
    } else if (exitCode == 1) {
        if (!printed.empty()) fuzz::fail("a failed inspect prints a report", printed);
        if (!failure.starts_with("error: ") || failure.find('\n') != failure.size() - 1)
            fuzz::fail("a failed inspect is not one error line", failure);
    } else {
        fuzz::fail("inspect ends with an exit code other than 0 or 1", std::to_string(exitCode));
    }
    return 0;
}
