/*
 * Creates the file, writes until no bytes are left, reads the stamp through the same handle and
 * closes it. One flag carries a failure through these steps, so the handle is closed before the
 * file is deleted and the error thrown.
 */
#include "system/exclusive-file.hpp"

#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "path-text.hpp"

namespace zam {

FileTime createFileExclusively(const std::filesystem::path& path, std::string_view bytes) {
    // CREATE_NEW fails on anything at the name, a symbolic link included.
    const HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("Could not create " + pathText(path));
    bool written = true;
    while (written && !bytes.empty()) {
        // WriteFile takes a 32-bit count.
        const auto asked = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), std::size_t{1} << 30));
        DWORD done = 0;
        // A call that succeeds but writes nothing counts as a failure; otherwise the loop could go
        // on forever.
        written = ::WriteFile(file, bytes.data(), asked, &done, nullptr) != 0 && done > 0;
        bytes.remove_prefix(done);
    }
    FILETIME stamp{};
    written = written && ::GetFileTime(file, nullptr, nullptr, &stamp) != 0;
    // CloseHandle stands before the flag so that it runs after a failed write too.
    written = ::CloseHandle(file) != 0 && written;
    if (!written) {
        ::DeleteFileW(path.c_str());
        throw std::runtime_error("Could not write " + pathText(path));
    }
    return fileTimeOfTicks((std::uint64_t{stamp.dwHighDateTime} << 32) | stamp.dwLowDateTime);
}

}  // namespace zam
