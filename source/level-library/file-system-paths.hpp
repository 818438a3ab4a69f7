#pragma once

#include <filesystem>

namespace zam {

// The absolute form of `path`. A failure is the file system's error naming "absolute", like every
// other file system failure, not the standard library's own wording.
std::filesystem::path absolutePath(const std::filesystem::path& path);

// absolutePath, lexically normalised: the form in which projects store their paths.
std::filesystem::path absoluteNormalPath(const std::filesystem::path& path);

// Whether anything is at `path`, a symbolic link that leads nowhere included: what creation must not
// overwrite. A failure other than "not found" is the file system's error naming "exists".
bool somethingAt(const std::filesystem::path& path);

}  // namespace zam
