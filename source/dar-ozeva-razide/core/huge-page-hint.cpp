#include "huge-page-hint.hpp"

// Any C library header tells whether the library is glibc.
#include <cstdlib>

#if defined(__GLIBC__)
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>
#endif

namespace zam {

namespace {

constexpr std::string_view hugePageTunable = "glibc.malloc.hugetlb";

}  // namespace

std::optional<std::string> tunablesWithHugePageHint(const std::optional<std::string>& current,
                                                    std::string_view hugePageSetting) {
    // The tunable is read once, as the process starts; a value the user set is theirs to keep.
    if (current && current->find(hugePageTunable) != std::string::npos) return std::nullopt;
    if (hugePageSetting.empty() || hugePageSetting.find("[never]") != std::string_view::npos) return std::nullopt;
    std::string tunables = std::string(hugePageTunable) + "=1";
    if (current && !current->empty()) tunables = *current + ":" + tunables;
    return tunables;
}

#if defined(__GLIBC__)

void restartWithHugePageHint(char* argv[]) {
    constexpr const char* variable = "GLIBC_TUNABLES";
    std::optional<std::string> current;
    if (const char* value = std::getenv(variable)) current = value;
    std::ifstream settingFile("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string setting;
    std::getline(settingFile, setting);
    const std::optional<std::string> tunables = tunablesWithHugePageHint(current, setting);
    if (!tunables) return;
    // The program's own file by its real name, which also names the process as before.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return;
    if (::setenv(variable, tunables->c_str(), 1) != 0) return;
    ::execv(program.c_str(), argv);
    // Still here: the restart failed and the program goes on with the environment it was given.
    if (current) {
        ::setenv(variable, current->c_str(), 1);
    } else {
        ::unsetenv(variable);
    }
}

#else

void restartWithHugePageHint(char*[]) {}

#endif

}  // namespace zam
