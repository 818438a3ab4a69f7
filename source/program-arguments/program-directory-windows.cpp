/*
 * Asks Windows for the running program's path and takes the directory from it.
 */
#include "program-directory.hpp"

#include <windows.h>

#include <string>

namespace zam {

std::filesystem::path programFile() {
    std::wstring name(MAX_PATH, L'\0');
    while (true) {
        const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name);
        }
        // A length that fills the buffer means the path was cut short, so ask again with twice the
        // room.
        name.resize(name.size() * 2);
    }
}

std::filesystem::path programDirectory() { return programFile().parent_path(); }

}  // namespace zam
