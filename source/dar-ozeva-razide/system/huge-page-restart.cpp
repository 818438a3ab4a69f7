#include "system/huge-page-restart.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "program-directory.hpp"
#include "system/huge-page-hint.hpp"

namespace zam {

// Every system this file is built for (all but Windows) runs glibc here; a C library without the
// tunable would ignore it, and the restart would cost one exec.
void restartWithHugePageHint(char* argv[]) {
    constexpr const char* variable = "GLIBC_TUNABLES";
    std::optional<std::string> current;
    if (const char* value = std::getenv(variable)) current = value;
    std::ifstream settingFile("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string setting;
    std::getline(settingFile, setting);
    const std::optional<std::string> tunables = tunablesWithHugePageHint(current, setting);
    if (!tunables) return;
    // The program's own file by its real name, which also keeps the process's name.
    const std::filesystem::path program = programFile();
    if (program.empty()) return;
    if (::setenv(variable, tunables->c_str(), 1) != 0) return;
    ::execv(program.c_str(), argv);
    // Still here: the restart failed and the program goes on with the environment it was given.
    if (current) {
        ::setenv(variable, current->c_str(), 1);
    } else {
        ::unsetenv(variable);
    }
}

}  // namespace zam
