/*
 * Cuts text to a byte budget, dots included: "Teleport" at 6 gives "Tel...".
 */
#include "interface/truncate-text.hpp"

namespace zam {

std::string truncateText(std::string_view text, std::size_t n) {
    if (text.size() <= n) return std::string(text);
    if (n <= 3) return std::string(text.substr(0, n));
    return std::string(text.substr(0, n - 3)) + "...";
}

}  // namespace zam
