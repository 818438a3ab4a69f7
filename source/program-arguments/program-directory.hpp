#pragma once

#include <filesystem>

namespace zam {

// The running program's own file (symbolic links resolved); empty when the system cannot tell.
std::filesystem::path programFile();

// The directory of the running program; empty when the system cannot tell.
std::filesystem::path programDirectory();

}  // namespace zam
