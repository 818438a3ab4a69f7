#include "system/fresh-own-file.hpp"

#include <windows.h>

#include <aclapi.h>

#include <memory>
#include <vector>

namespace zam {

namespace {

struct LocalMemoryFree {
    void operator()(void* memory) const { ::LocalFree(memory); }
};

// The token's information of the given class, in a buffer of the size it asks for; empty on failure.
std::vector<unsigned char> tokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS kind) {
    DWORD size = 0;
    ::GetTokenInformation(token, kind, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (size == 0 || !::GetTokenInformation(token, kind, buffer.data(), size, &size)) buffer.clear();
    return buffer;
}

// Whether `owner` is whom this process's new files belong to: its user, or the owner its token gives
// new objects (an administrators' group for an elevated process).
bool ownedByThisUser(PSID owner) {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    const std::vector<unsigned char> user = tokenInformation(token, TokenUser);
    const std::vector<unsigned char> defaultOwner = tokenInformation(token, TokenOwner);
    ::CloseHandle(token);
    const bool isUser = !user.empty() && ::EqualSid(owner, reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid);
    const bool isDefaultOwner =
        !defaultOwner.empty() && ::EqualSid(owner, reinterpret_cast<const TOKEN_OWNER*>(defaultOwner.data())->Owner);
    return isUser || isDefaultOwner;
}

}  // namespace

SystemFile openFreshOwnFile(const std::filesystem::path& path, FileTime since) {
    // The name itself is opened, not what a link there leads to.
    const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ | READ_CONTROL, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return SystemFile();
    SystemFile file(reinterpret_cast<std::intptr_t>(handle));
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &information))
        return SystemFile();
    const DWORD notPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    // Windows' file systems keep write times as coarsely as 2 s (FAT), and the stamp taken through the
    // writing handle can run ahead of the one the closed file keeps: a file counts as written since
    // `since` within that granularity.
    const FileTime written = fileTimeOfTicks((std::uint64_t{information.ftLastWriteTime.dwHighDateTime} << 32) |
                                             information.ftLastWriteTime.dwLowDateTime);
    if ((information.dwFileAttributes & notPlain) != 0 || FileTime{written.seconds + 2, written.nanoseconds} < since)
        return SystemFile();
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                          &descriptor) != ERROR_SUCCESS)
        return SystemFile();
    const std::unique_ptr<void, LocalMemoryFree> held(descriptor);
    if (owner == nullptr || !ownedByThisUser(owner)) return SystemFile();
    return file;
}

}  // namespace zam
