#pragma once

#include <filesystem>
#include <optional>

namespace zam {

// The folder of the editor's recovery copies, in the user's state folder and never among a project's
// files: `$XDG_STATE_HOME/dar-ozeva-razide/recovery` (a relative or empty XDG_STATE_HOME counts as
// unset), else `$HOME/.local/state/dar-ozeva-razide/recovery`; on Windows
// `%LOCALAPPDATA%\dar-ozeva-razide\recovery`. None when the environment names no such place.
std::optional<std::filesystem::path> recoveryFolder();

// The folder of the locks that keep a second editor off a project's copy, whose copies are in
// `copies`: where the desktop keeps the session's runtime files, `$XDG_RUNTIME_DIR/dar-ozeva-razide`
// (a relative or empty XDG_RUNTIME_DIR counts as unset), which the system clears at logout; else
// `copies` itself. On Windows `copies`, where each lock file goes with its process.
std::filesystem::path recoveryLockFolder(const std::filesystem::path& copies);

}  // namespace zam
