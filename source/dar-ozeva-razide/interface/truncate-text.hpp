#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zam {

// At most n bytes: unchanged when it fits, else the first n bytes for n <= 3, else the first n - 3
// bytes and "...". Bytes, not characters, are counted.
std::string truncateText(std::string_view text, std::size_t n);

}  // namespace zam
