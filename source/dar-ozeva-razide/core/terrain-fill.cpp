#include "terrain-fill.hpp"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "document-edit.hpp"
#include "editor-title.hpp"
#include "terrain-painting.hpp"

namespace zam {

namespace {

using Cell = unsigned char;

// Eight cells at a time: a region of a big map is mostly long runs of one index.
constexpr std::uint64_t repeated(Cell value) { return 0x0101010101010101ULL * value; }

// The first position from `from` on (before `end`) whose cell does not hold `value`; `end` when none.
int runEnd(const Cell* row, int from, int end, Cell value) {
    const std::uint64_t all = repeated(value);
    for (std::uint64_t word = 0; from + 8 <= end; from += 8) {
        std::memcpy(&word, row + from, sizeof word);
        if (word != all) break;
    }
    while (from < end && row[from] == value) ++from;
    return from;
}

// The first position of the run of `value` that ends just before `end`, reaching back to the row's start.
int runStart(const Cell* row, int end, Cell value) {
    const std::uint64_t all = repeated(value);
    for (std::uint64_t word = 0; end >= 8; end -= 8) {
        std::memcpy(&word, row + end - 8, sizeof word);
        if (word != all) break;
    }
    while (end > 0 && row[end - 1] == value) --end;
    return end;
}

// The first position from `from` on (before `end`) whose cell holds `value`; `end` when none.
int nextHolding(const Cell* row, int from, int end, Cell value) {
    if (from >= end) return end;
    const void* found = std::memchr(row + from, value, static_cast<std::size_t>(end - from));
    return found ? static_cast<int>(static_cast<const Cell*>(found) - row) : end;
}

// Sets runs of one row and counts what it set, telling the watcher first.
struct RunSetter {
    Cell* cells;
    int width;
    Cell index;
    const RunWatcher& beforeChange;
    std::size_t changed = 0;

    Cell* row(int y) const { return cells + static_cast<std::size_t>(y) * static_cast<std::size_t>(width); }

    void set(int y, int left, int right) {
        beforeChange({left, y, right - left, 1});
        std::memset(row(y) + left, index, static_cast<std::size_t>(right - left));
        changed += static_cast<std::size_t>(right - left);
    }
};

// Cells [left, right) of `row` are to be searched for the region's index; the row at row - direction
// holds filled cells over that whole stretch.
struct PendingRun {
    int left;
    int right;
    int row;
    int direction;
};

}  // namespace

std::size_t floodFill(CompiledLevel& level, MapCell seed, std::uint8_t index, const RunWatcher& beforeChange) {
    const int width = level.width;
    const int height = level.height;
    if (seed.column < 0 || seed.row < 0 || seed.column >= width || seed.row >= height) return 0;
    RunSetter setter{reinterpret_cast<Cell*>(level.attributes.data()), width, index, beforeChange};
    const Cell region = setter.row(seed.row)[seed.column];
    if (region == index) return 0;

    const int seedLeft = runStart(setter.row(seed.row), seed.column, region);
    const int seedRight = runEnd(setter.row(seed.row), seed.column, width, region);
    setter.set(seed.row, seedLeft, seedRight);
    std::vector<PendingRun> pending{{seedLeft, seedRight, seed.row - 1, -1}, {seedLeft, seedRight, seed.row + 1, 1}};
    while (!pending.empty()) {
        const PendingRun next = pending.back();
        pending.pop_back();
        if (next.row < 0 || next.row >= height) continue;
        const Cell* row = setter.row(next.row);
        for (int x = nextHolding(row, next.left, next.right, region); x < next.right;) {
            const int left = runStart(row, x, region);
            const int right = runEnd(row, x, width, region);
            setter.set(next.row, left, right);
            pending.push_back({left, right, next.row + next.direction, next.direction});
            // Where the run reaches past the stretch it was found from, the cells beyond may lead back.
            const int back = next.row - next.direction;
            if (left < next.left) pending.push_back({left, next.left, back, -next.direction});
            if (right > next.right) pending.push_back({next.right, right, back, -next.direction});
            x = nextHolding(row, right, next.right, region);
        }
    }
    return setter.changed;
}

std::size_t replaceIndex(CompiledLevel& level, std::uint8_t from, std::uint8_t to, const RunWatcher& beforeChange) {
    if (from == to) return 0;
    const int width = level.width;
    RunSetter setter{reinterpret_cast<Cell*>(level.attributes.data()), width, to, beforeChange};
    for (int y = 0; y < level.height; ++y) {
        const Cell* row = setter.row(y);
        for (int x = nextHolding(row, 0, width, from); x < width; x = nextHolding(row, x, width, from)) {
            const int end = runEnd(row, x, width, from);
            setter.set(y, x, end);
            x = end;
        }
    }
    return setter.changed;
}

namespace {

// One edit of the runs that `change` sets to the selected attribute, starting from the cell under the
// point: each run is kept for the history and marked for the overlay just before it changes.
template <typename Change>
bool editFromCell(EditorCore& core, float x, float y, float outputHeight, std::string_view done, Change&& change) {
    // A stroke still held would go on capturing into this edit's undo step.
    if (core.session.gestures.painting) return false;
    const auto cell = cellUnder(core, x, y, outputHeight);
    if (!cell) return false;
    CompiledLevel& level = core.document.level;
    const auto held = static_cast<std::uint8_t>(
        level.attributes[static_cast<std::size_t>(cell->row) * level.width + static_cast<std::size_t>(cell->column)]);
    const std::uint8_t index = core.session.selectedAttribute;
    if (held == index) return false;
    const RunWatcher keepAndMark = [&](const OverlayRect& run) {
        captureCells(core.document.undo, level.attributes, run);
        markOverlayCells(core.overlay, run);
    };
    std::size_t changed = 0;
    EditStep step;
    step.retitles = false;  // the count is known only once the change is made
    editDocument(core, step, [&] { changed = change(level, *cell, held, index, keepAndMark); });
    refreshTitle(core, std::string(done) + " " + std::to_string(changed) + " cells");
    return true;
}

}  // namespace

bool fillRegionAt(EditorCore& core, float x, float y, float outputHeight) {
    return editFromCell(core, x, y, outputHeight, "filled",
                        [](CompiledLevel& level, MapCell cell, std::uint8_t, std::uint8_t index, const RunWatcher& watch) {
                            return floodFill(level, cell, index, watch);
                        });
}

bool replaceAttributeAt(EditorCore& core, float x, float y, float outputHeight) {
    return editFromCell(core, x, y, outputHeight, "replaced",
                        [](CompiledLevel& level, MapCell, std::uint8_t held, std::uint8_t index, const RunWatcher& watch) {
                            return replaceIndex(level, held, index, watch);
                        });
}

}  // namespace zam
