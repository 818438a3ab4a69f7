#include "recovery/recovery-upkeep.hpp"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "interface/editor-title.hpp"
#include "path-text.hpp"
#include "recovery/recovery-copy.hpp"
#include "system/process-lock.hpp"

namespace zam {

namespace {

constexpr std::string_view copySuffix = ".recovery";
constexpr std::string_view lockSuffix = ".lock";
constexpr std::string_view setAsideMark = ".unreadable-";

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

// `<key>.unreadable-<seconds>.recovery`, as setAsidePath names it.
bool isSetAsideName(std::string_view name) {
    if (!endsWith(name, copySuffix)) return false;
    name.remove_suffix(copySuffix.size());
    const std::size_t mark = name.rfind(setAsideMark);
    if (mark == std::string_view::npos || mark == 0) return false;
    const std::string_view seconds = name.substr(mark + setAsideMark.size());
    return !seconds.empty() && std::all_of(seconds.begin(), seconds.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct FolderContents {
    std::vector<std::filesystem::path> locks;
    std::vector<std::filesystem::path> copies;
    std::vector<std::filesystem::path> setAside;
};

// The regular files of the folder by kind; links and anything else are never followed or touched.
FolderContents listFolder(const std::filesystem::path& folder) {
    FolderContents contents;
    std::error_code failure;
    std::filesystem::directory_iterator entries(folder, failure);
    for (; !failure && entries != std::filesystem::directory_iterator(); entries.increment(failure)) {
        const std::filesystem::directory_entry& entry = *entries;
        std::error_code ignored;
        if (entry.symlink_status(ignored).type() != std::filesystem::file_type::regular) continue;
        const std::string name = pathText(entry.path().filename());
        if (isSetAsideName(name)) {
            contents.setAside.push_back(entry.path());
        } else if (endsWith(name, copySuffix)) {
            contents.copies.push_back(entry.path());
        } else if (endsWith(name, lockSuffix)) {
            contents.locks.push_back(entry.path());
        }
    }
    return contents;
}

bool olderThanRetirement(const std::filesystem::path& file, std::filesystem::file_time_type now) {
    std::error_code failure;
    const std::filesystem::file_time_type written = std::filesystem::last_write_time(file, failure);
    return !failure && now - written > recoveryRetirementAge;
}

bool projectGone(const std::filesystem::path& project) {
    std::error_code failure;
    // Only a plain "not there": a project the system cannot look at just now (permissions, say) is kept.
    return std::filesystem::status(project, failure).type() == std::filesystem::file_type::not_found;
}

// Taking a lock that no one holds and letting go of it removes its file.
void removeUnheldLock(const std::filesystem::path& lock) {
    try {
        tryLockFile(lock);
    } catch (const std::runtime_error&) {
        // One that cannot be opened stays.
    }
}

void retireOrphanedCopy(const std::filesystem::path& folder, const std::filesystem::path& lockFolder,
                        const std::filesystem::path& file, std::filesystem::file_time_type now, std::ostream& report) {
    if (!olderThanRetirement(file, now)) return;
    std::filesystem::path project;
    try {
        project = readRecoveryCopy(file).projectPath;
    } catch (const std::exception&) {
        // Left for its project's next opening, which sets it aside.
        return;
    }
    // A file under a name that is not its project's key is none of the editor's copies.
    if (recoveryCopyPath(folder, project) != file || !projectGone(project)) return;
    std::optional<ProcessLock> lock;
    try {
        lock = tryLockFile(recoveryLockPath(lockFolder, project));
        // An editor still running on the project, which was removed under it, keeps its copy.
        if (!lock) return;
    } catch (const std::runtime_error&) {
        // No lock can be held there, by this editor or another.
    }
    std::error_code failure;
    if (!std::filesystem::remove(file, failure)) return;
    report << editorWindowTitle << ": removed recovery copy " << pathText(file) << " of " << pathText(project)
           << ": the project no longer exists and the copy is more than " << recoveryRetirementAge.count()
           << " days old\n";
}

void retireSetAsideCopy(const std::filesystem::path& file, std::filesystem::file_time_type now, std::ostream& report) {
    if (!olderThanRetirement(file, now)) return;
    std::error_code failure;
    if (!std::filesystem::remove(file, failure)) return;
    report << editorWindowTitle << ": removed unreadable recovery copy " << pathText(file) << ", set aside more than "
           << recoveryRetirementAge.count() << " days ago (its project cannot be read from it)\n";
}

}  // namespace

std::filesystem::path setAsidePath(const std::filesystem::path& copyFile, std::int64_t secondsSince1970) {
    return copyFile.parent_path() / (pathText(copyFile.stem()) + std::string(setAsideMark) +
                                     std::to_string(secondsSince1970) + std::string(copySuffix));
}

void tidyRecoveryFolder(const std::filesystem::path& folder, const std::filesystem::path& lockFolder,
                        std::filesystem::file_time_type now, std::ostream& report) {
    const FolderContents contents = listFolder(folder);
    for (const std::filesystem::path& lock : contents.locks) removeUnheldLock(lock);
    for (const std::filesystem::path& copy : contents.copies) retireOrphanedCopy(folder, lockFolder, copy, now, report);
    for (const std::filesystem::path& copy : contents.setAside) retireSetAsideCopy(copy, now, report);
}

}  // namespace zam
