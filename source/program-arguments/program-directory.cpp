/*
 * Reads the program's path from Linux's /proc/self/exe link; if that fails, both functions return
 * an empty path.
 */
#include "program-directory.hpp"

#include <system_error>

namespace zam {

std::filesystem::path programFile() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program;
}

std::filesystem::path programDirectory() { return programFile().parent_path(); }

}  // namespace zam
