#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "file-system-calls.hpp"

namespace zam {

// A regular file read piece by piece at chosen offsets, for scans of big files that need only a
// small window of them in memory at a time.
struct FilePieces {
    std::filesystem::path path;
    SystemFile file;
    std::uint64_t size = 0;
};

// Opens a regular file for reading in pieces. Fails with "Could not open " + path where
// readFileBytes would; empty for anything that is no regular file (a pipe, a device), which the
// caller reads whole with readFileBytes instead.
std::optional<FilePieces> openFilePieces(const std::filesystem::path& path);

// Reads exactly `count` bytes at `offset`; fails with "Could not read " + path.
void readPiece(const FilePieces& file, std::uint64_t offset, char* out, std::size_t count);

}  // namespace zam
