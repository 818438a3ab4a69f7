#pragma once

/* Read by the C translation unit that holds stb_image as well as by C++. */
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The allocator of decoded pictures: malloc, with the pages of a big block asked for at once, so a
   big map's visual does not pay one fault per 4 KiB page while it is decoded. */
void* allocatePictureMemory(size_t size);

#ifdef __cplusplus
}
#endif
