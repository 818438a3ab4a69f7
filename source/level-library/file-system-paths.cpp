/*
 * Answers path questions through the standard library's error_code overloads, so that each failure
 * can be thrown as a filesystem_error carrying a fixed operation name and the path.
 */
#include "file-system-paths.hpp"

namespace zam {

std::filesystem::path absolutePath(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) throw std::filesystem::filesystem_error("absolute", path, error);
    return absolute;
}

std::filesystem::path absoluteNormalPath(const std::filesystem::path& path) {
    return absolutePath(path).lexically_normal();
}

bool somethingAt(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    // Tested before `error`, since a missing path may set that as well and would then throw
    // instead of answering false.
    if (status.type() == std::filesystem::file_type::not_found) return false;
    if (error) throw std::filesystem::filesystem_error("exists", path, error);
    return true;
}

}  // namespace zam
