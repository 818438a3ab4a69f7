#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "document/undo-storage.hpp"

namespace zam {
namespace {

// The history as whole copies of the document, the plainest way to store it: what the tiled
// storage must be indistinguishable from.
struct Snapshot {
    AttributeMap cells;
    DocumentParts parts;
};

struct WholeCopyHistory {
    std::size_t maxSteps = 0;
    std::deque<Snapshot> undo;
    std::deque<Snapshot> redo;
    Snapshot saved;
};

bool sameParts(const DocumentParts& a, const DocumentParts& b) {
    return a.placements == b.placements && a.config == b.config && a.parallaxPath == b.parallaxPath &&
           a.parallaxPicture == b.parallaxPicture;
}

// The document being edited, with both histories beside it.
struct Session {
    int width;
    int height;
    AttributeMap cells;
    DocumentParts parts;
    UndoStorage storage;
    WholeCopyHistory reference;
    std::vector<OverlayRect> changed;

    Session(int w, int h, std::size_t maxSteps) : width(w), height(h) {
        cells.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), '\1');
        parts.config.maker = "start";
        storage = makeUndoStorage(w, h, maxSteps, parts);
        reference.maxSteps = maxSteps;
        reference.saved = {cells, parts};
    }

    void record() {
        openUndoStep(storage, parts);
        reference.undo.push_back({cells, parts});
        if (reference.undo.size() > reference.maxSteps) reference.undo.pop_front();
        reference.redo.clear();
    }

    // A square brush dab, as the painting does it: capture first, then write.
    void dab(int column, int row, int size, char index) {
        const OverlayRect rect{column - size / 2, row - size / 2, size, size};
        captureCells(storage, cells, rect);
        for (int y = std::max(rect.y, 0); y < std::min(rect.y + size, height); ++y)
            for (int x = std::max(rect.x, 0); x < std::min(rect.x + size, width); ++x)
                cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                    index;
    }

    bool step(bool back) {
        auto& from = back ? reference.undo : reference.redo;
        if (from.empty()) {
            EXPECT_FALSE(back ? undoStep(storage, cells, parts, changed) : redoStep(storage, cells, parts, changed));
            return false;
        }
        const AttributeMap before = cells;
        const Snapshot target = from.back();
        from.pop_back();
        (back ? reference.redo : reference.undo).push_back({cells, parts});
        changed.clear();
        EXPECT_TRUE(back ? undoStep(storage, cells, parts, changed) : redoStep(storage, cells, parts, changed));
        EXPECT_EQ(cells, target.cells);
        EXPECT_TRUE(sameParts(parts, target.parts));
        expectChangesCovered(before);
        return true;
    }

    void save() {
        markSaved(storage, parts);
        reference.saved = {cells, parts};
    }

    // Every cell the step changed lies in one of the reported rectangles.
    void expectChangesCovered(const AttributeMap& before) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (cells[i] == before[i]) continue;
            const int x = static_cast<int>(i % static_cast<std::size_t>(width));
            const int y = static_cast<int>(i / static_cast<std::size_t>(width));
            const bool covered = std::any_of(changed.begin(), changed.end(), [&](const OverlayRect& r) {
                return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
            });
            ASSERT_TRUE(covered) << "cell (" << x << ", " << y << ") changed outside the reported tiles";
        }
    }

    void expectSameAsReference() {
        EXPECT_EQ(storage.undoSteps.size(), reference.undo.size());
        EXPECT_EQ(storage.redoSteps.size(), reference.redo.size());
        EXPECT_EQ(cellsMatchSaved(storage, cells), cells == reference.saved.cells);
        EXPECT_TRUE(sameParts(storage.saved.parts, reference.saved.parts));
    }
};

// Random strokes, setting changes, undos, redos and saves on maps whose sides are and are not whole
// tiles, with a short history so that old steps drop off: every undo and redo gives back exactly
// what whole copies would, the stacks have the same sizes, and the comparison with the saved state
// agrees with a comparison of whole maps.
TEST(UndoStorage, BehavesAsWholeCopiesDo) {
    struct Shape {
        int width, height;
        std::size_t maxSteps;
    };
    const Shape shapes[] = {{70, 45, 5}, {64, 64, 64}, {1, 90, 3}, {33, 1, 4}, {100, 100, 1}, {250, 70, 6}};
    std::mt19937 random(3);
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        Session s(shape.width, shape.height, shape.maxSteps);
        for (int operation = 0; operation < 400; ++operation) {
            const unsigned choice = random() % 10;
            if (choice < 4) {
                s.record();
                const int dabs = 1 + static_cast<int>(random() % 6);
                for (int d = 0; d < dabs; ++d) {
                    // Now and then a dab wide enough to cover several tiles whole, as fills do.
                    const int size = random() % 5 == 0 ? 30 + static_cast<int>(random() % 90)
                                                       : 1 + 2 * static_cast<int>(random() % 6);
                    s.dab(static_cast<int>(random() % static_cast<unsigned>(shape.width + 8)) - 4,
                          static_cast<int>(random() % static_cast<unsigned>(shape.height + 8)) - 4, size,
                          static_cast<char>(random() % 4));
                }
            } else if (choice == 4) {
                s.record();
                s.parts.config.rules.gravityTenths = static_cast<std::uint8_t>(random() % 3);
                s.parts.placements.resize(random() % 3, Placement{1, 2, 3, {4, 5, 6, 7, 8}});
            } else if (choice < 7) {
                s.step(true);
            } else if (choice < 9) {
                s.step(false);
            } else {
                s.save();
            }
            s.expectSameAsReference();
            if (testing::Test::HasFailure()) return;
        }
    }
}

// Painting a cell back to what it was leaves the document equal to the saved state; undoing back
// past a save and redoing to it again gives the saved state.
TEST(UndoStorage, ComparisonWithTheSavedStateFollowsTheCells) {
    Session s(50, 40, 64);
    s.record();
    s.dab(10, 10, 3, '\2');
    EXPECT_FALSE(cellsMatchSaved(s.storage, s.cells));
    s.record();
    s.dab(10, 10, 3, '\1');
    EXPECT_TRUE(cellsMatchSaved(s.storage, s.cells));
    EXPECT_TRUE(s.storage.saved.tiles.empty()) << "tiles equal to the saved state are forgotten";

    s.record();
    s.dab(45, 35, 9, '\3');
    s.save();
    EXPECT_TRUE(cellsMatchSaved(s.storage, s.cells));
    ASSERT_TRUE(s.step(true));
    EXPECT_FALSE(cellsMatchSaved(s.storage, s.cells));
    ASSERT_TRUE(s.step(false));
    EXPECT_TRUE(cellsMatchSaved(s.storage, s.cells));
}

// A step holds the tiles its edit touched and nothing else; a step without cells holds no tiles.
TEST(UndoStorage, AStepKeepsOnlyTheTilesItsEditTouched) {
    struct Case {
        std::vector<std::pair<int, int>> dabs;  // centres of 9-cell dabs
        std::vector<std::uint32_t> tiles;       // on a 100 x 70 map: 4 tiles across
    };
    const Case cases[] = {
        {{}, {}},
        {{{10, 10}}, {0}},
        {{{32, 10}}, {0, 1}},              // straddles a tile edge
        {{{31, 31}}, {0, 1, 4, 5}},        // four tiles at a corner
        {{{99, 69}, {98, 68}}, {10, 11}},  // partial tiles at the corner, touched twice, kept once
        {{{-3, 5}}, {0}},                  // clipped at the map's edge
        {{{-20, 5}}, {}},                  // entirely outside
    };
    for (const Case& c : cases) {
        Session s(100, 70, 64);
        s.record();
        for (const auto& [x, y] : c.dabs) s.dab(x, y, 9, '\2');
        std::vector<std::uint32_t> kept = s.storage.undoSteps.back().tiles;
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, c.tiles) << c.dabs.size() << " dabs";
        EXPECT_TRUE(s.storage.undoSteps.back().cells.empty()) << "tiles of one index keep no copy of their cells";
    }
}

// A kept tile whose cells all held one index keeps only the index, a mixed one a copy of its cells;
// undo and redo turn each into the other as the map's tile changes between one index and mixed.
TEST(UndoStorage, ATileOfOneIndexIsKeptAsThatIndex) {
    Session s(64, 40, 64);
    s.record();
    s.dab(5, 5, 3, '\2');
    s.record();
    s.dab(5, 5, 3, '\3');
    s.dab(40, 20, 3, '\3');
    {
        const UndoStep& step = s.storage.undoSteps.back();
        EXPECT_EQ(step.copies, (std::vector<std::uint32_t>{0, uniformTile | 1}));
        EXPECT_EQ(step.cells.size(), undoTileCells);
    }
    ASSERT_TRUE(s.step(true));
    ASSERT_TRUE(s.step(true));
    {
        const UndoStep& first = s.storage.redoSteps.back();
        EXPECT_EQ(first.copies, std::vector<std::uint32_t>{0}) << "the painted tile is mixed";
        EXPECT_EQ(first.cells.size(), undoTileCells);
    }
    ASSERT_TRUE(s.step(false));
    s.record();
    s.dab(15, 15, 33, '\4');  // exactly the first tile, mixed before, one index after
    ASSERT_TRUE(s.step(true));
    ASSERT_TRUE(s.step(false));
    EXPECT_EQ(s.storage.undoSteps.back().copies.front(), 0u);
    ASSERT_TRUE(s.step(true));
    EXPECT_EQ(s.storage.redoSteps.back().copies.front(), uniformTile | 4);
    EXPECT_TRUE(s.storage.redoSteps.back().cells.empty()) << "the step's unused slot is given up";
    s.expectSameAsReference();
}

// What a new undo point drops (the oldest step beyond the limit, the steps that could be redone) and
// what saving lets go of (the saved cells) is reported in the bytes heldBytes counted for it, so a
// big free can be handed back to the system; an edit that drops nothing reports nothing.
TEST(UndoStorage, WhatIsDroppedIsReportedInTheBytesItHeld) {
    Session s(256, 256, 2);
    // Dabs in all 64 tiles: over a painted map, the step keeps 64 mixed tiles, as a fill over a
    // painted map does.
    const auto paintEveryTile = [&](char index) {
        for (int y = 4; y < 256; y += 32)
            for (int x = 4; x < 256; x += 32) s.dab(x + index, y, 3, index);
    };
    const std::size_t mixedTiles = 64 * undoTileCells;
    const auto recordReporting = [&] {
        const std::size_t before = heldBytes(s.storage);
        const std::size_t dropped = openUndoStep(s.storage, s.parts);
        s.reference.undo.push_back({s.cells, s.parts});
        if (s.reference.undo.size() > s.reference.maxSteps) s.reference.undo.pop_front();
        s.reference.redo.clear();
        // The new step holds nothing yet but its empty containers.
        EXPECT_GE(heldBytes(s.storage), before - dropped);
        EXPECT_LT(heldBytes(s.storage), before - dropped + 64);
        return dropped;
    };
    EXPECT_EQ(recordReporting(), 0u);
    paintEveryTile('\2');  // the step keeps tiles of one index: little
    s.save();
    EXPECT_EQ(recordReporting(), 0u);
    paintEveryTile('\3');  // the step and the saved state keep 64 mixed tiles each
    EXPECT_LT(recordReporting(), mixedTiles) << "the first step, of tiles of one index, is dropped";
    paintEveryTile('\4');
    EXPECT_GE(recordReporting(), mixedTiles) << "the step of 64 mixed tiles is dropped";
    paintEveryTile('\5');
    ASSERT_TRUE(s.step(true));
    EXPECT_GE(recordReporting(), mixedTiles) << "the undone step, no longer to be redone";

    const std::size_t before = heldBytes(s.storage);
    const std::size_t dropped = markSaved(s.storage, s.parts);
    s.reference.saved = {s.cells, s.parts};
    EXPECT_GE(dropped, mixedTiles) << "the saved cells of every tile touched since the last save";
    EXPECT_GE(heldBytes(s.storage), before - dropped);
    EXPECT_LT(heldBytes(s.storage), before - dropped + 64);
    s.expectSameAsReference();
}

// Edits that arrive after an undo or a redo without a new undo point change no step: nothing is
// recorded until the next step opens.
TEST(UndoStorage, OnlyTheNewestRecordedStepCollectsCells) {
    Session s(64, 64, 64);
    s.record();
    s.dab(5, 5, 3, '\2');
    ASSERT_TRUE(s.step(true));
    captureCells(s.storage, s.cells, {40, 40, 3, 3});
    EXPECT_TRUE(s.storage.undoSteps.empty());
    EXPECT_EQ(s.storage.redoSteps.back().tiles, std::vector<std::uint32_t>{0});
}

}  // namespace
}  // namespace zam
