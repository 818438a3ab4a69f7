#include "file-system-calls.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "level-model.hpp"

namespace zam {

namespace {

int descriptorOf(const SystemFile& file) { return static_cast<int>(file.value); }

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

}  // namespace

bool closeSystemFile(std::intptr_t file) { return ::close(static_cast<int>(file)) == 0; }

SystemFile openForReading(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    return fd < 0 ? SystemFile() : SystemFile(fd);
}

std::optional<FileKind> kindOf(const SystemFile& file) {
    struct stat info {};
    if (::fstat(descriptorOf(file), &info) != 0) return std::nullopt;
    if (S_ISDIR(info.st_mode)) return FileKind::Directory;
    if (S_ISFIFO(info.st_mode)) return FileKind::Pipe;
    if (S_ISREG(info.st_mode)) return FileKind::Regular;
    return FileKind::Device;
}

std::optional<std::uint64_t> sizeOf(const SystemFile& file) {
    const off_t size = ::lseek(descriptorOf(file), 0, SEEK_END);
    if (size < 0 || ::lseek(descriptorOf(file), 0, SEEK_SET) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(size);
}

std::int64_t readUpTo(const SystemFile& file, char* out, std::size_t size, std::optional<std::uint64_t> offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got =
            offset ? ::pread(descriptorOf(file), out + done, size - done, static_cast<off_t>(*offset + done))
                   : ::read(descriptorOf(file), out + done, size - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

bool writeAll(const SystemFile& file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptorOf(file), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

WriteTarget examineTarget(const std::filesystem::path& path) {
    WriteTarget target;
    struct stat existing {};
    if (::stat(path.c_str(), &existing) != 0) {
        // A symbolic link that leads nowhere (dangling or looping) cannot be opened either.
        struct stat link {};
        target.kind = ::lstat(path.c_str(), &link) == 0 ? TargetKind::Unreachable : TargetKind::Missing;
        return target;
    }
    if (S_ISDIR(existing.st_mode)) {
        target.kind = TargetKind::Directory;
    } else if (!S_ISREG(existing.st_mode)) {
        target.kind = TargetKind::Special;
    } else {
        target.kind = TargetKind::Regular;
        std::error_code error;
        target.throughLink = std::filesystem::is_symlink(std::filesystem::symlink_status(path, error));
    }
    target.permissions = existing.st_mode & 07777;
    target.size = static_cast<std::uint64_t>(existing.st_size);
    return target;
}

SystemFile openInPlace(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    return fd < 0 ? SystemFile() : SystemFile(fd);
}

Move moveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to, Placing placing) {
    if (placing == Placing::Replace) return ::rename(from.c_str(), to.c_str()) == 0 ? Move::Done : Move::Failed;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return Move::Done;
    if (errno == EEXIST) return Move::Taken;
    // A file system (or kernel) without the flag: a second name, which a link gets only where nothing
    // is, then the first name goes.
    if (errno != EINVAL && errno != ENOSYS) return Move::Failed;
    if (::link(from.c_str(), to.c_str()) != 0) return errno == EEXIST ? Move::Taken : Move::Failed;
    ::unlink(from.c_str());
    return Move::Done;
}

namespace {

// Between two starts of write-back: big enough to keep the disk busy, small enough that the final
// sync finds little left to do.
constexpr std::size_t writeBackStep = std::size_t{8} << 20;

// Between two syncs on the side: on a virtual disk a sync waits for the host to flush what it was
// handed, in time with its size, so a big file is flushed a piece at a time while the rest is made.
constexpr std::uint64_t sideSyncStep = std::uint64_t{16} << 20;

// Syncs a file being written on a thread of its own, up to what the writer has announced; only
// files that grow past one step get the thread. A failed sync is kept for the final verdict: the
// system reports a write-back error once per open file, so the final sync may not see it again.
struct SideSync {
    int fd;
    std::mutex lock;
    std::condition_variable wake;
    std::uint64_t announced = 0;  // shared with the worker, under `lock`
    bool finished = false;
    bool failed = false;
    std::thread worker;
    std::uint64_t lastAnnounced = 0;  // the writer's own

    explicit SideSync(int descriptor) : fd(descriptor) {}
    SideSync(const SideSync&) = delete;
    SideSync& operator=(const SideSync&) = delete;
    ~SideSync() { stop(); }

    // Told after every write; wakes the worker once a step.
    void announce(std::uint64_t written) {
        if (written - lastAnnounced < sideSyncStep) return;
        lastAnnounced = written;
        if (!worker.joinable()) {
            try {
                worker = std::thread([this] { run(); });
            } catch (const std::system_error&) {
                return;  // no thread to spare: the final sync does it all
            }
        }
        {
            const std::lock_guard<std::mutex> guard(lock);
            announced = written;
        }
        wake.notify_one();
    }

    // Whether every sync on the side succeeded.
    bool stop() {
        if (worker.joinable()) {
            {
                const std::lock_guard<std::mutex> guard(lock);
                finished = true;
            }
            wake.notify_one();
            worker.join();
        }
        return !failed;
    }

    void run() {
        std::uint64_t synced = 0;
        std::unique_lock<std::mutex> guard(lock);
        for (;;) {
            wake.wait(guard, [&] { return finished || announced > synced; });
            if (finished) return;
            const std::uint64_t target = announced;
            guard.unlock();
            const bool ok = ::fdatasync(fd) == 0;
            guard.lock();
            failed = failed || !ok;
            synced = target;
        }
    }
};

// Writes every piece of `produce` into a file and syncs it. Write-back of what is already written
// starts every few MiB, and a big file is synced on the side as it grows, so the disk and the host
// work while the rest is produced and copied instead of all at once in the final sync.
bool writeProducedAndSync(const SystemFile& file, const FileBytesProducer& produce) {
    const int fd = descriptorOf(file);
    SideSync sideSync(fd);
    std::uint64_t written = 0;
    std::uint64_t handedToDisk = 0;
    for (std::string_view piece = produce(); !piece.empty(); piece = produce()) {
        while (!piece.empty()) {
            const std::size_t step = std::min(piece.size(), writeBackStep);
            if (!writeAll(file, piece.substr(0, step))) return false;
            piece.remove_prefix(step);
            written += step;
#if defined(SYNC_FILE_RANGE_WRITE)
            if (written - handedToDisk >= writeBackStep) {
                // Only a hint: where it fails, the final sync writes everything.
                ::sync_file_range(fd, static_cast<off_t>(handedToDisk), static_cast<off_t>(written - handedToDisk),
                                  SYNC_FILE_RANGE_WRITE);
                handedToDisk = written;
            }
#endif
            sideSync.announce(written);
        }
    }
    const bool sideSynced = sideSync.stop();
    return ::fsync(fd) == 0 && sideSynced;
}

bool keepPermissions(const SystemFile& file, const WriteTarget* existing) {
    return existing == nullptr || ::fchmod(descriptorOf(file), existing->permissions) == 0;
}

// For file systems without anonymous files: a kill before the rename leaves the temporary behind.
bool placeThroughNamedFile(const std::filesystem::path& path, const FileBytesProducer& produce,
                           const WriteTarget* existing, Placing placing, const std::string& createFailure,
                           const std::string& writeFailure) {
    std::random_device entropy;
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = temporaryNameBeside(path, entropy);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) fail(createFailure);
    SystemFile file(fd);

    bool ok = keepPermissions(file, existing);
    try {
        ok = ok && writeProducedAndSync(file, produce);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    ok = file.close() && ok;
    const Move move = ok ? moveIntoPlace(temporary, path, placing) : Move::Failed;
    if (move != Move::Done) ::unlink(temporary.c_str());
    if (move == Move::Failed) fail(writeFailure);
    return move == Move::Done;
}

// Links the anonymous file in `file` at `name`; fails where `name` exists, a symbolic link included.
bool linkAnonymous(const SystemFile& file, const std::filesystem::path& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(descriptorOf(file));
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

enum class AnonymousWrite { Done, Taken, Unsupported, Unnamed };

// Writes into an anonymous file in the target's directory and names it only when complete: a kill
// at any moment before then leaves nothing on disk. A new target is linked in place directly, which
// never replaces what appeared at the name meanwhile; an existing one is replaced by a rename from a
// name that exists for just those two calls. Unnamed: the complete file is in `file` but could not be
// given a name (no /proc).
AnonymousWrite placeThroughAnonymousFile(const std::filesystem::path& path, const FileBytesProducer& produce,
                                         const WriteTarget* existing, Placing placing, const std::string& writeFailure,
                                         SystemFile& file) {
    const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
    const int fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0) return AnonymousWrite::Unsupported;
    file.value = fd;

    const bool written = keepPermissions(file, existing) && writeProducedAndSync(file, produce);
    if (!written) fail(writeFailure);

    if (existing == nullptr) {
        if (linkAnonymous(file, path)) {
            if (!file.close()) fail(writeFailure);
            return AnonymousWrite::Done;
        }
        if (errno == EEXIST && placing == Placing::CreateOnly) return AnonymousWrite::Taken;
    }

    std::random_device entropy;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::filesystem::path temporary = temporaryNameBeside(path, entropy);
        if (!linkAnonymous(file, temporary)) {
            if (errno == EEXIST) continue;
            return AnonymousWrite::Unnamed;
        }
        const Move move = moveIntoPlace(temporary, path, placing);
        if (move != Move::Done) ::unlink(temporary.c_str());
        if (move == Move::Failed) fail(writeFailure);
        if (move == Move::Taken) return AnonymousWrite::Taken;
        if (!file.close()) fail(writeFailure);
        return AnonymousWrite::Done;
    }
    return AnonymousWrite::Unnamed;
}

// The bytes of a complete file read back from its start, for a producer that cannot be asked twice.
FileBytesProducer readBack(const SystemFile& file, const std::string& failure) {
    return [&file, failure, offset = std::uint64_t{0}, buffer = Bytes(std::size_t{1} << 20, '\0')]() mutable {
        const std::int64_t got = readUpTo(file, buffer.data(), buffer.size(), offset);
        if (got < 0) fail(failure);
        offset += static_cast<std::uint64_t>(got);
        return std::string_view(buffer.data(), static_cast<std::size_t>(got));
    };
}

// Replaced files at least this big are let go of on the side.
constexpr std::uint64_t bigReplacedFile = std::uint64_t{16} << 20;

// Dropping the cached pages of a replaced file costs tens of milliseconds for a big map's TGA and
// happens where its last reference goes: a thread of its own keeps the writer from waiting for it.
void letGoInBackground(SystemFile& held) {
    if (!held.isOpen()) return;
    try {
        std::thread([fd = held.value] { closeSystemFile(fd); }).detach();
        held.value = SystemFile::none;
    } catch (const std::system_error&) {
        // No thread to spare: `held` closes it here.
    }
}

bool placeWithoutHolding(const std::filesystem::path& path, const FileBytesProducer& produce,
                         const WriteTarget* existing, Placing placing, const std::string& createFailure,
                         const std::string& writeFailure) {
    SystemFile anonymous;
    switch (placeThroughAnonymousFile(path, produce, existing, placing, writeFailure, anonymous)) {
        case AnonymousWrite::Done: return true;
        case AnonymousWrite::Taken: return false;
        case AnonymousWrite::Unsupported:
            return placeThroughNamedFile(path, produce, existing, placing, createFailure, writeFailure);
        case AnonymousWrite::Unnamed:
            // The producer has been used up; the named way takes the bytes from the written file.
            return placeThroughNamedFile(path, readBack(anonymous, writeFailure), existing, placing, createFailure,
                                         writeFailure);
    }
    return false;
}

}  // namespace

// Anonymous where the file system allows it, named otherwise. A big file being replaced is held
// open across the rename, so its last reference goes on the side afterwards.
bool placeRegularFile(const std::filesystem::path& path, const FileBytesProducer& produce, const WriteTarget* existing,
                      Placing placing, const std::string& createFailure, const std::string& writeFailure) {
    SystemFile replaced =
        existing != nullptr && existing->size >= bigReplacedFile ? openForReading(path) : SystemFile();
    const bool placed = placeWithoutHolding(path, produce, existing, placing, createFailure, writeFailure);
    letGoInBackground(replaced);
    return placed;
}

}  // namespace zam
