#include "system/memory-return.hpp"

namespace zam {

// The heap decommits big freed blocks itself.
void returnFreedMemory() {}

}  // namespace zam
