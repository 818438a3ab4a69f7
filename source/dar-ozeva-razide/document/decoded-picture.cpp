/*
 * Decodes pictures to RGBA pixels from two sources: JPEG bytes in memory, and an open file that
 * stb_image reads through callbacks. The callbacks share one FileReading, whose offset moves with
 * each read and skip. Both ways leave the pixels owned by the returned picture.
 */
#include "document/decoded-picture.hpp"

#include <stb_image.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>

#include "document/picture-memory.hpp"

namespace zam {

namespace {

// Where stb_image has read an open file to, through reads at an offset of their own.
struct FileReading {
    const SystemFile& file;
    std::uint64_t offset = 0;
    bool ended = false;
};

int readSome(void* user, char* data, int size) {
    FileReading& reading = *static_cast<FileReading*>(user);
    const std::int64_t got =
        size <= 0 ? 0 : readUpTo(reading.file, data, static_cast<std::size_t>(size), reading.offset);
    // A short read marks the end even when it delivered some bytes, and so does a failed one.
    if (got < size) reading.ended = true;
    if (got <= 0) return 0;
    reading.offset += static_cast<std::uint64_t>(got);
    return static_cast<int>(got);
}

// A negative count steps back over bytes already read.
void skipSome(void* user, int count) {
    FileReading& reading = *static_cast<FileReading*>(user);
    // Stepping back past the start stops at 0: offset 10 with count -25 gives 0. Widening before
    // the negation keeps the smallest int from overflowing.
    if (count < 0 && static_cast<std::uint64_t>(-static_cast<std::int64_t>(count)) > reading.offset) {
        reading.offset = 0;
    } else {
        reading.offset = static_cast<std::uint64_t>(static_cast<std::int64_t>(reading.offset) + count);
    }
    // The position has moved, so the next read has to find the end anew.
    reading.ended = false;
}

int atEnd(void* user) { return static_cast<FileReading*>(user)->ended ? 1 : 0; }

}  // namespace

void PictureFree::operator()(unsigned char* pixels) const { std::free(pixels); }

DecodedPicture decodeVisualPicture(std::string_view jpeg) {
    DecodedPicture picture;
    decodeJpegRgba(jpeg, [&picture](DecodedSize size) {
        const std::size_t bytes = std::size_t{4} * size.width * size.height;
        // The picture owns the block before the decoder writes to it, so an exception during
        // decoding frees it.
        picture.pixels.reset(static_cast<unsigned char*>(allocatePictureMemory(bytes)));
        if (!picture.pixels) throw std::bad_alloc();
        picture.width = static_cast<int>(size.width);
        picture.height = static_cast<int>(size.height);
        return picture.pixels.get();
    });
    return picture;
}

DecodedPicture decodePictureFile(const SystemFile& file) {
    DecodedPicture picture;
    FileReading reading{file};
    const stbi_io_callbacks callbacks{readSome, skipSome, atEnd};
    int channels = 0;
    // The final 4 asks for four channels whatever the file holds; a failed decode returns null.
    picture.pixels.reset(stbi_load_from_callbacks(&callbacks, &reading, &picture.width, &picture.height, &channels, 4));
    return picture;
}

}  // namespace zam
