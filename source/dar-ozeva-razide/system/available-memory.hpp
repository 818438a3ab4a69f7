#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zam {

// The physical memory the system can give a program now without swapping, in bytes, as the system
// reports it (Linux: MemAvailable of /proc/meminfo; Windows: the available physical memory of
// GlobalMemoryStatusEx); none when it does not tell.
std::optional<std::uint64_t> availableMemory();

// Linux: MemAvailable of a /proc/meminfo text, in bytes; none without that line.
std::optional<std::uint64_t> memAvailableOf(std::string_view meminfo);

}  // namespace zam
