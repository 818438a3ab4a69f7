#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <ostream>

namespace zam {

// How long a copy no project can open any more stays in the recovery folder, counted from the file's
// last change: its last write, or its setting aside as unreadable.
inline constexpr std::chrono::days recoveryRetirementAge{30};

// Where a copy that cannot be read is set aside, beside it: `<key>.unreadable-<seconds>.recovery`.
std::filesystem::path setAsidePath(const std::filesystem::path& copyFile, std::int64_t secondsSince1970);

// Keeps the recovery folder `folder` to what can still be recovered, at the editor's start; the
// project's locks are in `lockFolder`. Removes the lock files in `folder` that no running editor
// holds (a killed editor's, or an older editor's that kept them there). Deletes the copies of
// projects whose file no longer exists, once older than recoveryRetirementAge at `now`, unless an
// editor holds their project's lock; and the copies set aside as unreadable, once older than that.
// Nothing younger, nothing whose project exists, nothing else in the folder; a copy that cannot be
// read stays where it is until its project is opened. Each deletion is one line on `report`. Never
// fails: what cannot be looked at or removed stays.
void tidyRecoveryFolder(const std::filesystem::path& folder, const std::filesystem::path& lockFolder,
                        std::filesystem::file_time_type now, std::ostream& report);

}  // namespace zam
