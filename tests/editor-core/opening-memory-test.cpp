/*
 * Checks the estimate of the memory that opening a level takes, and the refusal when the system
 * has less. reckonOpening derives the needs from file headers, refuseBeyondMemory compares their
 * total with the available memory, and openingRefusal words the message. Huge levels are faked by
 * headers and sparse files, so the tests stay cheap. The last test covers reading the available
 * memory from meminfo text.
 */
#include "document/opening-memory.hpp"

#include <gtest/gtest.h>

#include "document/editor-core.hpp"
#include "editor-fixture.hpp"
#include "project-creation.hpp"
#include "project-file.hpp"
#include "system/available-memory.hpp"

namespace zam {
namespace {

namespace fs = std::filesystem;

// Given a 64-bit type before the shift, so that multiples such as 21 * gib do not overflow.
constexpr std::uint64_t gib = std::uint64_t{1} << 30;

// Makes the project's attribute TGA claim width x height cells: its header says so and the file has the
// size that needs, as a sparse file whose pixels were never written.
void claimSize(const LevelProject& project, std::uint16_t width, std::uint16_t height) {
    // A TGA header is 18 bytes, with width and height as 16-bit values at offsets 12 and 14 and
    // the bits per pixel at 16.
    Bytes header(18, '\0');
    header[2] = 2;  // uncompressed true colour
    test::putU16(header, 12, width);
    test::putU16(header, 14, height);
    header[16] = 24;
    header[17] = 0x20;  // top row first
    test::writeFile(project.attributesPath, header);
    // Three bytes for each 24-bit pixel. The 64-bit factor comes first because 65535 x 65535 cells
    // need about 12.9 billion bytes, more than 32 bits hold.
    fs::resize_file(project.attributesPath, 18 + std::uint64_t{3} * width * height);
}

// A GG level of 64 x 48 has 3072 cells and four overlay texels for each. A normal level adds its
// visual: 300 x 200 pixels at 4 bytes are 240000 bytes decoded, and as much again for the work.
TEST(OpeningMemory, IsReckonedFromTheHeadersAlone) {
    test::TempDir dir;
    const LevelProject gg = createGgProject(dir / "gg.videvodo.json", 64, 48, "the earth");
    const auto ggNeeds = reckonOpening(gg);
    ASSERT_TRUE(ggNeeds);
    EXPECT_EQ(ggNeeds->width, 64);
    EXPECT_EQ(ggNeeds->height, 48);
    EXPECT_EQ(ggNeeds->cells, 64u * 48u);
    EXPECT_EQ(ggNeeds->overlayTexels, 4u * 64u * 48u);
    EXPECT_EQ(ggNeeds->decodedPicture, 0u) << "a GG level has no visual";

    test::writeFile(dir / "visual.jpg", test::jpegHeaderOnly(300, 200));
    const LevelProject normal = createNormalProject(dir / "cave.videvodo.json", dir / "visual.jpg", {});
    const auto normalNeeds = reckonOpening(normal);
    ASSERT_TRUE(normalNeeds);
    EXPECT_EQ(normalNeeds->cells, 300u * 200u);
    EXPECT_EQ(normalNeeds->decodedPicture, 4u * 300u * 200u);
    EXPECT_EQ(normalNeeds->pictureWork, 4u * 300u * 200u);
    // The visual holds a header and no pixel data, so a reckoning that decoded it could not
    // succeed.
    EXPECT_EQ(normalNeeds->fileBytes, test::jpegHeaderOnly(300, 200).size());

    // The biggest claim the format allows is reckoned without reading its pixels.
    claimSize(normal, 65535, 65535);
    test::writeFile(dir / "visual.jpg", test::jpegHeaderOnly(65535, 65535));
    const auto claimed = reckonOpening(normal);
    ASSERT_TRUE(claimed);
    EXPECT_EQ(claimed->cells, 65535ull * 65535ull);
    EXPECT_EQ(claimed->decodedPicture, 4 * claimed->cells);
    EXPECT_GT(claimed->total(), 13 * claimed->cells);

    // What cannot be reckoned is left to the load, which tells what is wrong.
    fs::remove(normal.attributesPath);
    EXPECT_FALSE(reckonOpening(normal));
    test::writeFile(normal.attributesPath, "not a TGA");
    EXPECT_FALSE(reckonOpening(normal));
}

// Cells and overlay add up to 3 + 12 = 15 GiB. They are set apart from the width and height, which
// only supply the size in the message.
TEST(OpeningMemory, RefusalNamesTheSizeAndTheMemory) {
    OpeningMemory needs;
    needs.width = 60000;
    needs.height = 60000;
    needs.cells = 3 * gib;
    needs.overlayTexels = 12 * gib;
    EXPECT_EQ(openingRefusal(needs, 21 * gib + gib / 2),
              "Cannot open this level of 60000 x 60000 cells: opening it needs about 15.0 GiB of memory, and the "
              "system has 21.5 GiB available");
    // Exactly enough memory is accepted, and so is an unknown amount; one byte less than needed is
    // refused.
    EXPECT_NO_THROW(refuseBeyondMemory(needs, 15 * gib));
    EXPECT_NO_THROW(refuseBeyondMemory(needs, std::nullopt));
    EXPECT_EQ(test::errorOf([&] { refuseBeyondMemory(needs, 15 * gib - 1); }), openingRefusal(needs, 15 * gib - 1));
}

// A claim beyond the machine's memory stops the opening before the attribute image is read.
TEST(OpeningMemory, TheEditorRefusesALevelBeyondTheAvailableMemory) {
    const auto available = availableMemory();
    // The claim needs more than 13 bytes for each of 65535 x 65535 cells, about 52 GiB, so with at
    // most 40 GiB available the refusal is certain.
    if (!available || *available > 40 * gib) GTEST_SKIP() << "the machine has room for the claim";
    test::TempDir dir;
    test::writeFile(dir / "visual.jpg", test::jpegHeaderOnly(64, 48));
    const LevelProject normal = createNormalProject(dir / "cave.videvodo.json", dir / "visual.jpg", {});
    // The project is created from a small picture first, and only then do both files claim the
    // full size, so their sizes agree.
    claimSize(normal, 65535, 65535);
    test::writeFile(dir / "visual.jpg", test::jpegHeaderOnly(65535, 65535));
    const std::string error = test::errorOf([&] { openEditorCore(dir / "cave.videvodo.json"); });
    // Only the beginning is compared, since the figures after it depend on the machine.
    EXPECT_TRUE(error.starts_with("Cannot open this level of 65535 x 65535 cells: opening it needs about ")) << error;
}

#ifndef _WIN32
// The kB figure is multiplied by 1024, and MemFree is not taken in its place. The name has to
// match from the start of the line, so XMemAvailable does not count, and a value that is no number
// gives nullopt.
TEST(OpeningMemory, MemAvailableIsReadFromMeminfo) {
    EXPECT_EQ(memAvailableOf("MemTotal:       24000000 kB\nMemFree:        20000000 kB\nMemAvailable:   "
                             "22000000 kB\nBuffers: 1 kB\n"),
              22000000ull * 1024);
    EXPECT_EQ(memAvailableOf("MemTotal: 1 kB\n"), std::nullopt);
    EXPECT_EQ(memAvailableOf("XMemAvailable: 5 kB\n"), std::nullopt);
    EXPECT_EQ(memAvailableOf("MemAvailable: lots\n"), std::nullopt);
    const auto here = availableMemory();
    ASSERT_TRUE(here);
    EXPECT_GT(*here, 0u);
}
#endif

}  // namespace
}  // namespace zam
