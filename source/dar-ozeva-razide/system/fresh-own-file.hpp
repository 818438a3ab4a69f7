#pragma once

#include <filesystem>

#include "file-system-calls.hpp"
#include "system/file-time.hpp"

namespace zam {

// Opens for reading the file a child process of this user was to write at `path` since `since`: only
// a regular file at that very name (a symbolic link there is not followed), owned by this user and
// last written no earlier than `since`. Not open for anything else, or where it cannot be opened or
// asked. Every look goes through the open file, so nothing can be swapped in between the looks and
// the reading.
SystemFile openFreshOwnFile(const std::filesystem::path& path, FileTime since);

}  // namespace zam
