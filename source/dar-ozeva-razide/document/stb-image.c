/* The one translation unit that holds stb_image's implementation for the whole editor. */
#include <stdlib.h>

#include "document/picture-memory.hpp"

#define STBI_MALLOC(size) allocatePictureMemory(size)
#define STBI_REALLOC(memory, size) realloc(memory, size)
#define STBI_FREE(memory) free(memory)
/* File names handed to stb_image are UTF-8; on Windows it opens them through their wide form. */
#define STBI_WINDOWS_UTF8
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
