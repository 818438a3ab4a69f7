#include "system/process-lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <utility>

#include "path-text.hpp"

namespace zam {

ProcessLock::ProcessLock(ProcessLock&& other) noexcept : handle(std::exchange(other.handle, -1)) {}

ProcessLock& ProcessLock::operator=(ProcessLock&& other) noexcept {
    if (this != &other) {
        if (handle >= 0) ::close(static_cast<int>(handle));
        handle = std::exchange(other.handle, -1);
    }
    return *this;
}

ProcessLock::~ProcessLock() {
    if (handle >= 0) ::close(static_cast<int>(handle));
}

std::optional<ProcessLock> tryLockFile(const std::filesystem::path& path) {
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) throw std::runtime_error("Could not create " + pathText(path));
    ProcessLock lock(descriptor);
    // flock belongs to the open file, so a second open in this same process is refused as well.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) return lock;
    if (errno == EWOULDBLOCK) return std::nullopt;
    throw std::runtime_error("Could not create " + pathText(path));
}

}  // namespace zam
