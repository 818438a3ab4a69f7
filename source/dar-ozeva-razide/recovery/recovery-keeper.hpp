#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "document/editor-core.hpp"
#include "recovery/recovery-copy.hpp"
#include "system/process-lock.hpp"

namespace zam {

using RecoveryClock = std::chrono::steady_clock;

// A copy is taken once edits pause this long, and at the latest this long after the first edit it
// does not show yet, so it is never more than a few seconds behind.
inline constexpr std::chrono::milliseconds recoveryQuietTime{1000};
inline constexpr std::chrono::milliseconds recoveryLongestDelay{4000};
// How often the main loop looks in while the writer works, to learn its outcome.
inline constexpr std::chrono::milliseconds recoveryPollTime{100};

enum class RecoveryJob : std::uint8_t { None, Prepare, Write, Remove };

// The thread that writes and removes the copy, and the one snapshot it works on. While `busy`, the
// snapshot belongs to the thread; otherwise to the main thread, which fills it in place.
struct RecoveryWriter {
    std::filesystem::path file;
    std::mutex mutex;
    std::condition_variable wake;
    RecoveryJob job = RecoveryJob::None;
    bool busy = false;
    bool stopping = false;
    bool writeFailed = false;  // the last write failed, until the main thread notices
    std::size_t prepareBytes = 0;
    RecoveryCopy snapshot;
    std::thread thread;

    RecoveryWriter() = default;
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;
    ~RecoveryWriter();  // finishes the job in hand, then ends the thread
};

// Keeps the recovery copy of one open project for as long as the editor runs on it.
struct RecoveryKeeper {
    std::filesystem::path copyFile;
    ProcessLock lock;  // none where its folder cannot hold one: copies are still tried
    std::unique_ptr<RecoveryWriter> writer;
    std::uint64_t seenRevision = 0;
    std::uint64_t keptRevision = 0;                        // the revision the last copy handed to the writer shows
    std::optional<RecoveryClock::time_point> firstUnkept;  // the first change the copy does not show
    RecoveryClock::time_point lastChange{};
    bool copyMayExist = false;  // this editor wrote or recovered a copy that no rule removed yet
};

// Takes the project's lock in `lockFolder` (beside the copies in `folder` when not given) and starts
// the writer; none when another editor running on the same project holds the lock, so that one alone
// keeps and offers the copy. The lock goes, file and all, with the keeper.
std::unique_ptr<RecoveryKeeper> startRecoveryKeeper(const std::filesystem::path& folder, const EditorDocument& document,
                                                    const std::optional<std::filesystem::path>& lockFolder = {});

// The copy left for this project, when there is one; raises readRecoveryCopy's failure for a copy that
// cannot be read, which stays where it is.
std::optional<RecoveryCopy> findRecoveryCopy(const RecoveryKeeper& keeper, const EditorDocument& document);

// Moves a copy that cannot be read out of the way, to `<key>.unreadable-<seconds>.recovery` beside
// it, so it is kept untouched while this editor keeps copies of its own; returns where it now is. Its
// modification time becomes the present, from which its age is counted until it is retired. Fails
// with the file system's error when it cannot be moved.
std::filesystem::path setAsideUnreadableCopy(const RecoveryKeeper& keeper);

// Recover: the document becomes the copy's in one edit, so one undo leads back to the state on disk;
// marked modified, title "recovered". The copy stays until a rule removes it. Fails, changing
// nothing, when the copy's dimensions are not the level's.
void recoverFromCopy(RecoveryKeeper& keeper, EditorCore& core, RecoveryCopy copy);

// Removes the copy once the writer has finished what it has in hand.
void discardRecoveryCopy(RecoveryKeeper& keeper);

// Called by the main loop after every batch of events: hands a snapshot of a modified document to
// the writer when due, removes the copy once the document equals its saved state again (a save,
// undo or redo back to it), and shows "recovery copy not written" in the title after a failed write;
// the next edit tries again. The copy is written or removed only while this editor holds the
// project's lock: a lock file removed under it is taken again, and one that another editor took
// meanwhile leaves that editor the copy, the title saying "recovery copy not written".
void keepRecoveryCopy(RecoveryKeeper& keeper, EditorCore& core, RecoveryClock::time_point now);

// How long the main loop may sleep without events before keepRecoveryCopy has something to do; none
// when it has nothing to wait for.
std::optional<std::chrono::milliseconds> recoveryWait(const RecoveryKeeper& keeper, const EditorDocument& document,
                                                      RecoveryClock::time_point now);

// Returns once the writer has finished the job it has in hand.
void waitForRecoveryWriter(RecoveryKeeper& keeper);

// At close: waits for the writer and removes the copy when the document is unmodified.
void finishRecovery(RecoveryKeeper& keeper, const EditorDocument& document);

}  // namespace zam
