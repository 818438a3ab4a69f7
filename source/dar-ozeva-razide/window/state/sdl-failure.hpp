#pragma once

#include <stdexcept>

namespace zam {

// SDL's error text of the call that just failed, as the exception every SDL failure raises.
std::runtime_error sdlFailure();

}  // namespace zam
