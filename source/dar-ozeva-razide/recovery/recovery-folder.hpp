#pragma once

#include <filesystem>
#include <optional>

namespace zam {

// The folder of the editor's recovery copies, in the user's state folder and never among a project's
// files: `$XDG_STATE_HOME/dar-ozeva-razide/recovery` (a relative or empty XDG_STATE_HOME counts as
// unset), else `$HOME/.local/state/dar-ozeva-razide/recovery`; on Windows
// `%LOCALAPPDATA%\dar-ozeva-razide\recovery`. None when the environment names no such place.
std::optional<std::filesystem::path> recoveryFolder();

}  // namespace zam
