#pragma once

#include <filesystem>

#include "level-model.hpp"

namespace zam {

// A zero-filled buffer of `size` bytes for large outputs. Filling fresh multi-megabyte memory is
// dominated by page faults, so on Linux the buffer asks for huge pages before its first touch.
Bytes freshBytes(std::size_t size);

// Reads a whole file in binary mode. Fails with "Could not open ", "Could not determine size of "
// or "Could not read " followed by the path.
Bytes readFileBytes(const std::filesystem::path& path);

// Replaces the file at `path` with `bytes`, creating missing parent directories. The bytes go to a
// temporary file beside the target that is renamed over it only once complete, so a failure leaves
// any previous file untouched. Fails with "Could not create " or "Could not write " + path.
void writeFileBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace zam

namespace zam {

// The replace-by-rename core of writeFileBytes, for writers with their own failure texts: an open
// failure raises `createFailure`, any later failure `writeFailure`, each used as the whole message.
// Does not create parent directories.
void replaceFileContents(const std::filesystem::path& path, std::string_view bytes,
                         const std::string& createFailure, const std::string& writeFailure);

}  // namespace zam
