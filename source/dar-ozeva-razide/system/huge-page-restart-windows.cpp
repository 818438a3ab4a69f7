#include "system/huge-page-restart.hpp"

namespace zam {

// Windows has no glibc tunables: its big buffers get huge pages only when asked for one by one.
void restartWithHugePageHint(char*[]) {}

}  // namespace zam
