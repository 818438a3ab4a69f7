#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

#include "file-bytes-producer.hpp"
#include "level-model.hpp"

namespace zam {

// No bound on what a pipe may deliver to readFileBytes.
inline constexpr std::uint64_t unboundedFileBytes = std::numeric_limits<std::uint64_t>::max();

// Reads a whole file in binary mode. Fails with "Could not open ", "Could not determine size of "
// or "Could not read " followed by the path. A pipe or FIFO has no size to ask for: it is read to
// its end, and one that delivers more than `maxPipeBytes` (the most its format can hold) fails
// with "Could not read ".
Bytes readFileBytes(const std::filesystem::path& path, std::uint64_t maxPipeBytes = unboundedFileBytes);

// Replaces the file at `path` with `bytes`, creating missing parent directories. The bytes go to an
// anonymous temporary file (a named one beside the target where the file system has none) that gets
// the target's name only once complete, so a failure or a kill leaves any previous file untouched
// and no temporary behind. A symbolic link is written through; a device, FIFO or socket at `path`
// is written in place, as a plain write would. Fails with "Could not create " or "Could not write "
// + path.
void writeFileBytes(const std::filesystem::path& path, std::string_view bytes);

// writeFileBytes with the bytes taken from `produce` while they are written, so a big file is never
// whole in memory. Same replacement, guarantees and messages; a failure raised by `produce` passes
// through unchanged and, like a failed write, leaves any previous file untouched and no temporary.
void writeFileBytes(const std::filesystem::path& path, const FileBytesProducer& produce);

// writeFileBytes for creation, which never overwrites: the complete file takes the name only where
// nothing has it, so anything that appeared there after the creator's own existence check (a file, a
// symbolic link, a directory) stays as it is, and the write fails with `existsMessage` followed by the
// path, the message of that check. Otherwise the same guarantees and messages.
void createFileBytes(const std::filesystem::path& path, std::string_view bytes, std::string_view existsMessage);
void createFileBytes(const std::filesystem::path& path, const FileBytesProducer& produce,
                     std::string_view existsMessage);

}  // namespace zam

namespace zam {

// The replace-by-rename core of writeFileBytes, for writers with their own failure texts: an open
// failure raises `createFailure`, any later failure `writeFailure`, each used as the whole message.
// Does not create parent directories.
void replaceFileContents(const std::filesystem::path& path, std::string_view bytes, const std::string& createFailure,
                         const std::string& writeFailure);

// replaceFileContents for creation: false, with nothing written, where anything has the name when the
// complete file would take it, at the start or by then.
[[nodiscard]] bool createFileContents(const std::filesystem::path& path, std::string_view bytes,
                                      const std::string& createFailure, const std::string& writeFailure);

}  // namespace zam
