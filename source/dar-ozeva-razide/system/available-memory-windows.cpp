/*
 * Asks GlobalMemoryStatusEx, which needs dwLength set before the call, and turns its failure into
 * none.
 */
#include "system/available-memory.hpp"

#include <windows.h>

namespace zam {

std::optional<std::uint64_t> availableMemory() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status)) return std::nullopt;
    return status.ullAvailPhys;
}

}  // namespace zam
