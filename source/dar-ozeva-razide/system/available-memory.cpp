/*
 * Reads /proc/meminfo whole, then picks one number out of the text; the parsing touches no file,
 * so it works on text from elsewhere too.
 */
#include "system/available-memory.hpp"

#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

namespace zam {

std::optional<std::uint64_t> memAvailableOf(std::string_view meminfo) {
    constexpr std::string_view key = "MemAvailable:";
    // A match counts only at the start of the text or right after a newline, so the key inside a
    // longer name is passed over.
    std::size_t at = meminfo.find(key);
    while (at != std::string_view::npos && at != 0 && meminfo[at - 1] != '\n') at = meminfo.find(key, at + 1);
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view rest = meminfo.substr(at + key.size());
    // With nothing but spaces left the search gives npos, which min cuts to the length
    // remove_prefix allows.
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    std::uint64_t kibibytes = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), kibibytes);
    if (error != std::errc{} || end == rest.data()) return std::nullopt;
    if (std::string_view(end, rest.data() + rest.size() - end).substr(0, 3) != " kB") return std::nullopt;
    return kibibytes * 1024;
}

std::optional<std::uint64_t> availableMemory() {
    std::ifstream file("/proc/meminfo");
    if (!file) return std::nullopt;
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return memAvailableOf(text);
}

}  // namespace zam
