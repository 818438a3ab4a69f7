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

// On glibc, starts this program over once (same process, arguments and environment) with the tunables
// above. The renderer's textures and other big buffers of a big map are then faulted in 2 MiB at a time
// instead of 4 KiB, which is most of the editor's start on a virtual machine. A hint only: where the
// restart cannot happen, or glibc is too old to know the tunable, the program runs on as it is.
// Elsewhere it does nothing.
void restartWithHugePageHint(char* argv[]);

}  // namespace zam
