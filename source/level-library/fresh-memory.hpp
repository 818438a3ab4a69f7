#pragma once

#include <cstddef>

#include "level-model.hpp"

namespace zam {

// Asks the system for all pages of a fresh buffer at once, before its first touch: huge pages where
// the system offers them, and every page faulted in by one call instead of one trap per 4 KiB page,
// which on a virtual machine costs tens of microseconds each. Hints only: without them the buffer
// works the same, only its first touch is slower. Small buffers are left alone.
void prefaultFreshMemory(void* data, std::size_t size);

// A zero-filled buffer of `size` bytes whose pages were prefaulted before the fill.
Bytes prefaultedBytes(std::size_t size);

}  // namespace zam
