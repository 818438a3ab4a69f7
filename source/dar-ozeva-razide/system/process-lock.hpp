#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace zam {

// A lock on a file that the system lets go of when its process ends, however it ends: a crashed
// editor never leaves a lock behind. Owns the open file.
struct ProcessLock {
    std::intptr_t handle = -1;  // the descriptor, or the Windows handle; -1 for none

    ProcessLock() = default;
    explicit ProcessLock(std::intptr_t held) : handle(held) {}
    ProcessLock(ProcessLock&& other) noexcept;
    ProcessLock& operator=(ProcessLock&& other) noexcept;
    ProcessLock(const ProcessLock&) = delete;
    ProcessLock& operator=(const ProcessLock&) = delete;
    ~ProcessLock();
};

// Takes the lock of `path`, creating the file when missing: on Linux an exclusive flock, on Windows
// the file opened with no sharing. Empty when another holder has it, in this process or another.
// Fails with "Could not create " + path when the file cannot be opened for another reason.
std::optional<ProcessLock> tryLockFile(const std::filesystem::path& path);

}  // namespace zam
