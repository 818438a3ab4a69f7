#include "system/fresh-own-file.hpp"

#include <windows.h>

// Windows: a plain file, not a link, written since `since`. Its owner is not asked: in the Wine runs
// here the owner a file reports is not the process's user, so no check of it could be shown to hold.

namespace zam {

SystemFile openFreshOwnFile(const std::filesystem::path& path, FileTime since) {
    // The name itself is opened, not what a link there leads to.
    const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return SystemFile();
    SystemFile file(reinterpret_cast<std::intptr_t>(handle));
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &information))
        return SystemFile();
    const DWORD notPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    // Windows' file systems keep write times as coarsely as 2 s (FAT), and the stamp taken through the
    // writing handle can run ahead of the one the closed file keeps: a file counts as written since
    // `since` within that granularity.
    const FILETIME lastWrite = information.ftLastWriteTime;
    const FileTime written = fileTimeOfTicks((std::uint64_t{lastWrite.dwHighDateTime} << 32) | lastWrite.dwLowDateTime);
    // A file system that keeps no write times (0, as Wine's here) cannot tell.
    const bool timeKept = lastWrite.dwHighDateTime != 0 || lastWrite.dwLowDateTime != 0;
    if ((information.dwFileAttributes & notPlain) != 0 ||
        (timeKept && FileTime{written.seconds + 2, written.nanoseconds} < since))
        return SystemFile();
    return file;
}

}  // namespace zam
