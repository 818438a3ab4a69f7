#include "huge-page-hint.hpp"

// Any C library header tells whether the library is glibc.
#include <cstdlib>

#if defined(__GLIBC__)
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#endif

namespace zam {

#if defined(__GLIBC__)

namespace {

constexpr std::string_view tunablesVariable = "GLIBC_TUNABLES";
constexpr std::string_view hugePageTunable = "glibc.malloc.hugetlb";

bool systemGivesHugePages() {
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text;
    std::getline(setting, text);
    return !text.empty() && text.find("[never]") == std::string::npos;
}

}  // namespace

void restartWithHugePageHint(char* argv[]) {
    const std::string variable(tunablesVariable);
    std::optional<std::string> current;
    if (const char* value = std::getenv(variable.c_str())) current = value;
    // The tunable is read once, as the process starts; a value the user set is theirs to keep.
    if (current && current->find(hugePageTunable) != std::string::npos) return;
    if (!systemGivesHugePages()) return;
    std::string tunables = std::string(hugePageTunable) + "=1";
    if (current && !current->empty()) tunables = *current + ":" + tunables;
    // The program's own file by its real name, which also names the process as before.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return;
    if (::setenv(variable.c_str(), tunables.c_str(), 1) != 0) return;
    ::execv(program.c_str(), argv);
    // Still here: the restart failed and the program goes on with the environment it was given.
    if (current) {
        ::setenv(variable.c_str(), current->c_str(), 1);
    } else {
        ::unsetenv(variable.c_str());
    }
}

#else

void restartWithHugePageHint(char*[]) {}

#endif

}  // namespace zam
