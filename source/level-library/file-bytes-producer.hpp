#pragma once

#include <functional>
#include <string_view>

namespace zam {

// Hands out a file's bytes piece by piece: each call returns the next piece, which stays valid until
// the next call; an empty piece ends the file. A failure is raised as an exception.
using FileBytesProducer = std::function<std::string_view()>;

}  // namespace zam
