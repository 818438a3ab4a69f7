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

}  // namespace zam
