#include "recovery/recovery-folder.hpp"

#include <cstdlib>

namespace zam {

std::optional<std::filesystem::path> recoveryFolder() {
    // The wide variable: the ANSI one cannot spell every user name.
    const wchar_t* value = _wgetenv(L"LOCALAPPDATA");
    if (!value || !*value) return std::nullopt;
    const std::filesystem::path local(value);
    if (!local.is_absolute()) return std::nullopt;
    return local / "dar-ozeva-razide" / "recovery";
}

std::filesystem::path recoveryLockFolder(const std::filesystem::path& copies) { return copies; }

}  // namespace zam
