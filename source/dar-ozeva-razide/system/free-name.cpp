/*
 * Looks at the name without following a link, then removes what it finds unless that is a
 * directory.
 */
#include "system/free-name.hpp"

#include <stdexcept>
#include <string>
#include <system_error>

#include "path-text.hpp"

namespace zam {

void freeName(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    // This is tested before the error, since a missing name may set the error too.
    if (status.type() == fs::file_type::not_found) return;
    if (!error && status.type() == fs::file_type::directory)
        throw std::runtime_error("Cannot use " + pathText(path) + ": a directory is in the way");
    if (!error) fs::remove(path, error);
    if (error) throw std::runtime_error("Cannot use " + pathText(path) + ": " + error.message());
}

}  // namespace zam
