#pragma once

#include <compare>
#include <cstdint>

namespace zam {

// When the file system stamped a file's last write, in its own clock and granularity. Two stamps of
// one file system compare truly where the system's clock would not: a coarse file system may stamp a
// write with a time earlier than the clock read just before it.
struct FileTime {
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;

    friend auto operator<=>(const FileTime&, const FileTime&) = default;
};

// A stamp of Windows, in 100-nanosecond ticks since 1601.
inline FileTime fileTimeOfTicks(std::uint64_t ticks) {
    return {static_cast<std::int64_t>(ticks / 10000000), static_cast<std::int64_t>(ticks % 10000000) * 100};
}

}  // namespace zam
