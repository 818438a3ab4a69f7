#include "recovery/recovery-keeper.hpp"

#include <algorithm>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "editing/document-edit.hpp"
#include "interface/editor-title.hpp"
#include "path-text.hpp"
#include "recovery/recovery-upkeep.hpp"

namespace zam {

namespace {

void runWriter(RecoveryWriter& writer) {
    std::unique_lock<std::mutex> lock(writer.mutex);
    for (;;) {
        writer.wake.wait(lock, [&] { return writer.stopping || writer.job != RecoveryJob::None; });
        // A job handed over before the stop is still done: a close must not lose the last copy.
        if (writer.job == RecoveryJob::None) return;
        const RecoveryJob job = std::exchange(writer.job, RecoveryJob::None);
        lock.unlock();
        bool failed = false;
        try {
            if (job == RecoveryJob::Write) {
                // The cells go back to the system once written or failed: between bursts of edits the
                // editor holds no second map, and the next copy first prepares its storage again.
                const auto release = [&] { AttributeMap().swap(writer.snapshot.cells); };
                try {
                    writeRecoveryCopy(writer.snapshot, writer.file);
                } catch (...) {
                    release();
                    throw;
                }
                release();
            } else if (job == RecoveryJob::Remove) {
                std::error_code ignored;
                std::filesystem::remove(writer.file, ignored);
            } else {
                // Touching the storage here spares the main thread the page faults of the first copy.
                writer.snapshot.cells.resize(writer.prepareBytes);
            }
        } catch (const std::exception&) {
            failed = job == RecoveryJob::Write;
        }
        lock.lock();
        writer.writeFailed = writer.writeFailed || failed;
        writer.busy = false;
        writer.wake.notify_all();
    }
}

bool writerIdle(RecoveryWriter& writer) {
    const std::lock_guard<std::mutex> lock(writer.mutex);
    return !writer.busy;
}

// The main thread calls this only while the writer is idle, after filling the snapshot for a write.
void handOver(RecoveryWriter& writer, RecoveryJob job) {
    const std::lock_guard<std::mutex> lock(writer.mutex);
    writer.job = job;
    writer.busy = true;
    writer.wake.notify_all();
}

void waitForWriter(RecoveryWriter& writer) {
    std::unique_lock<std::mutex> lock(writer.mutex);
    writer.wake.wait(lock, [&] { return !writer.busy; });
}

bool takeWriteFailure(RecoveryWriter& writer) {
    const std::lock_guard<std::mutex> lock(writer.mutex);
    return std::exchange(writer.writeFailed, false);
}

// Whether the copy is still this editor's to write and remove. A keeper that could take no lock at its
// start tries its copies all the same, and so does one whose lock cannot be taken again.
bool holdsCopy(RecoveryKeeper& keeper) {
    if (keeper.lock.handle == -1) return true;
    std::error_code ignored;
    std::filesystem::create_directories(keeper.lock.path.parent_path(), ignored);
    try {
        return keepLockFile(keeper.lock);
    } catch (const std::runtime_error&) {
        return true;
    }
}

RecoveryClock::time_point snapshotDue(const RecoveryKeeper& keeper) {
    return std::min(keeper.lastChange + recoveryQuietTime, *keeper.firstUnkept + recoveryLongestDelay);
}

}  // namespace

RecoveryWriter::~RecoveryWriter() {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        wake.notify_all();
    }
    if (thread.joinable()) thread.join();
}

std::unique_ptr<RecoveryKeeper> startRecoveryKeeper(const std::filesystem::path& folder, const EditorDocument& document,
                                                    const std::optional<std::filesystem::path>& lockFolder) {
    const std::filesystem::path& projectPath = document.project.projectPath;
    const std::filesystem::path& locks = lockFolder ? *lockFolder : folder;
    auto keeper = std::make_unique<RecoveryKeeper>();
    std::error_code folderFailure;
    std::filesystem::create_directories(folder, folderFailure);
    std::filesystem::create_directories(locks, folderFailure);
    try {
        std::optional<ProcessLock> lock = tryLockFile(recoveryLockPath(locks, projectPath));
        if (!lock) return nullptr;
        keeper->lock = std::move(*lock);
    } catch (const std::runtime_error&) {
        // A folder that cannot hold the lock: copies are tried all the same, and each failed write says so.
    }
    keeper->copyFile = recoveryCopyPath(folder, projectPath);
    keeper->seenRevision = document.revision;
    keeper->keptRevision = document.revision;
    keeper->writer = std::make_unique<RecoveryWriter>();
    keeper->writer->file = keeper->copyFile;
    keeper->writer->thread = std::thread(runWriter, std::ref(*keeper->writer));
    return keeper;
}

std::optional<RecoveryCopy> findRecoveryCopy(const RecoveryKeeper& keeper, const EditorDocument& document) {
    std::error_code failure;
    if (!std::filesystem::exists(keeper.copyFile, failure)) return std::nullopt;
    RecoveryCopy copy = readRecoveryCopy(keeper.copyFile);
    // Another project whose path has the same hash: its copy is not ours to offer or to touch.
    if (copy.projectPath != document.project.projectPath) return std::nullopt;
    return copy;
}

std::filesystem::path setAsideUnreadableCopy(const RecoveryKeeper& keeper) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::filesystem::path aside =
        setAsidePath(keeper.copyFile, std::chrono::duration_cast<std::chrono::seconds>(now).count());
    std::filesystem::rename(keeper.copyFile, aside);
    // Its age is counted from now, not from when its bytes were written: it stays for the time it
    // is kept, however old it was when found.
    std::error_code ignored;
    std::filesystem::last_write_time(aside, std::filesystem::file_time_type::clock::now(), ignored);
    return aside;
}

void recoverFromCopy(RecoveryKeeper& keeper, EditorCore& core, RecoveryCopy copy) {
    EditorDocument& document = core.document;
    CompiledLevel& level = document.level;
    if (copy.width != level.width || copy.height != level.height) {
        throw std::runtime_error("Recovery copy " + pathText(keeper.copyFile) + " is of a level of " +
                                 std::to_string(copy.width) + " x " + std::to_string(copy.height) + " cells, not of " +
                                 std::to_string(level.width) + " x " + std::to_string(level.height));
    }
    EditStep step;
    step.status = "recovered";
    editDocument(core, step, [&] {
        const OverlayRect whole{0, 0, level.width, level.height};
        captureCells(document.undo, level.attributes, whole);
        level.attributes = std::move(copy.cells);
        level.placements = std::move(copy.placements);
        level.config = copy.project.config;
        document.project.parallaxPath = copy.project.parallaxPath;
        document.parallaxCopy = std::move(copy.parallaxPicture);
        followParallaxRule(document);
        markOverlayCells(core.overlay, whole);
    });
    keeper.seenRevision = document.revision;
    keeper.keptRevision = document.revision;
    keeper.copyMayExist = true;
}

void waitForRecoveryWriter(RecoveryKeeper& keeper) { waitForWriter(*keeper.writer); }

void discardRecoveryCopy(RecoveryKeeper& keeper) {
    waitForWriter(*keeper.writer);
    if (holdsCopy(keeper)) {
        std::error_code ignored;
        std::filesystem::remove(keeper.copyFile, ignored);
    }
    keeper.copyMayExist = false;
}

void keepRecoveryCopy(RecoveryKeeper& keeper, EditorCore& core, RecoveryClock::time_point now) {
    RecoveryWriter& writer = *keeper.writer;
    if (takeWriteFailure(writer)) refreshTitle(core, "recovery copy not written");
    const EditorDocument& document = core.document;
    if (document.revision != keeper.seenRevision) {
        keeper.seenRevision = document.revision;
        keeper.lastChange = now;
        if (!keeper.firstUnkept) keeper.firstUnkept = now;
    }
    if (!document.modified || document.revision == keeper.keptRevision) {
        keeper.firstUnkept.reset();
        if (!document.modified) keeper.keptRevision = document.revision;
        if (!document.modified && keeper.copyMayExist && writerIdle(writer)) {
            if (holdsCopy(keeper)) handOver(writer, RecoveryJob::Remove);
            keeper.copyMayExist = false;
        }
        return;
    }
    if (!writerIdle(writer)) return;
    const std::size_t cellBytes = document.level.attributes.size();
    if (writer.snapshot.cells.capacity() < cellBytes) {
        writer.prepareBytes = cellBytes;
        handOver(writer, RecoveryJob::Prepare);
        return;
    }
    if (now < snapshotDue(keeper)) return;
    if (!holdsCopy(keeper)) {
        // Another editor on this project took the lock after its file was removed under this one.
        refreshTitle(core, "recovery copy not written");
        keeper.keptRevision = document.revision;
        keeper.firstUnkept.reset();
        return;
    }
    takeRecoverySnapshot(writer.snapshot, document);
    handOver(writer, RecoveryJob::Write);
    keeper.keptRevision = document.revision;
    keeper.firstUnkept.reset();
    keeper.copyMayExist = true;
}

std::optional<std::chrono::milliseconds> recoveryWait(const RecoveryKeeper& keeper, const EditorDocument& document,
                                                      RecoveryClock::time_point now) {
    RecoveryWriter& writer = *keeper.writer;
    const bool removalDue = !document.modified && keeper.copyMayExist;
    if (!writerIdle(writer) || removalDue) return recoveryPollTime;
    if (!keeper.firstUnkept) return std::nullopt;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(snapshotDue(keeper) - now);
    return std::max(left, std::chrono::milliseconds{0});
}

void finishRecovery(RecoveryKeeper& keeper, const EditorDocument& document) {
    waitForWriter(*keeper.writer);
    if (!document.modified && keeper.copyMayExist) discardRecoveryCopy(keeper);
}

}  // namespace zam
