#pragma once

#include <filesystem>

namespace zam {

// The directory of the running program (symbolic links resolved); empty when the system cannot tell.
std::filesystem::path programDirectory();

}  // namespace zam
