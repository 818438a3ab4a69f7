#pragma once

#include <cstddef>

namespace zam {

// A free at least this big is worth the walk through the heap that gives its pages back: a history
// step of a fill over a whole map, or the recovery copy's cells, never the few tiles of a stroke.
inline constexpr std::size_t bigFreeBytes = std::size_t{4} << 20;

constexpr bool isBigFree(std::size_t bytes) { return bytes >= bigFreeBytes; }

// Gives the pages that freed memory left in the heap back to the system. glibc keeps them in its
// arenas for allocations to come, even those of a big block, once its thresholds have grown past it,
// so resident memory would only ever grow; Windows's heap gives big blocks back by itself. To be
// called after big frees only.
void returnFreedMemory();

}  // namespace zam
