#pragma once

#include <filesystem>

namespace zam {

// The type of the file at `path`; `not_found` when nothing is there. Any other failure to read the
// status raises the file system's error naming "status".
std::filesystem::file_type probeFileType(const std::filesystem::path& path);

}  // namespace zam
