/*
 * Tells a missing file from a failed status query.
 */
#include "file-status.hpp"

#include <system_error>

namespace zam {

std::filesystem::file_type probeFileType(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // Comes before the error test, since a missing file may set `error` too.
    if (status.type() == std::filesystem::file_type::not_found) return status.type();
    if (error) throw std::filesystem::filesystem_error("status", path, error);
    return status.type();
}

}  // namespace zam
