#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zam {

// Where paths and text meet. Text is UTF-8 whatever the system keeps paths in: on Windows a path's
// wide form converts to and from UTF-8, never through the ANSI code page; on Linux the bytes pass as
// they are.

// The UTF-8 text of `path`, in its native form: for messages, reports and titles.
std::string pathText(const std::filesystem::path& path);

// The path that UTF-8 `text` names: command-line arguments, project file strings, typed names.
std::filesystem::path pathFromText(std::string_view text);

}  // namespace zam
