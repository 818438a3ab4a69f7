/*
 * Creates the file, writes it piece by piece, takes the stamp from the open descriptor and closes
 * it; a failure at any step after creation ends in unlinking the file and throwing.
 */
#include "system/exclusive-file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>

#include "path-text.hpp"

namespace zam {

FileTime createFileExclusively(const std::filesystem::path& path, std::string_view bytes) {
    // O_EXCL with O_CREAT fails on a symbolic link at the name, even one that leads nowhere.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) throw std::runtime_error("Could not create " + pathText(path));
    bool written = true;
    while (written && !bytes.empty()) {
        const ssize_t done = ::write(fd, bytes.data(), bytes.size());
        // A signal that interrupts the call before any byte is written is no failure: the same
        // bytes are tried again.
        if (done < 0 && errno == EINTR) continue;
        written = done > 0;
        if (written) bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    struct stat info {};
    written = written && ::fstat(fd, &info) == 0;
    // close stands first so that it runs after a failed write too, and its own error also fails
    // the write.
    written = ::close(fd) == 0 && written;
    if (!written) {
        ::unlink(path.c_str());
        throw std::runtime_error("Could not write " + pathText(path));
    }
    return {info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

}  // namespace zam
