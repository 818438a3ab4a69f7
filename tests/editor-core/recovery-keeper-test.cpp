#include <gtest/gtest.h>

#include "editing/document-edit.hpp"
#include "editing/document-operations.hpp"
#include "editing/terrain-painting.hpp"
#include "editor-fixture.hpp"
#include "recovery/recovery-copy.hpp"
#include "recovery/recovery-keeper.hpp"

namespace zam {
namespace {

// An editor core with its keeper, on a clock the test moves.
struct Kept {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 64, 32);
    std::unique_ptr<RecoveryKeeper> keeper = startRecoveryKeeper(dir / "state", core.document);
    RecoveryClock::time_point now{};

    // The main loop's call after a batch of events, then the writer's work finished.
    void tick(std::chrono::milliseconds later = {}) {
        now += later;
        keepRecoveryCopy(*keeper, core, now);
        waitForRecoveryWriter(*keeper);
        keepRecoveryCopy(*keeper, core, now);
        waitForRecoveryWriter(*keeper);
    }

    // The edits so far noticed, then the copy of them taken once edits paused.
    void keep() {
        tick();
        tick(recoveryQuietTime);
    }

    void paint(int column, std::uint8_t index) {
        core.session.selectedAttribute = index;
        const auto [x, y] = test::screenOf(core, column, 5);
        beginPaintStroke(core, x, y, test::tallOutput);
        endPaintStroke(core);
    }

    bool copyExists() const { return std::filesystem::exists(keeper->copyFile); }

    bool copyShowsDocument() const {
        const RecoveryCopy copy = readRecoveryCopy(keeper->copyFile);
        return copy.cells == core.document.level.attributes && copy.placements == core.document.level.placements;
    }
};

TEST(RecoveryKeeping, AnEditIsKeptOnceEditsPauseAndAtTheLatestAfterTheLongestDelay) {
    Kept kept;
    kept.tick();
    EXPECT_FALSE(kept.keeper->firstUnkept);
    kept.paint(1, 4);
    kept.tick();
    EXPECT_FALSE(kept.copyExists());
    EXPECT_EQ(recoveryWait(*kept.keeper, kept.core.document, kept.now), recoveryQuietTime);
    kept.tick(recoveryQuietTime);
    ASSERT_TRUE(kept.copyExists());
    EXPECT_TRUE(kept.copyShowsDocument());
    EXPECT_FALSE(recoveryWait(*kept.keeper, kept.core.document, kept.now));
    // Once written, the writer holds no copy of the map.
    EXPECT_LT(kept.keeper->writer->snapshot.cells.capacity(), kept.core.document.level.attributes.size());

    // Edits that never pause are kept all the same.
    std::filesystem::remove(kept.keeper->copyFile);
    const RecoveryClock::time_point firstEdit = kept.now;
    for (int column = 2; !kept.copyExists() && column < 40; ++column) {
        kept.paint(column, 6);
        kept.tick(recoveryQuietTime / 2);
    }
    EXPECT_TRUE(kept.copyShowsDocument());
    EXPECT_LE(kept.now - firstEdit, recoveryLongestDelay + recoveryQuietTime / 2);
    EXPECT_TRUE(kept.core.title.ends_with(" - modified"));
}

TEST(RecoveryKeeping, ACopyGoesWithASaveAndWithUndoOrRedoBackToTheSavedState) {
    Kept kept;
    kept.paint(1, 4);
    kept.keep();
    ASSERT_TRUE(kept.copyExists());
    saveDocument(kept.core);
    kept.tick();
    EXPECT_FALSE(kept.copyExists());

    kept.paint(2, 5);
    kept.keep();
    ASSERT_TRUE(kept.copyExists());
    undo(kept.core);
    kept.tick();
    EXPECT_FALSE(kept.copyExists());
    // Redo after a save brings back a state that is not saved: it is kept again.
    redo(kept.core);
    kept.keep();
    EXPECT_TRUE(kept.copyShowsDocument());

    // Back to the saved state by redo: the state saved was the one after the step undone here.
    saveDocument(kept.core);
    undo(kept.core);
    kept.keep();
    ASSERT_TRUE(kept.copyShowsDocument());
    redo(kept.core);
    kept.tick();
    EXPECT_FALSE(kept.copyExists());
}

TEST(RecoveryKeeping, AnEditUndoneBeforeItsCopyWasDueLeavesNothing) {
    Kept kept;
    kept.paint(1, 4);
    kept.tick();
    undo(kept.core);
    kept.tick(recoveryLongestDelay);
    EXPECT_FALSE(kept.copyExists());
    EXPECT_FALSE(recoveryWait(*kept.keeper, kept.core.document, kept.now));
}

TEST(RecoveryKeeping, DiscardRemovesTheCopyAndAModifiedCloseKeepsIt) {
    Kept kept;
    kept.paint(1, 4);
    kept.keep();
    finishRecovery(*kept.keeper, kept.core.document);
    EXPECT_TRUE(kept.copyExists());
    discardRecoveryCopy(*kept.keeper);
    EXPECT_FALSE(kept.copyExists());
}

TEST(RecoveryKeeping, AClosedEditorLeavesItsCopyToBeOfferedAndRecovered) {
    Kept kept;
    kept.paint(1, 4);
    kept.paint(9, 7);
    kept.keep();
    const std::filesystem::path project = kept.core.document.project.projectPath;
    const AttributeMap edited = kept.core.document.level.attributes;
    finishRecovery(*kept.keeper, kept.core.document);
    kept.keeper.reset();

    EditorCore next = openEditorCore(project);
    auto keeper = startRecoveryKeeper(kept.dir / "state", next.document);
    ASSERT_TRUE(keeper);
    std::optional<RecoveryCopy> found = findRecoveryCopy(*keeper, next.document);
    ASSERT_TRUE(found);
    recoverFromCopy(*keeper, next, std::move(*found));
    EXPECT_EQ(next.document.level.attributes, edited);
    // Recovered and unchanged: nothing to write, and the copy stays until a rule removes it.
    keepRecoveryCopy(*keeper, next, RecoveryClock::time_point{} + recoveryLongestDelay);
    EXPECT_FALSE(recoveryWait(*keeper, next.document, RecoveryClock::time_point{}));
    undo(next);
    keepRecoveryCopy(*keeper, next, RecoveryClock::time_point{});
    waitForRecoveryWriter(*keeper);
    EXPECT_FALSE(std::filesystem::exists(keeper->copyFile));
}

TEST(RecoveryKeeping, DiscardingTheOfferLeavesTheProjectAsSaved) {
    Kept kept;
    kept.paint(1, 4);
    kept.keep();
    const std::filesystem::path project = kept.core.document.project.projectPath;
    kept.keeper.reset();
    EditorCore next = openEditorCore(project);
    auto keeper = startRecoveryKeeper(kept.dir / "state", next.document);
    ASSERT_TRUE(findRecoveryCopy(*keeper, next.document));
    discardRecoveryCopy(*keeper);
    EXPECT_FALSE(findRecoveryCopy(*keeper, next.document));
    EXPECT_FALSE(next.document.modified);
}

TEST(RecoveryKeeping, TheLockGoesWithTheKeeperAtANormalEnd) {
    // In a folder of its own, or beside the copies where there is none.
    for (const bool locksBeside : {false, true}) {
        SCOPED_TRACE(locksBeside);
        test::TempDir dir;
        EditorCore core = test::openGgCore(dir, 8, 8);
        const std::filesystem::path copies = dir / "state";
        const std::filesystem::path locks = locksBeside ? copies : dir / "runtime";
        auto keeper = startRecoveryKeeper(copies, core.document, locks);
        ASSERT_TRUE(keeper);
        const std::filesystem::path lockFile = recoveryLockPath(locks, core.document.project.projectPath);
        EXPECT_EQ(keeper->lock.path, lockFile);
        EXPECT_TRUE(std::filesystem::exists(lockFile));
        EXPECT_FALSE(startRecoveryKeeper(copies, core.document, locks));
        finishRecovery(*keeper, core.document);
        keeper.reset();
        EXPECT_TRUE(std::filesystem::is_empty(copies));
        EXPECT_TRUE(std::filesystem::is_empty(locks));
    }
}

#ifndef _WIN32
TEST(RecoveryKeeping, ALockFileRemovedUnderTheEditorIsTakenAgainUnlessAnotherEditorTookIt) {
    Kept kept;
    const std::filesystem::path lockFile = kept.keeper->lock.path;
    std::filesystem::remove(lockFile);
    kept.paint(1, 4);
    kept.keep();
    EXPECT_TRUE(kept.copyShowsDocument());
    EXPECT_TRUE(std::filesystem::exists(lockFile));

    // Removed again, and a second editor on the project takes its name meanwhile: that one keeps the copy.
    std::filesystem::remove(lockFile);
    EditorCore other = openEditorCore(kept.core.document.project.projectPath);
    auto second = startRecoveryKeeper(kept.dir / "state", other.document);
    ASSERT_TRUE(second);
    const Bytes before = test::readFile(kept.keeper->copyFile);
    kept.paint(2, 5);
    kept.keep();
    EXPECT_EQ(test::readFile(kept.keeper->copyFile), before);
    EXPECT_TRUE(kept.core.title.ends_with(" - recovery copy not written"));
    // Nor is it this editor's to remove once back at the saved state.
    undo(kept.core);
    undo(kept.core);
    kept.tick();
    EXPECT_FALSE(kept.core.document.modified);
    EXPECT_TRUE(kept.copyExists());

    // Once the second editor is gone, the next edit takes the lock again and keeps the copy.
    second.reset();
    kept.paint(3, 6);
    kept.keep();
    EXPECT_TRUE(kept.copyShowsDocument());
    EXPECT_TRUE(kept.core.title.ends_with(" - modified"));
    EXPECT_TRUE(std::filesystem::exists(lockFile));
}

TEST(RecoveryKeeping, AFailedWriteKeepsThePreviousCopySaysSoOnceAndTheNextEditTriesAgain) {
    Kept kept;
    kept.paint(1, 4);
    kept.keep();
    const Bytes previous = test::readFile(kept.keeper->copyFile);
    kept.paint(2, 5);
    test::errorUnderFileSizeLimit(100, [&] { kept.keep(); });
    EXPECT_TRUE(kept.core.title.ends_with(" - recovery copy not written"));
    EXPECT_EQ(test::readFile(kept.keeper->copyFile), previous);
    // No retry without an edit: the status stays.
    kept.tick(recoveryLongestDelay);
    EXPECT_EQ(test::readFile(kept.keeper->copyFile), previous);
    EXPECT_TRUE(kept.core.title.ends_with(" - recovery copy not written"));
    kept.paint(3, 6);
    kept.keep();
    EXPECT_TRUE(kept.copyShowsDocument());
    EXPECT_TRUE(kept.core.title.ends_with(" - modified"));
}
#endif

}  // namespace
}  // namespace zam
