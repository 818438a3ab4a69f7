#include "system/process-lock.hpp"

#include <windows.h>

#include <stdexcept>
#include <utility>

#include "path-text.hpp"

namespace zam {

namespace {

void closeHandle(std::intptr_t handle) {
    if (handle != -1) CloseHandle(reinterpret_cast<HANDLE>(handle));
}

}  // namespace

ProcessLock::ProcessLock(ProcessLock&& other) noexcept : handle(std::exchange(other.handle, -1)) {}

ProcessLock& ProcessLock::operator=(ProcessLock&& other) noexcept {
    if (this != &other) {
        closeHandle(handle);
        handle = std::exchange(other.handle, -1);
    }
    return *this;
}

ProcessLock::~ProcessLock() { closeHandle(handle); }

std::optional<ProcessLock> tryLockFile(const std::filesystem::path& path) {
    // No sharing at all: while this handle is open, every other open of the file fails.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return ProcessLock(reinterpret_cast<std::intptr_t>(file));
    if (GetLastError() == ERROR_SHARING_VIOLATION) return std::nullopt;
    throw std::runtime_error("Could not create " + pathText(path));
}

}  // namespace zam
