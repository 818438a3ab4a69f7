#pragma once

#include <filesystem>
#include <string_view>

#include "system/file-time.hpp"

namespace zam {

// Creates a new file at `path` holding `bytes`, only where nothing is there: anything that appears at
// the name first, a symbolic link included, makes it fail rather than be written through. Fails with
// "Could not create " or "Could not write " + path; a failed write removes the new file. Returns the
// file system's stamp of the write, taken through the new file.
FileTime createFileExclusively(const std::filesystem::path& path, std::string_view bytes);

}  // namespace zam
