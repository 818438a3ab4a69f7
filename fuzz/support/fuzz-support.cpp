/*
 * Gives fuzz targets in-memory input files and a scratch directory, both created on first use and
 * kept until the process ends. Each call for a slot rewrites the same file, so a path returned
 * earlier for that slot then shows the new bytes. A failed setup or write aborts through fail,
 * since going on would test something other than the input.
 */
#include "fuzz-support.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace zam::fuzz {

namespace {

constexpr std::size_t slotCount = 2;

struct Scratch {
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zam-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) fail("scratch directory", "mkdtemp failed");
        path = pattern;
    }
    ~Scratch() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

}  // namespace

std::filesystem::path inputFile(std::size_t slot, std::string_view bytes) {
    static std::array<int, slotCount> files = [] {
        std::array<int, slotCount> made{};
        for (int& fd : made) {
            fd = ::memfd_create("zam-fuzz-input", MFD_CLOEXEC);
            if (fd < 0) fail("input file", "memfd_create failed");
        }
        return made;
    }();
    const int fd = files.at(slot);
    // Drops the previous input first: 3 bytes written over 10 would otherwise leave 7 old ones
    // behind.
    if (::ftruncate(fd, 0) != 0) fail("input file", "ftruncate failed");
    // A write may take fewer bytes than asked, so each round resumes at done; empty input skips
    // the loop.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (written <= 0) fail("input file", "pwrite failed");
        done += static_cast<std::size_t>(written);
    }
    return "/proc/self/fd/" + std::to_string(fd);
}

const std::filesystem::path& scratchDirectory() {
    static const Scratch scratch;
    return scratch.path;
}

void fail(std::string_view property, std::string_view detail) {
    std::fprintf(stderr, "fuzz property broken: %.*s%s%.*s\n", static_cast<int>(property.size()), property.data(),
                 detail.empty() ? "" : ": ", static_cast<int>(detail.size()), detail.data());
    std::abort();
}

}  // namespace zam::fuzz
