#include "system/process-lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>
#include <utility>

#include "path-text.hpp"

namespace zam {

namespace {

// Each try that finds the name changed under it starts again; a name that keeps changing is given up.
constexpr int mostNameChanges = 16;

// Whether `path` names the open file `descriptor`: not once the file was removed, nor once another
// file was made at the name.
bool namesFile(const std::filesystem::path& path, int descriptor) {
    struct stat held {};
    struct stat named {};
    if (::fstat(descriptor, &held) != 0 || ::stat(path.c_str(), &named) != 0) return false;
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Removes the file while still holding it, so no one can have taken it meanwhile, then lets go.
void letGo(ProcessLock& lock) {
    if (lock.handle < 0) return;
    const int descriptor = static_cast<int>(std::exchange(lock.handle, -1));
    if (namesFile(lock.path, descriptor)) ::unlink(lock.path.c_str());
    ::close(descriptor);
}

}  // namespace

ProcessLock::ProcessLock(std::intptr_t held, std::filesystem::path name) : handle(held), path(std::move(name)) {}

ProcessLock::ProcessLock(ProcessLock&& other) noexcept
    : handle(std::exchange(other.handle, -1)), path(std::move(other.path)) {}

ProcessLock& ProcessLock::operator=(ProcessLock&& other) noexcept {
    if (this != &other) {
        letGo(*this);
        handle = std::exchange(other.handle, -1);
        path = std::move(other.path);
    }
    return *this;
}

ProcessLock::~ProcessLock() { letGo(*this); }

std::optional<ProcessLock> tryLockFile(const std::filesystem::path& path) {
    int heldTries = 0;
    for (int changes = 0; changes < mostNameChanges;) {
        const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (descriptor < 0) throw std::runtime_error("Could not create " + pathText(path));
        // flock belongs to the open file, so a second open in this same process is refused as well.
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            ProcessLock lock(descriptor, path);
            if (namesFile(path, descriptor)) return lock;
            // Its holder removed the file between the open and the lock: the name is free, or another's.
            ++changes;
            continue;
        }
        const int failure = errno;
        const bool stillNamed = namesFile(path, descriptor);
        ::close(descriptor);
        if (failure != EWOULDBLOCK) throw std::runtime_error("Could not create " + pathText(path));
        if (!stillNamed) {
            // The holder removed the file while letting go of it: the name's next file is free.
            ++changes;
            continue;
        }
        if (heldTries++ == lockHeldRetries) return std::nullopt;
        std::this_thread::sleep_for(lockHeldPause);
    }
    throw std::runtime_error("Could not create " + pathText(path));
}

bool keepLockFile(ProcessLock& lock) {
    if (lock.handle < 0 || namesFile(lock.path, static_cast<int>(lock.handle))) return true;
    std::optional<ProcessLock> again = tryLockFile(lock.path);
    if (!again) return false;
    // The old file is no one's any more: letting go of it removes nothing.
    lock = std::move(*again);
    return true;
}

}  // namespace zam
