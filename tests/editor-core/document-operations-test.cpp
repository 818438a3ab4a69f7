/*
 * Exercises undo, redo, saving and exporting on documents opened in a temporary directory. An edit
 * records an undo point, captures the cells it is about to change and only then writes them; undo
 * and redo move steps between two stacks and restore cells, placements, config and parallax
 * together. Edits set the modified flag outright, while undo and redo settle it by comparing the
 * document with the saved state, which a successful save renews. The long stroke test runs the
 * history beside a simple model made of whole map copies.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "attribute-map-analysis.hpp"
#include "compiled-level-file.hpp"
#include "editing/document-operations.hpp"
#include "editing/terrain-painting.hpp"
#include "editor-fixture.hpp"
#include "project-file.hpp"

namespace zam {
namespace {

namespace fs = std::filesystem;
using test::errorOf;

// One recorded edit: a cell set to a value derived from the step, so every state is distinct.
void edit(EditorCore& core, int step) {
    // The undo point must exist before anything changes, since it holds the state that undo
    // returns to. captureCells must likewise run before the write, while the old value of the cell
    // is still in the map.
    recordUndoPoint(core);
    CompiledLevel& level = core.document.level;
    // Steps past the end of the map wrap around. On a map 30 cells wide, step 35 is cell 35, which
    // lies in column 5 of row 1.
    const std::size_t at = static_cast<std::size_t>(step) % level.attributes.size();
    const int column = static_cast<int>(at % level.width);
    const int row = static_cast<int>(at / level.width);
    captureCells(core.document.undo, level.attributes, {column, row, 1, 1});
    // The values run from 1 to 33 and are never 0: step 35 gives 35 % 33 + 1 = 3.
    level.attributes[at] = static_cast<char>(step % 33 + 1);
    core.document.modified = true;
}

TEST(UndoHistory, OnlyTheLast64EditsCanBeUndone) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 30, 30);
    // states[n] is the map after n edits, so index 0 holds the untouched map.
    std::vector<Bytes> states{core.document.level.attributes};
    for (int step = 0; step < 70; ++step) {
        // The cells lie 7 apart and end at 69 * 7 = 483, below the 900 cells of the map, so no
        // cell is edited twice.
        edit(core, step * 7);
        states.push_back(core.document.level.attributes);
    }
    EXPECT_EQ(core.document.undo.undoSteps.size(), 64u);
    int undone = 0;
    while (undo(core)) {
        ++undone;
        EXPECT_EQ(core.document.level.attributes, states[70 - undone]);
    }
    EXPECT_EQ(undone, 64);
    // 70 - 64 = 6: the first six edits have dropped out of the history and stay in the map, which
    // is why the document still counts as modified after the last undo.
    EXPECT_EQ(core.document.level.attributes, states[6]);
    EXPECT_TRUE(core.document.modified);
    int redone = 0;
    while (redo(core)) ++redone;
    EXPECT_EQ(redone, 64);
    EXPECT_EQ(core.document.level.attributes, states[70]);
}

// Steps keep only the cells their strokes touched, so strokes across tile borders and the map's
// ragged edges, a full history, saves in between and undo or redo after them must still restore
// exactly what whole copies of the map would, and the modified flag must follow the comparison.
TEST(UndoHistory, StrokesUndoAndRedoAsWholeCopiesWouldRestoreThem) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 100, 70);
    // The texture starts as a complete picture of the level, so whatever was pending before is
    // taken and dropped.
    test::OverlayTexture texture = test::wholeOverlay(core.document.level, core.session.overlayOpacity);
    takePendingUpload(core.overlay);
    std::vector<Bytes> undoStates;  // the map before each undoable step, oldest first
    std::vector<Bytes> redoStates;
    Bytes saved = core.document.level.attributes;
    std::uint32_t random = 12345;
    const auto next = [&random](std::uint32_t bound) {
        // Unsigned arithmetic wraps, so the fixed seed replays the same operations in every run.
        // The low bits of such a generator repeat after short periods and are shifted out before
        // the remainder is taken.
        random = random * 1103515245u + 12345u;
        return (random >> 8) % bound;
    };
    for (int op = 0; op < 300; ++op) {
        const Bytes before = core.document.level.attributes;
        // Of ten equally likely choices, five paint, two undo, two redo and one saves.
        const std::uint32_t choice = next(10);
        if (choice < 5) {
            // Brush sizes are odd, from 1 to 1 + 2 * 11 = 23.
            core.session.brushSize = static_cast<int>(1 + 2 * next(12));
            core.session.selectedAttribute = static_cast<std::uint8_t>(next(34));
            // Columns run from -5 to 104 and rows from -5 to 74 on a map of 100 by 70, so some
            // strokes are aimed off the map.
            const int column = static_cast<int>(next(110)) - 5;
            const int row = static_cast<int>(next(80)) - 5;
            const auto [x, y] = test::screenOf(core, column, row);
            // A stroke that does not begin must leave the history alone. The model skips it too,
            // and a step recorded by mistake would upset the counts after a later operation.
            if (!beginPaintStroke(core, x, y, test::tallOutput)) continue;
            // The bound is drawn again before each dab, so moving it out of the loop would change
            // the random sequence from there on. It is at most 3, which allows up to three further
            // dabs.
            for (int dab = 1; dab <= static_cast<int>(next(4)); ++dab) {
                const auto [dx, dy] = test::screenOf(core, std::min(column + 17 * dab, 99), row);
                paintAt(core, dx, dy, test::tallOutput);
            }
            endPaintStroke(core);
            // A stroke is one undo step however many dabs it has. The model drops its oldest copy
            // at the same limit as the history, and forgets what could be redone.
            undoStates.push_back(before);
            if (undoStates.size() > maxUndoSteps) undoStates.erase(undoStates.begin());
            redoStates.clear();
            // A stroke sets the flag even if it painted the values that were there already. Only
            // the comparison made by undo and redo, checked below, can find that nothing differs.
            EXPECT_TRUE(core.document.modified) << op;
        } else if (choice < 7) {
            EXPECT_EQ(undo(core), !undoStates.empty()) << op;
            if (undoStates.empty()) continue;
            EXPECT_EQ(core.document.level.attributes, undoStates.back()) << op;
            undoStates.pop_back();
            // The map from before the undo is what the next redo has to bring back; the redo
            // branch does the same in the other direction.
            redoStates.push_back(before);
            EXPECT_EQ(core.document.modified, core.document.level.attributes != saved) << op;
        } else if (choice < 9) {
            EXPECT_EQ(redo(core), !redoStates.empty()) << op;
            if (redoStates.empty()) continue;
            EXPECT_EQ(core.document.level.attributes, redoStates.back()) << op;
            redoStates.pop_back();
            undoStates.push_back(before);
            EXPECT_EQ(core.document.modified, core.document.level.attributes != saved) << op;
        } else {
            // Saving leaves both stacks as they are, so later undos and redos can cross the saved
            // state in either direction.
            saveDocument(core);
            saved = core.document.level.attributes;
        }
        // The comparison is also checked straight after a stroke, when the flag may be set
        // although the map equals the saved one.
        EXPECT_EQ(differsFromSaved(core.document), core.document.level.attributes != saved) << op;
        EXPECT_EQ(core.document.undo.undoSteps.size(), undoStates.size()) << op;
        EXPECT_EQ(core.document.undo.redoSteps.size(), redoStates.size()) << op;
        EXPECT_TRUE(test::showsLevel(texture, core)) << op;
    }
}

TEST(UndoHistory, ANewEditAfterUndoForgetsTheRedoStack) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 10, 10);
    edit(core, 1);
    edit(core, 2);
    undo(core);
    ASSERT_EQ(core.document.undo.redoSteps.size(), 1u);
    edit(core, 3);
    EXPECT_TRUE(core.document.undo.redoSteps.empty());
    EXPECT_FALSE(redo(core));
    // Edits 1 and 3 remain; edit 2 went with the redo stack.
    EXPECT_EQ(core.document.undo.undoSteps.size(), 2u);
}

TEST(UndoHistory, UndoAndRedoMoveThePlacementsConfigAndParallaxWithTheCells) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 10, 10);
    // No captureCells is needed here: cells are stored piece by piece, but the undo point itself
    // holds the other parts.
    recordUndoPoint(core);
    core.document.level.placements.push_back({2, 3, 3, {1, 0, 0, 0, 0}});
    core.document.level.config.maker = "Someone";
    core.document.level.config.rules.parallax = true;
    core.document.project.parallaxPath = dir / "p.jpg";
    core.document.parallaxCopy = shareBytes("\xFF\xD8pic");
    core.document.level.parallaxJpeg = "\xFF\xD8pic";
    const EditorDocument edited = core.document;

    undo(core);
    EXPECT_TRUE(core.document.level.placements.empty());
    // Nothing has been saved since opening, so the saved state still has the config that the undo
    // must restore.
    EXPECT_EQ(core.document.level.config, core.document.undo.saved.parts.config);
    EXPECT_TRUE(core.document.project.parallaxPath.empty());
    EXPECT_TRUE(core.document.level.parallaxJpeg.empty());
    EXPECT_EQ(bytesOf(core.document.parallaxCopy), "");

    redo(core);
    EXPECT_EQ(core.document.level, edited.level);
    EXPECT_EQ(core.document.project.parallaxPath, edited.project.parallaxPath);
    EXPECT_EQ(bytesOf(core.document.parallaxCopy), "\xFF\xD8pic");
}

TEST(UndoHistory, RestoringWithParallaxSwitchedOffKeepsTheCopyButEmptiesThePayload) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 10, 10);
    // The copy is set before the undo point, so the states on both sides of the edit have it and
    // differ only in the rule and the payload.
    core.document.parallaxCopy = shareBytes("\xFF\xD8kept");
    recordUndoPoint(core);
    core.document.level.config.rules.parallax = true;
    core.document.level.parallaxJpeg = "\xFF\xD8kept";
    undo(core);
    EXPECT_TRUE(core.document.level.parallaxJpeg.empty());
    EXPECT_EQ(bytesOf(core.document.parallaxCopy), "\xFF\xD8kept");
    redo(core);
    EXPECT_EQ(core.document.level.parallaxJpeg, "\xFF\xD8kept");
}

TEST(UndoHistory, RestoringFixesSelectionsThatPointPastTheEnd) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 10, 10);
    // The recorded state has two placements and three signs, which the edit raises to three and
    // five.
    core.document.level.placements = {{1, 1, 3, {}}, {2, 2, 3, {}}};
    core.document.level.config.gg.signTexts.resize(3);
    recordUndoPoint(core);
    core.document.level.placements.push_back({3, 3, 3, {}});
    core.document.level.config.gg.signTexts.resize(5);

    core.session.objects.selectedPlacement = 2;
    core.session.objects.pairingSource = 0;
    core.session.cursor.ggRow = 16;  // sign 5, line 2
    undo(core);
    EXPECT_EQ(core.session.objects.selectedPlacement, std::nullopt);
    // Index 0 would still exist after the undo, yet the pairing source is dropped as well.
    EXPECT_EQ(core.session.objects.pairingSource, std::nullopt);
    // Each sign takes two rows, so losing two signs moves the last row from 16 to 16 - 2 * 2 = 12.
    EXPECT_EQ(core.session.cursor.ggRow, 12u);  // the last row with 3 signs

    // Both values also fit the larger state, so the redo must leave them alone.
    core.session.objects.selectedPlacement = 1;
    core.session.cursor.ggRow = 4;
    redo(core);
    EXPECT_EQ(core.session.objects.selectedPlacement, 1u);
    EXPECT_EQ(core.session.cursor.ggRow, 4u);
}

TEST(UndoHistory, ModifiedFollowsTheComparisonWithTheSavedState) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 10, 10);
    edit(core, 4);
    saveDocument(core);
    EXPECT_FALSE(core.document.modified);
    EXPECT_TRUE(core.title.ends_with(" - saved"));
    // This goes back past the save: the document is again as it was opened, but it now differs
    // from what was saved.
    undo(core);
    EXPECT_TRUE(core.document.modified);
    EXPECT_TRUE(core.title.ends_with(" - modified"));
    redo(core);
    EXPECT_FALSE(core.document.modified);
    EXPECT_TRUE(core.title.ends_with(" - ready"));
}

TEST(UndoHistory, AStateMarkedModifiedWithoutAChangeComparesEqualWhenRestored) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 10, 10);
    // The first stroke repaints what is there: modified without a difference.
    core.session.selectedAttribute = static_cast<std::uint8_t>(test::cellOf(core, 4, 4));
    const auto [x, y] = test::screenOf(core, 4, 4);
    // Each call records an undo point of its own, so the two calls give two steps even without
    // endPaintStroke.
    beginPaintStroke(core, x, y, test::tallOutput);
    core.session.selectedAttribute = 7;
    beginPaintStroke(core, x, y, test::tallOutput);
    EXPECT_TRUE(core.document.modified);
    // This returns to the state after the first stroke. It was flagged as modified when it was
    // made, but its cells equal the saved ones, so the comparison clears the flag.
    undo(core);
    EXPECT_FALSE(core.document.modified);
    undo(core);
    EXPECT_FALSE(core.document.modified);
    redo(core);
    EXPECT_FALSE(core.document.modified);
    redo(core);
    EXPECT_TRUE(core.document.modified);
}

TEST(UndoHistory, TheComparisonLooksAtEveryPartOfTheDocument) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 10, 10);
    // Each entry changes one part alone. A part added to the comparison needs an entry here, or
    // leaving it out would go unnoticed.
    const std::vector<std::function<void(EditorDocument&)>> changes{
        [](EditorDocument& d) {
            // Cell (9, 9) of a map 10 cells wide is index 9 * 10 + 9 = 99. It is captured before
            // the write, as in a real edit.
            captureCells(d.undo, d.level.attributes, {9, 9, 1, 1});
            d.level.attributes[99] = 5;
        },
        [](EditorDocument& d) { d.level.placements.push_back({}); },
        [](EditorDocument& d) {
            d.level.config.gg.signTexts.push_back({"a", ""});
        },
        [](EditorDocument& d) { d.level.config.rules.waterRgb[2] = 1; },
        [](EditorDocument& d) { d.project.parallaxPath = "x.jpg"; },
        [](EditorDocument& d) { d.parallaxCopy = shareBytes("x"); },
    };
    EXPECT_FALSE(differsFromSaved(core.document));
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // Each change gets a fresh copy, because an earlier difference would hide a part that is
        // not compared.
        EditorDocument changed = core.document;
        changes[i](changed);
        EXPECT_TRUE(differsFromSaved(changed)) << i;
    }
    // Equal bytes behind different pointers are still the same picture.
    EditorDocument same = core.document;
    same.parallaxCopy = shareBytes(Bytes{});
    EXPECT_FALSE(differsFromSaved(same));
    same.project.parallaxPath = "a/../a.jpg";
    EditorDocument other = same;
    // With the same path in the saved parts, spelled with its "..", the two sides agree again.
    other.undo.saved.parts.parallaxPath = "a/../a.jpg";
    EXPECT_FALSE(differsFromSaved(other));
}

TEST(UndoHistory, UndoAndRedoLeaveTheOverlayAsAFullFillWouldDrawIt) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 64, 48);
    test::OverlayTexture texture = test::wholeOverlay(core.document.level, core.session.overlayOpacity);
    takePendingUpload(core.overlay);
    core.session.selectedAttribute = 0;
    // The first two are opposite corners of the 64 by 48 map, where a brush wider than one cell
    // hangs over the edge; the third lies inside.
    for (const auto& [column, row] : {std::pair{0, 0}, std::pair{63, 47}, std::pair{30, 20}}) {
        const auto [x, y] = test::screenOf(core, column, row);
        beginPaintStroke(core, x, y, test::tallOutput);
        endPaintStroke(core);
        ++core.session.selectedAttribute;
        EXPECT_TRUE(test::showsLevel(texture, core));
    }
    while (undo(core)) EXPECT_TRUE(test::showsLevel(texture, core));
    while (redo(core)) EXPECT_TRUE(test::showsLevel(texture, core));
}

TEST(UndoHistory, EditPointsMarkAGgPreviewStaleButUndoDoesNot) {
    test::TempDir dir;
    EditorCore gg = test::openGgCore(dir, 10, 10, "gg.videvodo.json");
    // Both cores share one directory, so each gets a project file name of its own.
    gg.session.ggPreviewStale = false;
    // The mark comes with the undo point itself: no part of the document has changed here.
    recordUndoPoint(gg);
    EXPECT_TRUE(gg.session.ggPreviewStale);
    gg.session.ggPreviewStale = false;
    undo(gg);
    redo(gg);
    EXPECT_FALSE(gg.session.ggPreviewStale);

    EditorCore normal = test::openNormalCore(dir, 10, 10, "normal.videvodo.json");
    normal.session.ggPreviewStale = false;
    recordUndoPoint(normal);
    EXPECT_FALSE(normal.session.ggPreviewStale);
}

TEST(DocumentOperations, TheExportPathDropsOnlyAnExactProjectSuffix) {
    struct Case {
        std::string projectFile;
        std::string levelFile;
    };
    // Only the lower-case ending ".videvodo.json" is removed. A plain ".json", an upper-case
    // ending or a bare name is kept whole and gets ".lev" added.
    for (const Case& c : {Case{"cave.videvodo.json", "cave.lev"}, Case{"cave.json", "cave.json.lev"},
                          Case{"CAVE.VIDEVODO.JSON", "CAVE.VIDEVODO.JSON.lev"}, Case{"a.b.videvodo.json", "a.b.lev"},
                          Case{"cave", "cave.lev"}}) {
        LevelProject project;
        project.projectPath = fs::path("/levels/sub") / c.projectFile;
        EXPECT_EQ(exportPath(project), fs::path("/levels/sub") / c.levelFile);
    }
}

TEST(DocumentOperations, SaveWritesTheImageAndProjectThatBuildBackToTheDocument) {
    test::TempDir dir;
    EditorCore core = test::openNormalCore(dir, 16, 12);
    recordUndoPoint(core);
    core.document.level.attributes.assign(16 * 12, 2);
    core.document.level.attributes[5] = 33;
    // In scan order, on empty cells: the image keeps a marker pixel instead of the cell below it.
    core.document.level.placements = {{10, 1, 3, {2, 0, 0, 0, 0}}, {3, 4, 0, {2, 5, 1, 9, 0}}};
    // The placements stand on cells 1 * 16 + 10 = 26 and 4 * 16 + 3 = 67. With the value 2 left
    // there, the rebuilt map could not match, as the marker pixels replace it.
    core.document.level.attributes[1 * 16 + 10] = 0;
    core.document.level.attributes[4 * 16 + 3] = 0;
    core.document.level.config.maker = "Mapper";
    core.document.level.config.rules.gravityTenths = 14;
    core.document.modified = true;
    saveDocument(core);

    // The project is read back from disk, so the checks cover the files that were written and not
    // just the document in memory.
    const LevelProject reloaded = loadProject(dir / "cave.videvodo.json");
    EXPECT_EQ(reloaded.config, core.document.level.config);
    // Edits go to the level's config, and saving brings the project's own config into line with
    // it.
    EXPECT_EQ(core.document.project.config, core.document.level.config);
    const CompiledLevel rebuilt = buildLevel(reloaded);
    EXPECT_EQ(rebuilt.attributes, core.document.level.attributes);
    EXPECT_EQ(rebuilt.placements, core.document.level.placements);
    EXPECT_EQ(rebuilt.visualJpeg, core.document.level.visualJpeg);
    EXPECT_FALSE(core.document.modified);
    EXPECT_FALSE(differsFromSaved(core.document));
}

TEST(DocumentOperations, AFailedSaveKeepsTheModifiedFlagAndTheSavedState) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 8, 8);
    edit(core, 3);
    test::writeFile(dir / "blocker", "a file where a directory should be");
    // The parent of this path is a plain file, so the attribute image cannot be written there.
    core.document.project.attributesPath = dir / "blocker" / "cave-attributes.tga";
    // The wording of the error depends on the system, so the check only rules out success.
    EXPECT_NE(errorOf([&] { saveDocument(core); }), "succeeded");
    EXPECT_TRUE(core.document.modified);
    EXPECT_TRUE(differsFromSaved(core.document));
}

TEST(DocumentOperations, ExportWritesTheLevelBesideTheProject) {
    test::TempDir dir;
    EditorCore core = test::openNormalCore(dir, 20, 10);
    core.document.level.placements = {{5, 5, 3, {0, 0, 0, 0, 0}}};
    core.document.modified = true;
    const fs::path written = exportDocument(core);
    EXPECT_EQ(written, dir / "cave.lev");
    EXPECT_EQ(readLevel(written), core.document.level);
    EXPECT_TRUE(core.title.ends_with(" - exported cave.lev"));
    // An export is not a save, so the flag stays set.
    EXPECT_TRUE(core.document.modified);
    EXPECT_FALSE(fs::exists(dir / "cave-attributes.tga.tmp"));
}

TEST(DocumentOperations, ExportOfALevelWithErrorsWritesNothing) {
    test::TempDir dir;
    EditorCore core = test::openGgCore(dir, 10, 10);
    // Column 50 lies outside a map that is 10 cells wide, an error that has to stop the export
    // before it writes the level or changes the title.
    core.document.level.placements = {{50, 5, 3, {0, 0, 0, 0, 0}}};
    const std::string title = core.title;
    EXPECT_EQ(errorOf([&] { exportDocument(core); }), "Placement lies outside the attribute map");
    EXPECT_FALSE(fs::exists(dir / "cave.lev"));
    EXPECT_EQ(core.title, title);
}

}  // namespace
}  // namespace zam
