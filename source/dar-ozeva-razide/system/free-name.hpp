#pragma once

#include <filesystem>

namespace zam {

// Makes `path` free for a file of the editor's own, at a name the author never chose: whatever is
// there that is no directory (a file, a symbolic link, a FIFO) is removed, and removing a name never
// follows a link. A directory there, or a removal that fails, raises
// "Cannot use <path>: ..." naming why; nothing is removed then.
void freeName(const std::filesystem::path& path);

}  // namespace zam
