#include "fresh-memory.hpp"

namespace zam {

// Windows has no hint that faults in a range of fresh pages at once: its pages arrive at first touch.
void prefaultFreshMemory(void*, std::size_t) {}

Bytes prefaultedBytes(std::size_t size) { return Bytes(size, '\0'); }

}  // namespace zam
