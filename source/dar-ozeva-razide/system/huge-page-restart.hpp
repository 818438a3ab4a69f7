#pragma once

namespace zam {

// On glibc, starts this program over once (same process, arguments and environment) with the tunables
// of tunablesWithHugePageHint. The renderer's textures and other big buffers of a big map are then
// faulted in 2 MiB at a time instead of 4 KiB, which is most of the editor's start on a virtual
// machine. A hint only: where the restart cannot happen, or glibc is too old to know the tunable, the
// program runs on as it is. On Windows it does nothing.
void restartWithHugePageHint(char* argv[]);

}  // namespace zam
