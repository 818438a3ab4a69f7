#include "system/fresh-own-file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zam {

SystemFile openFreshOwnFile(const std::filesystem::path& path, FileTime since) {
    // Not blocking: a FIFO put at the name must not hold the editor until someone writes into it.
    SystemFile file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.isOpen()) return file;
    struct stat info {};
    const bool fresh = ::fstat(static_cast<int>(file.value), &info) == 0 && S_ISREG(info.st_mode) &&
                       info.st_uid == ::geteuid() && FileTime{info.st_mtim.tv_sec, info.st_mtim.tv_nsec} >= since;
    if (!fresh) return SystemFile();
    return file;
}

}  // namespace zam
