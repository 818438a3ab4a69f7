/*
 * Checks reading a file by ranges: openFilePieces yields a handle with the file's size, and
 * readPiece then fills the caller's buffer from a given offset. Missing paths and directories fail
 * with a message naming the path, while a pipe gives an empty optional instead of an error. The
 * last test checks that prefaultedBytes returns zeroed buffers of the requested size.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <string>

#include "file-pieces.hpp"
#include "fresh-memory.hpp"
#include "test-support.hpp"

namespace zam {
namespace {

using test::TempDir;

TEST(FilePieces, ReadsAnyPieceOfARegularFile) {
    TempDir dir;
    const Bytes content = "0123456789abcdef";
    test::writeFile(dir / "f.bin", content);
    const auto file = openFilePieces(dir / "f.bin");
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->size, content.size());

    // The ranges include the last byte alone and an empty read at offset 16, exactly the end,
    // which must not throw.
    const struct {
        std::uint64_t offset;
        std::size_t count;
    } pieces[] = {{0, 16}, {3, 4}, {15, 1}, {16, 0}};
    for (const auto piece : pieces) {
        Bytes out(piece.count, '\0');
        readPiece(*file, piece.offset, out.data(), out.size());
        EXPECT_EQ(out, content.substr(piece.offset, piece.count)) << piece.offset;
    }
}

TEST(FilePieces, FailuresNameThePathAsAWholeFileReadDoes) {
    TempDir dir;
    test::writeFile(dir / "f.bin", "short");
    std::filesystem::create_directory(dir / "d");
    EXPECT_EQ(test::errorOf([&] { openFilePieces(dir / "none.bin"); }),
              "Could not open " + (dir / "none.bin").string());
    EXPECT_EQ(test::errorOf([&] { openFilePieces(dir / "d"); }), "Could not open " + (dir / "d").string());

    const auto file = openFilePieces(dir / "f.bin");
    ASSERT_TRUE(file.has_value());
    char out[8];
    const std::string readFailure = "Could not read " + (dir / "f.bin").string();
    // The file holds 5 bytes: offset 1 plus 4 ends exactly at its end, 1 plus 5 runs one byte
    // over, and offset 9 starts past it. Overrunning is an error, never a shorter piece.
    EXPECT_EQ(test::errorOf([&] { readPiece(*file, 1, out, 4); }), "succeeded");
    EXPECT_EQ(test::errorOf([&] { readPiece(*file, 1, out, 4 + 1); }), readFailure);
    EXPECT_EQ(test::errorOf([&] { readPiece(*file, 9, out, 1); }), readFailure);
}

TEST(FilePieces, APipeIsLeftToTheWholeFileReader) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no FIFOs";
#else
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // Opening a pipe for reading waits for a writer; the read-write end stands in for one.
    const int writer = ::open((dir / "pipe").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    EXPECT_FALSE(openFilePieces(dir / "pipe").has_value());
    ::close(writer);
#endif
}

TEST(FreshMemory, PrefaultedBuffersAreZeroFilledAtAnySize) {
    for (const std::size_t size : {std::size_t{0}, std::size_t{5}, std::size_t{3} << 20, (std::size_t{9} << 20) + 7}) {
        const Bytes bytes = prefaultedBytes(size);
        ASSERT_EQ(bytes.size(), size);
        // An empty buffer passes too, since a search that finds nothing gives npos.
        EXPECT_EQ(bytes.find_first_not_of('\0'), Bytes::npos) << size;
    }
}

}  // namespace
}  // namespace zam
