#include "file-bytes.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "fresh-memory.hpp"

namespace zam {

namespace {

// Closes its descriptor when it goes out of scope, on every path out of a read or write.
struct Descriptor {
    explicit Descriptor(int value) : fd(value) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    // Closes now and reports whether the close succeeded: on some file systems that is when a
    // write failure shows.
    bool close() {
        const int closing = fd;
        fd = -1;
        return ::close(closing) == 0;
    }

    int fd;
};

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

// Reads up to `size` bytes into `out`, from the current position or from `offset` where one is
// given; returns how many arrived before the end, or -1 on an error.
std::int64_t readUpTo(int fd, char* out, std::size_t size, off_t offset = -1) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = offset < 0 ? ::read(fd, out + done, size - done)
                                       : ::pread(fd, out + done, size - done, offset + static_cast<off_t>(done));
        if (got < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

// A pipe or FIFO says nothing of its length: the buffer grows as data arrives, never past one byte
// more than the bound, so an endless writer costs no more memory than the largest valid file.
Bytes readPipe(int fd, std::uint64_t maxBytes, const std::filesystem::path& path) {
    const std::uint64_t cap = maxBytes == unboundedFileBytes ? maxBytes : maxBytes + 1;
    Bytes bytes;
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            const std::uint64_t wanted = std::min<std::uint64_t>(cap, std::max<std::uint64_t>(used * 2, 1 << 16));
            if (wanted > std::numeric_limits<std::size_t>::max()) fail("Could not read " + path.string());
            bytes.resize(static_cast<std::size_t>(wanted));
        }
        const std::int64_t got = readUpTo(fd, bytes.data() + used, bytes.size() - used);
        if (got < 0) fail("Could not read " + path.string());
        used += static_cast<std::size_t>(got);
        if (used > maxBytes) fail("Could not read " + path.string());
        if (used < bytes.size()) break;
    }
    bytes.resize(used);
    return bytes;
}

}  // namespace

Bytes readFileBytes(const std::filesystem::path& path, std::uint64_t maxPipeBytes) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    // A directory opens too, and its size is no size: reading it would try to allocate whatever
    // the file system reports.
    struct stat info {};
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || S_ISDIR(info.st_mode))
        fail("Could not open " + path.string());
    if (S_ISFIFO(info.st_mode)) return readPipe(file.fd, maxPipeBytes, path);

    const off_t size = ::lseek(file.fd, 0, SEEK_END);
    if (size < 0 || ::lseek(file.fd, 0, SEEK_SET) != 0) fail("Could not determine size of " + path.string());
    Bytes bytes = prefaultedBytes(static_cast<std::size_t>(size));
    if (readUpTo(file.fd, bytes.data(), bytes.size()) != static_cast<std::int64_t>(bytes.size()))
        fail("Could not read " + path.string());
    return bytes;
}

namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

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
bool writeProducedAndSync(int fd, const FileBytesProducer& produce) {
    SideSync sideSync(fd);
    std::uint64_t written = 0;
    std::uint64_t handedToDisk = 0;
    for (std::string_view piece = produce(); !piece.empty(); piece = produce()) {
        while (!piece.empty()) {
            const std::size_t step = std::min(piece.size(), writeBackStep);
            if (!writeAll(fd, piece.substr(0, step))) return false;
            piece.remove_prefix(step);
            written += step;
#if defined(SYNC_FILE_RANGE_WRITE)
            if (written - handedToDisk >= writeBackStep) {
                // Only a hint: where it fails, the final sync writes everything as before.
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

// The single piece of a file already whole in memory.
FileBytesProducer wholeBytes(std::string_view bytes) {
    return [bytes, done = false]() mutable {
        const std::string_view piece = done ? std::string_view() : bytes;
        done = true;
        return piece;
    };
}

// ".<name>.tmp-<random>" beside the target: hidden, and never the name of anything the tools read.
std::filesystem::path temporaryNameBeside(const std::filesystem::path& target, std::random_device& entropy) {
    // Built piecewise: g++ 12 misreports `"." + string` under -Wrestrict.
    std::string name = ".";
    name += target.filename().string();
    name += ".tmp-";
    name += std::to_string(entropy());
    return target.has_parent_path() ? target.parent_path() / name : std::filesystem::path(name);
}

// The old named way, for file systems without anonymous files: a kill before the rename leaves the
// temporary behind.
void replaceThroughNamedFile(const std::filesystem::path& path, const FileBytesProducer& produce,
                             const struct stat* existing, const std::string& createFailure, const std::string& writeFailure) {
    std::random_device entropy;
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = temporaryNameBeside(path, entropy);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) fail(createFailure);
    Descriptor file(fd);

    bool ok = existing == nullptr || ::fchmod(file.fd, existing->st_mode & 07777) == 0;
    try {
        ok = ok && writeProducedAndSync(file.fd, produce);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    ok = file.close() && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        fail(writeFailure);
    }
}

// Links the anonymous file in `fd` at `name`; fails where `name` exists.
bool linkAnonymous(int fd, const std::filesystem::path& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

enum class AnonymousWrite { Done, Unsupported, Unnamed };

// Writes into an anonymous file in the target's directory and names it only when complete: a kill
// at any moment before then leaves nothing on disk. A new target is linked in place directly; an
// existing one is replaced by a rename from a name that exists for just those two calls. Unnamed:
// the complete file is in `file` but could not be given a name (no /proc).
AnonymousWrite replaceThroughAnonymousFile(const std::filesystem::path& path, const FileBytesProducer& produce,
                                           const struct stat* existing, const std::string& writeFailure,
                                           Descriptor& file) {
    const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
    file.fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (file.fd < 0) return AnonymousWrite::Unsupported;

    const bool written = (existing == nullptr || ::fchmod(file.fd, existing->st_mode & 07777) == 0) &&
                         writeProducedAndSync(file.fd, produce);
    if (!written) fail(writeFailure);

    if (existing == nullptr && linkAnonymous(file.fd, path)) {
        if (!file.close()) fail(writeFailure);
        return AnonymousWrite::Done;
    }

    std::random_device entropy;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::filesystem::path temporary = temporaryNameBeside(path, entropy);
        if (!linkAnonymous(file.fd, temporary)) {
            if (errno == EEXIST) continue;
            return AnonymousWrite::Unnamed;
        }
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            ::unlink(temporary.c_str());
            fail(writeFailure);
        }
        if (!file.close()) fail(writeFailure);
        return AnonymousWrite::Done;
    }
    return AnonymousWrite::Unnamed;
}

// The bytes of a complete file read back from its start, for a producer that cannot be asked twice.
FileBytesProducer readBack(int fd, const std::string& failure) {
    return [fd, failure, offset = off_t{0}, buffer = Bytes(std::size_t{1} << 20, '\0')]() mutable {
        const std::int64_t got = readUpTo(fd, buffer.data(), buffer.size(), offset);
        if (got < 0) fail(failure);
        offset += got;
        return std::string_view(buffer.data(), static_cast<std::size_t>(got));
    };
}

// Replaced files at least this big are let go of on the side.
constexpr off_t bigReplacedFile = off_t{16} << 20;

// Dropping the cached pages of a replaced file costs tens of milliseconds for a big map's TGA and
// happens where its last reference goes: a thread of its own keeps the writer from waiting for it.
void letGoInBackground(Descriptor& held) {
    if (held.fd < 0) return;
    try {
        std::thread([fd = held.fd] { ::close(fd); }).detach();
        held.fd = -1;
    } catch (const std::system_error&) {
        // No thread to spare: `held` closes it here.
    }
}

void replaceWithoutHolding(const std::filesystem::path& path, const FileBytesProducer& produce,
                           const struct stat* existing, const std::string& createFailure,
                           const std::string& writeFailure) {
    Descriptor anonymous(-1);
    switch (replaceThroughAnonymousFile(path, produce, existing, writeFailure, anonymous)) {
        case AnonymousWrite::Done:
            return;
        case AnonymousWrite::Unsupported:
            return replaceThroughNamedFile(path, produce, existing, createFailure, writeFailure);
        case AnonymousWrite::Unnamed:
            // The producer has been used up; the named way takes the bytes from the written file.
            return replaceThroughNamedFile(path, readBack(anonymous.fd, writeFailure), existing, createFailure,
                                           writeFailure);
    }
}

// Anonymous where the file system allows it, named otherwise. A big file being replaced is held
// open across the rename, so its last reference goes on the side afterwards.
void replaceRegularFile(const std::filesystem::path& path, const FileBytesProducer& produce,
                        const struct stat* existing, const std::string& createFailure,
                        const std::string& writeFailure) {
    Descriptor replaced(existing != nullptr && existing->st_size >= bigReplacedFile
                            ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC)
                            : -1);
    replaceWithoutHolding(path, produce, existing, createFailure, writeFailure);
    letGoInBackground(replaced);
}

// A device, FIFO or socket is no file to replace: writing to it is what was asked. Replacing
// /dev/null by a regular file, which root could, would break the whole system.
void writeInPlace(const std::filesystem::path& path, const FileBytesProducer& produce, const std::string& createFailure,
                  const std::string& writeFailure) {
    Descriptor file(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (file.fd < 0) fail(createFailure);
    bool written = true;
    for (std::string_view piece = produce(); written && !piece.empty(); piece = produce())
        written = writeAll(file.fd, piece);
    if (!file.close() || !written) fail(writeFailure);
}

void replaceProducedContents(const std::filesystem::path& requested, const FileBytesProducer& bytes,
                             const std::string& createFailure, const std::string& writeFailure) {
    struct stat existing {};
    if (::stat(requested.c_str(), &existing) != 0) {
        // Nothing there; a symbolic link that leads nowhere (dangling or looping) cannot be opened
        // either, and replacing the link itself would lose it.
        struct stat link {};
        if (::lstat(requested.c_str(), &link) == 0) fail(createFailure);
        replaceRegularFile(requested, bytes, nullptr, createFailure, writeFailure);
        return;
    }
    if (S_ISDIR(existing.st_mode)) fail(createFailure);
    if (!S_ISREG(existing.st_mode)) return writeInPlace(requested, bytes, createFailure, writeFailure);

    // A symbolic link is written through: the link stays and its file changes.
    std::filesystem::path path = requested;
    std::error_code error;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(requested, error))) {
        const std::filesystem::path resolved = std::filesystem::canonical(requested, error);
        if (!error) path = resolved;
    }
    replaceRegularFile(path, bytes, &existing, createFailure, writeFailure);
}

}  // namespace

void replaceFileContents(const std::filesystem::path& path, std::string_view bytes, const std::string& createFailure,
                         const std::string& writeFailure) {
    replaceProducedContents(path, wholeBytes(bytes), createFailure, writeFailure);
}

void writeFileBytes(const std::filesystem::path& path, const FileBytesProducer& produce) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    replaceProducedContents(path, produce, "Could not create " + path.string(), "Could not write " + path.string());
}

void writeFileBytes(const std::filesystem::path& path, std::string_view bytes) {
    writeFileBytes(path, wholeBytes(bytes));
}

}  // namespace zam
