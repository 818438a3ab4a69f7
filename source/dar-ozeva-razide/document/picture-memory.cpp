/*
 * Allocates picture memory with malloc and prefaults it; a failed allocation returns null
 * untouched.
 */
#include "document/picture-memory.hpp"

#include <cstdlib>

#include "fresh-memory.hpp"

extern "C" void* allocatePictureMemory(std::size_t size) {
    void* memory = std::malloc(size);
    if (memory) zam::prefaultFreshMemory(memory, size);
    return memory;
}
