/* stb_image_write's implementation, compiled once for the tests and the benchmarks (zam-stb-write). */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
