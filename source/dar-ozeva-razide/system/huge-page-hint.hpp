#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zam {

// The GLIBC_TUNABLES value to start the program over with so that glibc's malloc asks for transparent
// huge pages (glibc.malloc.hugetlb=1 after what the user gave), from the value it was started with
// (none when unset) and the system's setting (the text of /sys/kernel/mm/transparent_hugepage/enabled,
// empty when unreadable). None when no restart is wanted: the user names that tunable already, or the
// system never gives huge pages.
std::optional<std::string> tunablesWithHugePageHint(const std::optional<std::string>& current,
                                                    std::string_view hugePageSetting);

}  // namespace zam
