#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace zam {

// A lock on a file that the system lets go of when its process ends, however it ends: a crashed
// editor never leaves a lock behind that blocks the next holder. Letting go of it removes the file:
// on Linux only while still holding it and only when its name still names the locked file (never a
// newer holder's); on Windows the system deletes it as the handle closes, at a kill too. Owns the open
// file.
struct ProcessLock {
    std::intptr_t handle = -1;   // the descriptor, or the Windows handle; -1 for none
    std::filesystem::path path;  // the name it was taken through

    ProcessLock() = default;
    ProcessLock(std::intptr_t held, std::filesystem::path name);
    ProcessLock(ProcessLock&& other) noexcept;
    ProcessLock& operator=(ProcessLock&& other) noexcept;
    ProcessLock(const ProcessLock&) = delete;
    ProcessLock& operator=(const ProcessLock&) = delete;
    ~ProcessLock();
};

// A lock found held is tried this many times more, this far apart, before it counts as another's: a
// holder that is only letting go of a stale lock (tidying at another editor's start) has it for an
// instant.
inline constexpr int lockHeldRetries = 2;
inline constexpr std::chrono::milliseconds lockHeldPause{10};

// Takes the lock of `path`, creating the file when missing: on Linux an exclusive flock on a file
// that the name still names once locked, on Windows the file opened with no sharing and deleted at
// its close. Empty when another holder has it, in this process or another. Fails with
// "Could not create " + path when the file cannot be opened for another reason.
std::optional<ProcessLock> tryLockFile(const std::filesystem::path& path);

// A lock file can be removed under its holder (by hand, or with the folder of runtime files); a
// second process would then lock a new file at the name, and both would believe they hold the lock.
// True while `lock`'s name still names the file it holds; otherwise the lock is taken again through
// the name, and false when another holder has it now (the old lock is kept, to try again later). A
// lock that holds nothing has nothing to keep: true. Fails as tryLockFile does.
bool keepLockFile(ProcessLock& lock);

}  // namespace zam
