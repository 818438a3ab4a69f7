/* The one translation unit that holds stb_image's implementation for the whole editor. */
#include <stdlib.h>

#include "document/picture-memory.hpp"

#define STBI_MALLOC(size) allocatePictureMemory(size)
#define STBI_REALLOC(memory, size) realloc(memory, size)
#define STBI_FREE(memory) free(memory)
/* JPEGs are the level library's to decode (libjpeg-turbo): stb_image reads the other pictures, the
   window icon's PNG and the runtime's BMP, and tells the size of any picture but a JPEG. */
#define STBI_NO_JPEG
/* File names handed to stb_image are UTF-8; on Windows it opens them through their wide form. */
#define STBI_WINDOWS_UTF8
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
