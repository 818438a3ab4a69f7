#include "fresh-memory.hpp"

#include <sys/mman.h>

#include <cstdint>

namespace zam {

namespace {

constexpr std::uintptr_t hugePage = std::uintptr_t{2} << 20;
// Below this, page faults cost less than the system calls that avoid them.
constexpr std::size_t worthPrefaulting = std::size_t{1} << 20;

}  // namespace

void prefaultFreshMemory(void* data, std::size_t size) {
    if (size < worthPrefaulting) return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t pageSize = 4096;
    const std::uintptr_t first = (begin + pageSize - 1) & ~(pageSize - 1);
    const std::uintptr_t last = (begin + size) & ~(pageSize - 1);
    if (last <= first) return;
#if defined(MADV_HUGEPAGE)
    const std::uintptr_t firstHuge = (begin + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t lastHuge = (begin + size) & ~(hugePage - 1);
    if (lastHuge > firstHuge) ::madvise(reinterpret_cast<void*>(firstHuge), lastHuge - firstHuge, MADV_HUGEPAGE);
#endif
        // Older kernels refuse the request; the pages then arrive one fault at a time.
#if defined(MADV_POPULATE_WRITE)
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
    ::madvise(reinterpret_cast<void*>(first), last - first, 23);  // MADV_POPULATE_WRITE, Linux 5.14
#endif
}

Bytes prefaultedBytes(std::size_t size) {
    Bytes bytes;
    bytes.reserve(size);
    prefaultFreshMemory(bytes.data(), size);
    bytes.resize(size);
    return bytes;
}

}  // namespace zam
