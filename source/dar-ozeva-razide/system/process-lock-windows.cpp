#include "system/process-lock.hpp"

#include <windows.h>

#include <stdexcept>
#include <thread>
#include <utility>

#include "path-text.hpp"

namespace zam {

namespace {

// Closing the last handle deletes the file: it was opened to be deleted at its close.
void letGo(ProcessLock& lock) {
    const std::intptr_t handle = std::exchange(lock.handle, -1);
    if (handle != -1) CloseHandle(reinterpret_cast<HANDLE>(handle));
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
    for (int heldTries = 0;; ++heldTries) {
        // No sharing at all: while this handle is open, every other open of the file fails, a deletion
        // or a rename included. The system deletes the file when the handle closes, however the
        // process ends; DELETE access lets that be asked of a file an older editor left behind.
        const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) return ProcessLock(reinterpret_cast<std::intptr_t>(file), path);
        if (GetLastError() != ERROR_SHARING_VIOLATION) throw std::runtime_error("Could not create " + pathText(path));
        if (heldTries == lockHeldRetries) return std::nullopt;
        std::this_thread::sleep_for(lockHeldPause);
    }
}

// Nothing can remove or rename the file while its handle is open without sharing.
bool keepLockFile(ProcessLock&) { return true; }

}  // namespace zam
