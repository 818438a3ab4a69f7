#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "compiled-level-writer.hpp"
#include "file-bytes.hpp"
#include "file-system-calls.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> names(const fs::path& directory) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(directory)) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
}

#ifndef _WIN32
// Everything written to the FIFO at `path` until its writer closes it, read on another thread.
struct FifoReader {
    explicit FifoReader(const fs::path& path)
        : thread([this, path] {
              const int fd = ::open(path.c_str(), O_RDONLY);
              char buffer[4096];
              for (ssize_t got; fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0;) received.append(buffer, got);
              if (fd >= 0) ::close(fd);
          }) {}
    Bytes finish() {
        thread.join();
        return received;
    }

    Bytes received;
    std::thread thread;
};

#endif

// A producer handing out `pieces` in turn, then the empty piece.
FileBytesProducer piecesOf(std::vector<Bytes> pieces) {
    return [pieces = std::move(pieces), next = std::size_t{0}]() mutable {
        return next < pieces.size() ? std::string_view(pieces[next++]) : std::string_view();
    };
}

TEST(FileBytes, RoundTripsAndCreatesParents) {
    test::TempDir dir;
    const auto path = dir / "a/b/c.bin";
    const Bytes bytes("\0\x01\xFFzam", 6);
    writeFileBytes(path, bytes);
    EXPECT_EQ(readFileBytes(path), bytes);
    writeFileBytes(path, "x");
    EXPECT_EQ(readFileBytes(path), "x");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1)
        << "no temporary file stays behind";
}

TEST(FileBytes, ProducedPiecesAreWrittenInOrderToEveryKindOfTarget) {
    // Pieces of every size: tiny ones, an empty file, one bigger than a write-back step of the disk,
    // and a file big enough to be synced on the side while it is written.
    Bytes big(9u << 20, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 4099);
    const struct {
        const char* name;
        std::vector<Bytes> pieces;
    } cases[] = {
        {"nothing", {}},
        {"one piece", {"level"}},
        {"several", {"a", Bytes("\0\xFF", 2), "zam", Bytes(70000, 'q'), "end"}},
        {"big pieces", {"head", big, Bytes(1u << 20, 'r'), big}},
    };
    test::TempDir dir;
    const fs::path existing = dir / "old.bin";
#ifndef _WIN32  // Windows has no FIFOs and no permission bits
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
#endif
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Bytes whole;
        for (const Bytes& piece : test.pieces) whole += piece;

        const fs::path fresh = dir / test.name / "new.bin";
        writeFileBytes(fresh, piecesOf(test.pieces));
        EXPECT_EQ(test::readFile(fresh), whole);

        test::writeFile(existing, "the old bytes, longer than some new ones");
#ifdef _WIN32
        writeFileBytes(existing, piecesOf(test.pieces));
        EXPECT_EQ(test::readFile(existing), whole);
    }
    EXPECT_EQ(names(dir.path), (std::vector<std::string>{"big pieces", "nothing", "old.bin", "one piece", "several"}));
#else
        ::chmod(existing.c_str(), 0640);
        writeFileBytes(existing, piecesOf(test.pieces));
        EXPECT_EQ(test::readFile(existing), whole);
        struct stat info {};
        ASSERT_EQ(::stat(existing.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0640u);

        FifoReader reader(fifo);
        writeFileBytes(fifo, piecesOf(test.pieces));
        EXPECT_EQ(reader.finish(), whole);
    }
    EXPECT_EQ(names(dir.path),
              (std::vector<std::string>{"big pieces", "fifo", "nothing", "old.bin", "one piece", "several"}));
#endif
}

// A producer that fails midway (after pieces were written, and after syncing on the side began) or
// at once: its own message comes out unchanged, the previous file stays whole, and no temporary or
// new file is left.
TEST(FileBytes, AFailingProducerKeepsThePreviousFileAndLeavesNoTemporary) {
    for (const std::size_t failAt : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{5}}) {
        SCOPED_TRACE(failAt);
        const auto failing = [failAt, calls = std::size_t{0}, piece = Bytes(5u << 20, 'n')]() mutable {
            if (calls++ == failAt) throw std::runtime_error("Attribute palette index is out of range");
            return std::string_view(piece);
        };
        test::TempDir dir;
        const fs::path path = dir / "keep.tga";
        writeFileBytes(path, "old");
        EXPECT_EQ(test::errorOf([&] { writeFileBytes(path, failing); }), "Attribute palette index is out of range");
        EXPECT_EQ(readFileBytes(path), "old");
        EXPECT_EQ(test::errorOf([&] { writeFileBytes(dir / "fresh.tga", failing); }),
                  "Attribute palette index is out of range");
        EXPECT_EQ(names(dir.path), std::vector<std::string>{"keep.tga"});
    }
}

// A big file is let go of on the side once replaced: what is read afterwards is the new file, and
// the old one is gone from the directory.
TEST(FileBytes, ABigFileIsReplacedWhole) {
    test::TempDir dir;
    const fs::path path = dir / "big.tga";
    writeFileBytes(path, Bytes(17u << 20, 'o'));
    for (const char fill : {'n', 'm'}) {
        const Bytes replacement(18u << 20, fill);
        writeFileBytes(path, piecesOf({replacement.substr(0, 5u << 20), replacement.substr(5u << 20)}));
        EXPECT_EQ(readFileBytes(path), replacement);
        EXPECT_EQ(names(dir.path), std::vector<std::string>{"big.tga"});
    }
}

TEST(FileBytes, MissingFileNamesThePath) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    // A directory is no file to read, whatever size the file system reports for it.
    for (const char* name : {"nope", "folder"}) {
        try {
            readFileBytes(dir / name);
            ADD_FAILURE() << name;
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), "Could not open " + (dir / name).string());
        }
    }
}

TEST(FileBytes, FailedReplaceKeepsThePreviousFile) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no directory permission bits";
#else
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
    test::TempDir dir;
    const auto path = dir / "keep.lev";
    writeFileBytes(path, "old");
    std::filesystem::permissions(dir.path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_THROW(writeFileBytes(path, "new"), std::runtime_error);
    std::filesystem::permissions(dir.path, std::filesystem::perms::owner_all);
    EXPECT_EQ(readFileBytes(path), "old");
#endif
}

// A file size limit makes the write itself fail, even for root.
TEST(FileBytes, WriteFailingMidwayKeepsThePreviousFileAndLeavesNoTemporary) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file size limit";
#else
    const std::function<void(const fs::path&)> writes[] = {
        [](const fs::path& path) { writeFileBytes(path, std::string(4096, 'n')); },
        [](const fs::path& path) {
            writeFileBytes(path, piecesOf({Bytes(600, 'a'), Bytes(600, 'b')}));
        },
    };
    for (const auto& write : writes) {
        test::TempDir dir;
        const auto path = dir / "keep.lev";
        writeFileBytes(path, "old");
        EXPECT_EQ(test::errorUnderFileSizeLimit(1024, [&] { write(path); }), "Could not write " + path.string());
        EXPECT_EQ(readFileBytes(path), "old");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);
    }
#endif
}

TEST(FileBytes, ReplacingKeepsPermissionBits) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no permission bits";
#else
    test::TempDir dir;
    const auto path = dir / "mode.bin";
    writeFileBytes(path, "old");
    ::chmod(path.c_str(), 0640);
    writeFileBytes(path, "new");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
#endif
}

TEST(FileBytes, WritesThroughASymbolicLink) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need privileges on Windows";
#else
    test::TempDir dir;
    writeFileBytes(dir / "real/level.lev", "old");
    std::filesystem::create_symlink(dir / "real/level.lev", dir / "link.lev");
    writeFileBytes(dir / "link.lev", "new");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.lev"));
    EXPECT_EQ(readFileBytes(dir / "real/level.lev"), "new");
#endif
}

TEST(FileBytes, DirectoryAtTargetIsNotReplaced) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "d");
    try {
        writeFileBytes(dir / "d", "x");
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "Could not create " + (dir / "d").string());
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "d"));
}

TEST(FileBytes, DeviceAndFifoTargetsAreWrittenInPlaceAndSocketsRefused) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no FIFOs, device nodes or local sockets";
#else
    test::TempDir dir;
#ifndef _WIN32  // Windows has no FIFOs and no permission bits
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
#endif
    FifoReader reader(fifo);
    writeFileBytes(fifo, "level bytes");
    EXPECT_EQ(reader.finish(), "level bytes");
    EXPECT_TRUE(fs::is_fifo(fifo));

    // A device node of its own, so no mistake can ever replace the system's /dev/null.
    const fs::path device = dir / "null";
    if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0 && ::access(device.c_str(), W_OK) == 0) {
        const int probe = ::open(device.c_str(), O_WRONLY);
        if (probe >= 0) {
            ::close(probe);
            writeFileBytes(device, "level bytes");
            EXPECT_TRUE(fs::is_character_file(device));
        }
    }

    const fs::path socketPath = dir / "socket";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(test::errorOf([&] { writeFileBytes(socketPath, "x"); }), "Could not create " + socketPath.string());
    EXPECT_TRUE(fs::is_socket(socketPath));
    ::close(listener);
#endif
}

TEST(FileBytes, ALinkThatLeadsNowhereIsNotReplaced) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need privileges on Windows";
#else
    test::TempDir dir;
    fs::create_symlink(dir / "missing/level.lev", dir / "dangling.lev");
    fs::create_symlink(dir / "loop-b.lev", dir / "loop-a.lev");
    fs::create_symlink(dir / "loop-a.lev", dir / "loop-b.lev");
    fs::create_symlink(dir / "absent.lev", dir / "absent-link.lev");
    for (const char* name : {"dangling.lev", "loop-a.lev", "absent-link.lev"}) {
        EXPECT_EQ(test::errorOf([&] { writeFileBytes(dir / name, "x"); }), "Could not create " + (dir / name).string());
        EXPECT_TRUE(fs::is_symlink(dir / name)) << name;
    }
    EXPECT_EQ(names(dir.path),
              (std::vector<std::string>{"absent-link.lev", "dangling.lev", "loop-a.lev", "loop-b.lev"}));
#endif
}

// Something that may take a name between a creator's existence check and its write.
struct Appearance {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::function<void(const fs::path&)> expectKept;
};

std::vector<Appearance> appearances() {
    std::vector<Appearance> all = {
        {"a file", [](const fs::path& at) { test::writeFile(at, "theirs"); },
         [](const fs::path& at) { EXPECT_EQ(test::readFile(at), "theirs"); }},
        {"a directory", [](const fs::path& at) { fs::create_directory(at); },
         [](const fs::path& at) { EXPECT_TRUE(fs::is_directory(fs::symlink_status(at))); }},
    };
#ifndef _WIN32  // symbolic links need privileges on Windows
    all.push_back({"a link to a file",
                   [](const fs::path& at) {
                       test::writeFile(at.parent_path() / "victim", "theirs");
                       fs::create_symlink(at.parent_path() / "victim", at);
                   },
                   [](const fs::path& at) {
                       EXPECT_TRUE(fs::is_symlink(at));
                       EXPECT_EQ(test::readFile(at.parent_path() / "victim"), "theirs");
                   }});
    all.push_back({"a link leading nowhere",
                   [](const fs::path& at) { fs::create_symlink(at.parent_path() / "nowhere", at); },
                   [](const fs::path& at) {
                       EXPECT_TRUE(fs::is_symlink(at));
                       EXPECT_FALSE(fs::exists(fs::symlink_status(at.parent_path() / "nowhere")));
                   }});
#endif
    return all;
}

// Creation never replaces: whatever takes the name before the write starts, or while the file is
// being written (made here by the producer, between the writer's own look and the move into place),
// stays as it is; the message is the creator's, naming the path; no temporary is left.
TEST(FileBytes, CreatingKeepsWhateverTakesTheNameFirst) {
    for (const Appearance& appearance : appearances()) {
        for (const bool whileWriting : {false, true}) {
            SCOPED_TRACE(std::string(appearance.name) + (whileWriting ? " while writing" : " before"));
            test::TempDir dir;
            const fs::path path = dir / "castle.videvodo.json";
            if (!whileWriting) appearance.make(path);
            const std::vector<std::string> expected = [&] {
                test::TempDir model;
                appearance.make(model / "castle.videvodo.json");
                return names(model.path);
            }();
            const auto producer = [&, calls = 0]() mutable {
                if (calls++ > 0) return std::string_view();
                if (whileWriting) appearance.make(path);
                return std::string_view("ours");
            };
            EXPECT_EQ(test::errorOf([&] { createFileBytes(path, producer, "Project already exists: "); }),
                      "Project already exists: " + path.string());
            appearance.expectKept(path);
            EXPECT_EQ(names(dir.path), expected);
        }
    }
}

// The same for writers with their own failure texts, which word the taken name themselves.
TEST(FileBytes, CreatingContentsReportsATakenName) {
    for (const Appearance& appearance : appearances()) {
        SCOPED_TRACE(appearance.name);
        test::TempDir dir;
        const fs::path path = dir / "info.txt";
        EXPECT_TRUE(createFileContents(path, "first", "Could not create", "Could not write"));
        EXPECT_EQ(test::readFile(path), "first");
        EXPECT_FALSE(createFileContents(path, "second", "Could not create", "Could not write"));
        EXPECT_EQ(test::readFile(path), "first");
        fs::remove(path);
        appearance.make(path);
        EXPECT_FALSE(createFileContents(path, "third", "Could not create", "Could not write"));
        appearance.expectKept(path);
    }
}

TEST(FileBytes, CreatingWritesANewFileAndItsParents) {
    test::TempDir dir;
    const fs::path path = dir / "a/b/castle-visual.jpg";
    createFileBytes(path, piecesOf({"jpeg ", Bytes(70000, 'j')}), "Imported asset already exists: ");
    EXPECT_EQ(readFileBytes(path), "jpeg " + Bytes(70000, 'j'));
    EXPECT_EQ(test::errorOf([&] { createFileBytes(path, "other", "Imported asset already exists: "); }),
              "Imported asset already exists: " + path.string());
    EXPECT_EQ(readFileBytes(path), "jpeg " + Bytes(70000, 'j'));
    EXPECT_EQ(names(path.parent_path()), std::vector<std::string>{"castle-visual.jpg"});
}

// The move that brings a complete file into place: a creation's never replaces anything.
TEST(FileBytes, AMoveIntoPlaceReplacesOnlyWhenAskedTo) {
    for (const Appearance& appearance : appearances()) {
        SCOPED_TRACE(appearance.name);
        test::TempDir dir;
        const fs::path from = dir / ".castle.tmp";
        const fs::path to = dir / "castle";
        test::writeFile(from, "ours");
        appearance.make(to);
        EXPECT_EQ(moveIntoPlace(from, to, Placing::CreateOnly), Move::Taken);
        appearance.expectKept(to);
        EXPECT_EQ(test::readFile(from), "ours");
    }
    test::TempDir dir;
    test::writeFile(dir / "new", "ours");
    EXPECT_EQ(moveIntoPlace(dir / "new", dir / "castle", Placing::CreateOnly), Move::Done);
    test::writeFile(dir / "newer", "ours again");
    EXPECT_EQ(moveIntoPlace(dir / "newer", dir / "castle", Placing::Replace), Move::Done);
    EXPECT_EQ(test::readFile(dir / "castle"), "ours again");
    EXPECT_EQ(names(dir.path), std::vector<std::string>{"castle"});
    EXPECT_EQ(moveIntoPlace(dir / "gone", dir / "castle", Placing::CreateOnly), Move::Failed);
}

TEST(FileBytes, PipesAreReadToTheirEndWithinTheBound) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no FIFOs or /proc";
#else
    // A FIFO by name, and an anonymous pipe as a shell's <(...) passes it.
    test::TempDir dir;
#ifndef _WIN32  // Windows has no FIFOs and no permission bits
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
#endif
    const Bytes large(300000, 'z');
    {
        test::FifoWriter writer(fifo, large);
        EXPECT_EQ(readFileBytes(fifo, large.size()), large);
    }
    {
        // One byte past the bound is refused rather than read on.
        const auto previous = std::signal(SIGPIPE, SIG_IGN);
        {
            test::FifoWriter writer(fifo, large);
            EXPECT_EQ(test::errorOf([&] { readFileBytes(fifo, large.size() - 1); }), "Could not read " + fifo.string());
        }
        std::signal(SIGPIPE, previous);
    }

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::thread writer([&] {
        EXPECT_EQ(::write(ends[1], "piped", 5), 5);
        ::close(ends[1]);
    });
    const fs::path procPath = "/proc/self/fd/" + std::to_string(ends[0]);
    EXPECT_EQ(readFileBytes(procPath), "piped");
    writer.join();
    ::close(ends[0]);
#endif
}

// A child writes a large level over an old file and is killed at moments spread over its whole
// run: the target is always the complete old or the complete new file, and nothing else is left.
TEST(FileBytes, AKilledWriteLeavesTheOldOrTheNewFileAndNothingElse) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no fork";
#else
    test::TempDir dir;
    const fs::path target = dir / "big.lev";
    CompiledLevel level = test::ggLevel(1024, 1024);
    // Alternating cells make every run one cell long: a file of 2 MiB.
    for (std::size_t i = 0; i < level.attributes.size(); ++i) level.attributes[i] = static_cast<char>(1 + i % 2);
    const Bytes newBytes = encodeLevel(level);
    const Bytes oldBytes = "the old level";

    const auto startWriter = [&] {
        const pid_t child = ::fork();
        if (child == 0) {
            try {
                writeLevel(level, target);
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        return child;
    };
    const auto waitFor = [](pid_t child) {
        int status = 0;
        ::waitpid(child, &status, 0);
        return status;
    };

    test::writeFile(target, oldBytes);
    const auto start = std::chrono::steady_clock::now();
    const int status = waitFor(startWriter());
    const auto span = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(test::readFile(target), newBytes);

    std::mt19937 random(std::random_device{}());
    constexpr int rounds = 12;
    for (int round = 0; round < rounds; ++round) {
        test::writeFile(target, oldBytes);
        // Spread over the whole run, the kill lands before, during and after the write.
        std::uniform_real_distribution<double> within(round / double(rounds), (round + 1) / double(rounds));
        const auto delay = std::chrono::duration_cast<std::chrono::microseconds>(span * within(random) * 1.1);
        const pid_t child = startWriter();
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
        waitFor(child);

        const Bytes now = test::readFile(target);
        EXPECT_TRUE(now == oldBytes || now == newBytes) << "round " << round << ": " << now.size() << " bytes";
        EXPECT_EQ(names(dir.path), std::vector<std::string>{"big.lev"}) << "round " << round;
    }
#endif
}

}  // namespace
}  // namespace zam
