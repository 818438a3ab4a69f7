/*
 * Picks the folders for recovery copies and their locks from environment variables; it only builds
 * paths and creates nothing on disk.
 */
#include "recovery/recovery-folder.hpp"

#include <cstdlib>

#include "path-text.hpp"

namespace zam {

namespace {

std::optional<std::filesystem::path> absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    // Null must be ruled out before the first character is read.
    if (!value || !*value) return std::nullopt;
    std::filesystem::path path = pathFromText(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

}  // namespace

std::optional<std::filesystem::path> recoveryFolder() {
    std::optional<std::filesystem::path> state = absoluteVariable("XDG_STATE_HOME");
    if (!state) {
        const std::optional<std::filesystem::path> home = absoluteVariable("HOME");
        if (!home) return std::nullopt;
        // A HOME of /home/u gives /home/u/.local/state here.
        state = *home / ".local" / "state";
    }
    return *state / "dar-ozeva-razide" / "recovery";
}

std::filesystem::path recoveryLockFolder(const std::filesystem::path& copies) {
    const std::optional<std::filesystem::path> runtime = absoluteVariable("XDG_RUNTIME_DIR");
    // Without a usable runtime folder, locks sit beside the copies.
    return runtime ? *runtime / "dar-ozeva-razide" : copies;
}

}  // namespace zam
