/*
 * On glibc, trims the heap; with other C libraries does nothing.
 */
#include "system/memory-return.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zam {

void returnFreedMemory() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

}  // namespace zam
