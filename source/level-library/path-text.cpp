/*
 * Converts between paths and UTF-8 text by copying bytes through char8_t strings, so no locale
 * takes part.
 */
#include "path-text.hpp"

namespace zam {

std::string pathText(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

std::filesystem::path pathFromText(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace zam
