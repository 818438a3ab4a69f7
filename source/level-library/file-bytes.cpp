#include "file-bytes.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <random>
#include <stdexcept>

namespace zam {

Bytes freshBytes(std::size_t size) {
    Bytes bytes;
    bytes.reserve(size);
#if defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t hugePage = std::uintptr_t{2} << 20;
    if (size >= 4 * hugePage) {
        const auto begin = reinterpret_cast<std::uintptr_t>(bytes.data());
        const std::uintptr_t first = (begin + hugePage - 1) & ~(hugePage - 1);
        const std::uintptr_t last = (begin + size) & ~(hugePage - 1);
        if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
#endif
    bytes.resize(size);
    return bytes;
}

Bytes readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A directory opens as a stream here, and its seek end is no size: reading it would try to
    // allocate whatever the file system reports.
    std::error_code notChecked;
    if (!in || std::filesystem::is_directory(path, notChecked))
        throw std::runtime_error("Could not open " + path.string());
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) throw std::runtime_error("Could not determine size of " + path.string());
    in.seekg(0, std::ios::beg);
    Bytes bytes = freshBytes(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(bytes.data(), size)) throw std::runtime_error("Could not read " + path.string());
    return bytes;
}

namespace {

struct TemporaryFile {
    std::filesystem::path path;
    int fd = -1;
};

TemporaryFile createTemporaryBeside(const std::filesystem::path& target) {
    std::random_device entropy;
    const std::filesystem::path directory = target.parent_path();
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Built piecewise: g++ 12 misreports `"." + string` under -Wrestrict.
        std::string name = ".";
        name += target.filename().string();
        name += ".tmp-";
        name += std::to_string(entropy());
        const std::filesystem::path candidate = directory.empty() ? std::filesystem::path(name) : directory / name;
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return {candidate, fd};
        if (errno != EEXIST) break;
    }
    return {};
}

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

// A symbolic link is written through, as an in-place write would: the link stays and its file changes.
std::filesystem::path resolveLinks(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) return path;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    return error ? path : resolved;
}

}  // namespace

void replaceFileContents(const std::filesystem::path& requested, std::string_view bytes,
                         const std::string& createFailure, const std::string& writeFailure) {
    const std::filesystem::path path = resolveLinks(requested);
    // A directory (or other non-file) at the target cannot be opened as a file either.
    struct stat existing {};
    const bool targetExists = ::stat(path.c_str(), &existing) == 0;
    if (targetExists && S_ISDIR(existing.st_mode)) throw std::runtime_error(createFailure);

    TemporaryFile temporary = createTemporaryBeside(path);
    if (temporary.fd < 0) throw std::runtime_error(createFailure);

    bool ok = true;
    if (targetExists) ok = ::fchmod(temporary.fd, existing.st_mode & 07777) == 0;
    ok = ok && writeAll(temporary.fd, bytes) && ::fsync(temporary.fd) == 0;
    ok = (::close(temporary.fd) == 0) && ok;
    ok = ok && ::rename(temporary.path.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.path.c_str());
        throw std::runtime_error(writeFailure);
    }
}

void writeFileBytes(const std::filesystem::path& path, std::string_view bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    replaceFileContents(path, bytes, "Could not create " + path.string(), "Could not write " + path.string());
}

}  // namespace zam
