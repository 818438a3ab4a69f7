/*
 * Checks the recovery copy, a file that holds unsaved work on a project. takeRecoverySnapshot
 * fills a RecoveryCopy from the document, writeRecoveryCopy stores it, and readRecoveryCopy
 * accepts it only if it is whole and describes a possible level; recoverFromCopy then puts it into
 * a reopened editor as one undoable edit. A keeper, held by one editor per project at a time,
 * knows where the copy lies. The damage tests rely on the file's layout: a header line, a record,
 * the cells, an end mark and a checksum. The POSIX part kills child processes to test locks and
 * writes.
 */
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <zlib.h>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "attribute-palette.hpp"
#include "editing/document-edit.hpp"
#include "editing/document-operations.hpp"
#include "editing/parallax-choice.hpp"
#include "editing/terrain-painting.hpp"
#include "editor-fixture.hpp"
#include "path-text.hpp"
#include "project-creation.hpp"
#include "recovery/recovery-copy.hpp"
#include "recovery/recovery-folder.hpp"
#include "recovery/recovery-keeper.hpp"
#include "system/process-lock.hpp"

namespace zam {
namespace {

// A normal project with a parallax picture, opened as the editor opens it.
EditorCore openWithParallax(const test::TempDir& dir) {
    // One pixel of the picture makes one cell, so the level is 40 x 30 and its last cell is 39,
    // 29.
    test::writeFile(dir / "picture.jpg", test::encodeJpeg(40, 30));
    test::writeFile(dir / "far.jpg", test::encodeJpeg(8, 8, {200, 10, 10}));
    createNormalProject(dir / "cave.videvodo.json", dir / "picture.jpg", dir / "far.jpg");
    return openEditorCore(dir / "cave.videvodo.json");
}

// Compares what a copy must bring back, field by field. The modified flag and the undo history are
// left out because they differ between an edited and a recovered document. The parallax copies are
// compared by their bytes, since equal pictures may sit in separate objects.
void expectSameDocument(const EditorDocument& actual, const EditorDocument& expected) {
    EXPECT_TRUE(actual.level.attributes == expected.level.attributes);
    EXPECT_EQ(actual.level.placements, expected.level.placements);
    EXPECT_EQ(actual.level.config, expected.level.config);
    EXPECT_EQ(actual.project.parallaxPath, expected.project.parallaxPath);
    EXPECT_EQ(bytesOf(actual.parallaxCopy), bytesOf(expected.parallaxCopy));
    EXPECT_EQ(actual.level.parallaxJpeg, expected.level.parallaxJpeg);
}

// The copy's bytes with their last four, the checksum, made right again for the rest: damage that
// only the checks behind the checksum can find.
Bytes sealed(Bytes bytes) {
    // The input needs at least four bytes; with fewer the subtraction would wrap round to a huge
    // size.
    const std::size_t summed = bytes.size() - 4;
    test::putU32(bytes, summed,
                 static_cast<std::uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), summed)));
    return bytes;
}

// The full message, so a test fails if a copy is refused for a different reason, such as a file
// that cannot be opened.
std::string refusal(const std::filesystem::path& file) {
    return "Recovery copy " + pathText(file) + " is damaged or of another version";
}

using Edit = std::function<void(EditorCore&, const test::TempDir&)>;

void change(EditorCore& core, const std::function<void(EditorDocument&)>& what) {
    editDocument(core, EditStep{}, [&] { what(core.document); });
}

// Every part of the document an edit can change, each through the one way edits go.
const std::vector<std::pair<const char*, Edit>>& everyKindOfEdit() {
    static const std::vector<std::pair<const char*, Edit>> edits{
        {"cells",
         [](EditorCore& core, const test::TempDir&) {
             core.session.selectedAttribute = 3;
             const auto [x, y] = test::screenOf(core, 39, 29);
             beginPaintStroke(core, x, y, test::tallOutput);
             endPaintStroke(core);
         }},
        {"placements",
         [](EditorCore& core, const test::TempDir&) {
             // 255 is the largest number a value can hold, so the byte must come back without
             // being cut or read as negative.
             change(core, [](EditorDocument& d) { d.level.placements.push_back({39, 29, 4, {1, 2, 3, 4, 255}}); });
         }},
        {"rules",
         [](EditorCore& core, const test::TempDir&) {
             change(core, [](EditorDocument& d) {
                 d.level.config.rules.waterRgb = {1, 2, 3};
                 d.level.config.rules.gravityTenths = 0;
             });
         }},
        {"texts",
         [](EditorCore& core, const test::TempDir&) {
             change(core, [](EditorDocument& d) {
                 // Quotes would end a string early if the record did not escape them, and ë is
                 // more than one byte in UTF-8.
                 d.level.config.maker = "Zoë \"quoted\"";
                 d.level.config.email = "a@b.c";
             });
         }},
        {"GG settings and signs",
         [](EditorCore& core, const test::TempDir&) {
             change(core, [](EditorDocument& d) {
                 d.level.config.mode = LevelMode::Gg;
                 d.level.config.gg.theme = "the moon";
                 // Above 2147483647, so the seed is lost if it passes through a signed 32-bit
                 // number.
                 d.level.config.gg.randomSeed = 4000000000u;
                 // The empty half differs between the two signs, so a text that slips to the wrong
                 // side is noticed.
                 d.level.config.gg.signTexts = {{"Grüße", ""}, {"", "south"}};
             });
         }},
        {"parallax off",
         [](EditorCore& core, const test::TempDir&) {
             change(core, [](EditorDocument& d) {
                 // The rule is set first because followParallaxRule brings the document into line
                 // with it.
                 d.level.config.rules.parallax = false;
                 followParallaxRule(d);
             });
         }},
        {"parallax chosen",
         [](EditorCore& core, const test::TempDir& dir) {
             test::writeFile(dir / "sky.jpg", test::encodeJpeg(6, 6, {10, 200, 10}));
             chooseParallax(core, dir / "sky.jpg");
         }},
        {"parallax cleared",
         [](EditorCore& core, const test::TempDir&) {
             change(core, [](EditorDocument& d) {
                 d.project.parallaxPath.clear();
                 d.parallaxCopy = nullptr;
                 d.level.config.rules.parallax = false;
                 followParallaxRule(d);
             });
         }},
    };
    return edits;
}

// Each edit gets a fresh folder and project, is written as a copy, and is recovered into an editor
// that has opened the saved project anew. Recovery must equal the edit, and one undo must lead
// back to what is on disk, with nothing left to undo.
TEST(RecoveryCopy, EveryKindOfEditComesBackAndOneUndoLeadsToTheSavedState) {
    for (const auto& [name, edit] : everyKindOfEdit()) {
        SCOPED_TRACE(name);
        test::TempDir dir;
        EditorCore edited = openWithParallax(dir);
        edit(edited, dir);
        RecoveryCopy snapshot;
        takeRecoverySnapshot(snapshot, edited.document);
        writeRecoveryCopy(snapshot, dir / "copy.recovery");

        RecoveryCopy read = readRecoveryCopy(dir / "copy.recovery");
        EXPECT_EQ(read.projectPath, edited.document.project.projectPath);
        EXPECT_EQ(read.writtenAt, snapshot.writtenAt);

        // The keeper needs a folder; recovery itself only needs the document.
        EditorCore reopened = openEditorCore(edited.document.project.projectPath);
        const auto keeper = startRecoveryKeeper(dir / "state", reopened.document);
        ASSERT_TRUE(keeper);
        // A copy by value, taken before recovery changes the document, to compare with after the
        // undo.
        const EditorDocument saved = reopened.document;
        recoverFromCopy(*keeper, reopened, std::move(read));
        expectSameDocument(reopened.document, edited.document);
        EXPECT_TRUE(reopened.document.modified);
        EXPECT_TRUE(reopened.title.ends_with(" - recovered"));
        EXPECT_EQ(test::unitedPending(reopened.overlay).width, 40);

        ASSERT_TRUE(undo(reopened));
        expectSameDocument(reopened.document, saved);
        EXPECT_FALSE(reopened.document.modified);
        EXPECT_FALSE(undo(reopened));
    }
}

TEST(RecoveryCopy, RecoveryIntoALevelOfOtherDimensionsChangesNothing) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 10, 10);
    RecoveryCopy copy;
    takeRecoverySnapshot(copy, core.document);
    copy.width = 11;
    const auto keeper = startRecoveryKeeper(dir / "state", core.document);
    const EditorDocument before = core.document;
    EXPECT_NE(test::errorOf([&] { recoverFromCopy(*keeper, core, copy); }).find("is of a level of 11 x 10 cells"),
              std::string::npos);
    expectSameDocument(core.document, before);
    // A refusal must come before an edit is recorded, or an undo step that changes nothing would
    // remain.
    EXPECT_TRUE(core.document.undo.undoSteps.empty());
}

TEST(RecoveryCopy, ACopyThatIsNotWholeOrOfAnotherVersionIsRefused) {
    test::TempDir dir;
    EditorCore core = openWithParallax(dir);
    RecoveryCopy copy;
    takeRecoverySnapshot(copy, core.document);
    writeRecoveryCopy(copy, dir / "good.recovery");
    const Bytes good = test::readFile(dir / "good.recovery");
    // The header is 33 bytes, with the version digit at index 31 and the line end at 32. The
    // changes below write to index 31, so this check guards them.
    ASSERT_EQ(good.substr(0, 33), "DAR Ozeva Razide recovery copy 2\n");
    Bytes otherVersion = good;
    otherVersion[31] = '3';
    // The layout before the checksum: the same frame, version 1, ending at "end".
    Bytes previousLayout = good.substr(0, good.size() - 4);
    previousLayout[31] = '1';
    Bytes foreignRecord = good;
    // Both texts are 10 bytes long, so nothing after them moves. The record now tells of 41 x 30 =
    // 1230 cells while 1200 follow.
    foreignRecord.replace(foreignRecord.find("\"width\":40"), 10, "\"width\":41");
    const Bytes unsealed = good.substr(0, good.size() - 4);
    // Cases marked as sealed get a matching checksum, so it is the checks behind it that must
    // refuse them. "four" only fills the four bytes that sealed overwrites. Of the 600 bytes cut
    // off, 8 are the end mark and the checksum and 592 are cells.
    const std::vector<std::pair<const char*, Bytes>> broken{
        {"empty", ""},
        {"shorter than a checksum", "end"},
        {"another version", sealed(otherVersion)},
        {"the previous layout", previousLayout},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"cut in the cells", good.substr(0, good.size() - 600)},
        {"cut in the cells and sealed", sealed(good.substr(0, good.size() - 600))},
        {"cut in the record", good.substr(0, 60)},
        {"a byte too many", good + "x"},
        {"a byte too many and sealed", sealed(unsealed + "x" + "four")},
        {"no end and sealed", sealed(unsealed.substr(0, unsealed.size() - 4) + "four")},
        {"cells of another size and sealed", sealed(foreignRecord)},
    };
    for (const auto& [name, bytes] : broken) {
        SCOPED_TRACE(name);
        test::writeFile(dir / "bad.recovery", bytes);
        EXPECT_EQ(test::errorOf([&] { readRecoveryCopy(dir / "bad.recovery"); }), refusal(dir / "bad.recovery"));
    }
}

// A GG level with painted cells and a few placements, its copy written as the keeper writes it.
struct WrittenCopy {
    // Declared before core and file because both are made from it, and destroyed after them.
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 128, 64);
    std::filesystem::path file = dir / "copy.recovery";

    WrittenCopy() {
        change(core, [](EditorDocument& d) {
            // The remainder keeps each cell inside the palette, as a copy with a cell outside it
            // would be refused.
            for (std::size_t i = 0; i < d.level.attributes.size(); ++i)
                d.level.attributes[i] = static_cast<char>(i * 7 % paletteSize);
            d.level.placements = {
                {5, 6, 0, {1, 2, 3, 4, 0}}, {120, 60, 3, {2, 0, 0, 0, 0}}, {0, 63, 4, {0, 1, 0, 0, 0}}};
        });
        RecoveryCopy copy;
        takeRecoverySnapshot(copy, core.document);
        writeRecoveryCopy(copy, file);
    }
};

TEST(RecoveryCopy, ACopyEndsWithTheChecksumOfEveryByteBeforeIt) {
    const WrittenCopy written;
    const Bytes bytes = test::readFile(written.file);
    EXPECT_EQ(sealed(bytes), bytes);
    EXPECT_EQ(bytes.substr(bytes.size() - 8, 4), "end\n");
}

TEST(RecoveryCopy, ACopyDamagedInsideItsFrameIsRefused) {
    const WrittenCopy written;
    const Bytes good = test::readFile(written.file);
    // Counted from the back: 4 bytes of checksum, 4 of end mark, then one byte for each of the 128
    // x 64 = 8192 cells.
    const std::size_t cellsStart = good.size() - 8 - written.core.document.level.attributes.size();
    // The search text is 15 characters long, so this is the first digit of the first placement's
    // x, the 5 of 5, 6.
    const std::size_t firstPlacement = good.find("\"placements\":[[") + 15;
    // If the record were written differently, the flip below would hit the wrong byte without
    // notice.
    ASSERT_TRUE(good[firstPlacement] == '5');

    Bytes cellFlipped = good;
    cellFlipped[cellsStart + 4000] ^= 0x01;
    // 5 becomes 4: still a placement on the map, which only the checksum tells from the one written.
    Bytes placementFlipped = good;
    placementFlipped[firstPlacement] ^= 0x01;
    Bytes checksumWrong = good;
    checksumWrong[good.size() - 1] ^= 0x20;
    // A bad sector, or a disk synced by halves: every seventh byte over 4 KB in the middle.
    Bytes sectorDamaged = good;
    // The file is longer than 8192 bytes, so half of it minus 2048 cannot fall below 0. The XOR
    // with a value other than 0 changes each byte it meets, 586 in all.
    for (std::size_t i = good.size() / 2 - 2048; i < good.size() / 2 + 2048; i += 7) sectorDamaged[i] ^= 0x5A;
    const std::vector<std::pair<const char*, Bytes>> damaged{
        {"a cell byte flipped", cellFlipped},
        {"a placement byte flipped", placementFlipped},
        {"the checksum wrong", checksumWrong},
        {"every seventh byte over 4 KB", sectorDamaged},
    };
    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        test::writeFile(written.file, bytes);
        EXPECT_EQ(test::errorOf([&] { readRecoveryCopy(written.file); }), refusal(written.file));
    }
}

// What a faulty build could write with a checksum that matches: each is refused all the same.
TEST(RecoveryCopy, ACopyOfWhatNoDocumentHoldsIsRefusedWhateverItsChecksum) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 10, 10);
    RecoveryCopy good;
    takeRecoverySnapshot(good, core.document);
    good.placements = {{9, 9, 1, {}}};
    std::vector<Placement> tooMany;
    // They run over the 100 cells again and again, i = 123 landing on 3, 2. Each is on the map and
    // of a known kind, so only their number can be the reason for a refusal.
    for (std::int32_t i = 0; i < 1025; ++i) tooMany.push_back({i % 10, i / 10 % 10, 2, {}});
    using Damage = std::function<void(RecoveryCopy&)>;
    // The map is 10 x 10, so coordinates run from 0 to 9, 10 is the first outside, and cell 99 is
    // the last.
    const std::vector<std::pair<const char*, Damage>> faulty{
        {"a cell of 34", [](RecoveryCopy& c) { c.cells[57] = 34; }},
        {"a cell of 255", [](RecoveryCopy& c) { c.cells[99] = static_cast<char>(255); }},
        {"a placement left of the map",
         [](RecoveryCopy& c) {
             c.placements.push_back({-1, 0, 0, {}});
         }},
        {"a placement above the map",
         [](RecoveryCopy& c) {
             c.placements.push_back({0, -1, 0, {}});
         }},
        {"a placement right of the map",
         [](RecoveryCopy& c) {
             c.placements.push_back({10, 0, 0, {}});
         }},
        {"a placement below the map",
         [](RecoveryCopy& c) {
             c.placements.push_back({0, 10, 0, {}});
         }},
        {"a placement of an unknown kind",
         [](RecoveryCopy& c) {
             c.placements.push_back({3, 3, 5, {}});
         }},
        {"1025 placements", [&](RecoveryCopy& c) { c.placements = tooMany; }},
    };
    for (const auto& [name, damage] : faulty) {
        SCOPED_TRACE(name);
        RecoveryCopy copy = good;
        damage(copy);
        // Writing does not refuse the contents, so the file gets a checksum that fits and the
        // refusal is left to the reader.
        writeRecoveryCopy(copy, dir / "faulty.recovery");
        EXPECT_EQ(test::errorOf([&] { readRecoveryCopy(dir / "faulty.recovery"); }), refusal(dir / "faulty.recovery"));
    }
    // The limits themselves pass: index 33, 1024 placements, the corners of the map.
    good.cells[0] = 33;
    // Two places are left for the corners added next, which brings the count to exactly
    // maxPlacements.
    good.placements.assign(tooMany.begin(), tooMany.begin() + maxPlacements - 2);
    good.placements.push_back({0, 0, 4, {}});
    good.placements.push_back({9, 9, 3, {}});
    writeRecoveryCopy(good, dir / "limits.recovery");
    EXPECT_EQ(readRecoveryCopy(dir / "limits.recovery").placements, good.placements);
}

// A drag can leave two placements on one cell, and a save keeps the later: such work is recovered.
TEST(RecoveryCopy, TwoPlacementsOnOneCellAreRecovered) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 10, 10);
    change(core, [](EditorDocument& d) { d.level.placements = {{4, 4, 0, {}}, {4, 4, 1, {}}}; });
    RecoveryCopy copy;
    takeRecoverySnapshot(copy, core.document);
    writeRecoveryCopy(copy, dir / "copy.recovery");
    EXPECT_EQ(readRecoveryCopy(dir / "copy.recovery").placements, core.document.level.placements);
}

TEST(RecoveryCopy, AnIntactCopyIsRecoveredAndSaves) {
    WrittenCopy written;
    const CompiledLevel edited = written.core.document.level;
    const std::filesystem::path project = written.core.document.project.projectPath;
    EditorCore reopened = openEditorCore(project);
    const auto keeper = startRecoveryKeeper(written.dir / "state", reopened.document);
    // Puts the copy where this keeper looks for it; the keeper is started first because it
    // supplies the path.
    std::filesystem::copy_file(written.file, keeper->copyFile);
    std::optional<RecoveryCopy> found = findRecoveryCopy(*keeper, reopened.document);
    ASSERT_TRUE(found);
    recoverFromCopy(*keeper, reopened, std::move(*found));
    EXPECT_EQ(reopened.document.level.attributes, edited.attributes);
    saveDocument(reopened);
    EXPECT_FALSE(reopened.document.modified);
    // A placement's marker pixel holds no terrain: its cell comes back as index 0.
    AttributeMap expected = edited.attributes;
    for (const Placement& placement : edited.placements)
        expected[static_cast<std::size_t>(placement.y) * edited.width + static_cast<std::size_t>(placement.x)] = 0;
    const EditorCore saved = openEditorCore(project);
    EXPECT_TRUE(saved.document.level.attributes == expected);
    EXPECT_EQ(saved.document.level.placements, edited.placements);
}

TEST(RecoveryCopy, EachProjectHasItsOwnFileAndFindsOnlyItsOwnCopy) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 10, 10);
    const std::filesystem::path folder = dir / "state";
    const std::filesystem::path& project = core.document.project.projectPath;
    // The same project must give the same name each time, or a later run would not find the copy
    // of an earlier one.
    EXPECT_EQ(recoveryCopyPath(folder, project), recoveryCopyPath(folder, project));
    EXPECT_NE(recoveryCopyPath(folder, project), recoveryCopyPath(folder, dir / "other.videvodo.json"));
    EXPECT_EQ(recoveryCopyPath(folder, project).parent_path(), folder);

    const auto keeper = startRecoveryKeeper(folder, core.document);
    EXPECT_FALSE(findRecoveryCopy(*keeper, core.document));
    // A copy under this name that holds another project's path is a clash of hashes, not ours.
    RecoveryCopy copy;
    takeRecoverySnapshot(copy, core.document);
    copy.projectPath = dir / "other.videvodo.json";
    writeRecoveryCopy(copy, keeper->copyFile);
    EXPECT_FALSE(findRecoveryCopy(*keeper, core.document));
    copy.projectPath = project;
    writeRecoveryCopy(copy, keeper->copyFile);
    EXPECT_TRUE(findRecoveryCopy(*keeper, core.document));
}

TEST(RecoveryCopy, AnUnreadableCopyIsSetAsideWithItsBytes) {
    WrittenCopy written;
    const auto keeper = startRecoveryKeeper(written.dir / "state", written.core.document);
    // A copy can be unreadable because it has another format or because bytes were damaged; both
    // are set aside in the same way.
    for (const bool damagedCells : {false, true}) {
        SCOPED_TRACE(damagedCells);
        Bytes unreadable = "from a later editor";
        if (damagedCells) {
            unreadable = test::readFile(written.file);
            unreadable[unreadable.size() - 100] ^= 0x5A;
        }
        test::writeFile(keeper->copyFile, unreadable);
        // Finding reports the damage but leaves the file where it is; moving it is a separate
        // call.
        EXPECT_EQ(test::errorOf([&] { findRecoveryCopy(*keeper, written.core.document); }), refusal(keeper->copyFile));
        const std::filesystem::path aside = setAsideUnreadableCopy(*keeper);
        EXPECT_EQ(test::readFile(aside), unreadable);
        EXPECT_FALSE(std::filesystem::exists(keeper->copyFile));
        EXPECT_EQ(aside.parent_path(), keeper->copyFile.parent_path());
        std::filesystem::remove(aside);
    }
}

TEST(RecoveryLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    test::TempDir dir;
    std::optional<ProcessLock> first = tryLockFile(dir / "a.lock");
    ASSERT_TRUE(first);
    EXPECT_FALSE(tryLockFile(dir / "a.lock"));
    // A different name is a different lock, so the first holder does not matter here. The lock is
    // a temporary and ends with the statement.
    EXPECT_TRUE(tryLockFile(dir / "b.lock"));
    first.reset();
    EXPECT_TRUE(tryLockFile(dir / "a.lock"));
}

TEST(RecoveryLock, ASecondEditorOnTheSameProjectKeepsNoCopy) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 10, 10);
    auto first = startRecoveryKeeper(dir / "state", core.document);
    ASSERT_TRUE(first);
    // No keeper comes back instead of an error, so a second editor can go on without recovery.
    EXPECT_FALSE(startRecoveryKeeper(dir / "state", core.document));
    first.reset();
    EXPECT_TRUE(startRecoveryKeeper(dir / "state", core.document));
}

#ifndef _WIN32

// Runs `body` in a child process that then waits to be killed; returns its id once it has reported.
pid_t forkChild(const std::function<void()>& body) {
    int ready[2];
    if (pipe(ready) != 0) throw std::runtime_error("pipe");
    const pid_t child = fork();
    if (child == 0) {
        body();
        const char done = 'x';
        if (write(ready[1], &done, 1) != 1) _exit(2);
        // pause returns after a handled signal, hence the loop; the child stays until it is
        // killed.
        for (;;) pause();
    }
    char done = 0;
    const bool reported = read(ready[0], &done, 1) == 1;
    close(ready[0]);
    close(ready[1]);
    if (!reported) throw std::runtime_error("the child did not report");
    return child;
}

// Waiting for the child matters as much as the kill: until it is gone its locks may still be held.
void killChild(pid_t child) {
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
}

TEST(RecoveryLock, TheLockDiesWithItsProcess) {
    test::TempDir dir;
    const pid_t child = forkChild([&] {
        // Static, because forkChild goes on after the body returns; a local lock would be released
        // there, before the parent tests it.
        static std::optional<ProcessLock> held = tryLockFile(dir / "a.lock");
        if (!held) _exit(3);
    });
    EXPECT_FALSE(tryLockFile(dir / "a.lock"));
    killChild(child);
    EXPECT_TRUE(tryLockFile(dir / "a.lock"));
}

TEST(RecoveryCopy, AKillDuringAWriteLeavesThePreviousCopyOrTheNewOne) {
    test::TempDir dir;
    // 4096 x 2048 is over 8 million cells, which makes a write last longer and a kill more likely
    // to land inside it.
    EditorCore core = test::openGgCore(dir, 4096, 2048);
    RecoveryCopy copy;
    takeRecoverySnapshot(copy, core.document);
    copy.cells.assign(copy.cells.size(), '\x01');
    const std::filesystem::path file = dir / "copy.recovery";
    writeRecoveryCopy(copy, file);
    for (const int delayMicroseconds : {0, 2000, 5000, 10000, 20000, 40000}) {
        SCOPED_TRACE(delayMicroseconds);
        // Gives 2 to 8, for example 2000 % 7 = 5 and so 7. It is never 1, the fill of the earlier
        // copy, so old and new can be told apart.
        const char fill = static_cast<char>(2 + delayMicroseconds % 7);
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t child = fork();
        if (child == 0) {
            copy.cells.assign(copy.cells.size(), fill);
            const char go = 'x';
            if (write(started[1], &go, 1) != 1) _exit(2);
            for (;;) writeRecoveryCopy(copy, file);
        }
        char go = 0;
        ASSERT_EQ(read(started[0], &go, 1), 1);
        close(started[0]);
        close(started[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds));
        killChild(child);
        // Reading would throw for a torn file, so getting past this line already shows a whole
        // copy; the checks below add that old and new cells are not mixed.
        const RecoveryCopy left = readRecoveryCopy(file);
        const char first = left.cells.front();
        EXPECT_TRUE(first == '\x01' || first == fill);
        EXPECT_EQ(left.cells.find_first_not_of(first), std::string::npos);
        copy.cells.assign(copy.cells.size(), '\x01');
        writeRecoveryCopy(copy, file);
    }
}

TEST(RecoveryFolder, TheStateFolderComesFromXdgStateHomeOrHome) {
    const char* savedState = std::getenv("XDG_STATE_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied into strings because setenv can invalidate what getenv returned. The pointers are
    // used later only to tell unset from empty.
    const std::string state = savedState ? savedState : "";
    const std::string home = savedHome ? savedHome : "";
    setenv("HOME", "/home/someone", 1);
    setenv("XDG_STATE_HOME", "/var/state", 1);
    EXPECT_EQ(recoveryFolder(), std::filesystem::path("/var/state/dar-ozeva-razide/recovery"));
    // An XDG path that is empty or not absolute counts as not set, and HOME decides.
    for (const char* ignored : {"", "relative/state"}) {
        setenv("XDG_STATE_HOME", ignored, 1);
        EXPECT_EQ(recoveryFolder(), std::filesystem::path("/home/someone/.local/state/dar-ozeva-razide/recovery"));
    }
    unsetenv("HOME");
    EXPECT_FALSE(recoveryFolder());
    // The environment belongs to the whole test process, so later tests would otherwise see the
    // changed values.
    savedState ? setenv("XDG_STATE_HOME", state.c_str(), 1) : unsetenv("XDG_STATE_HOME");
    savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

#endif

}  // namespace
}  // namespace zam
