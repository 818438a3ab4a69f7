#include "editing/terrain-fill.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/cell-runs.hpp"
#include "editing/document-edit.hpp"
#include "editing/terrain-painting.hpp"
#include "interface/editor-title.hpp"

namespace zam {

namespace {

// Sets runs of one row within the bounds and counts what it set, telling the watcher first. Columns
// count from the bounds' left edge, rows are the map's.
struct RunSetter {
    char* cells;
    int stride;  // the map's width
    int left;    // the bounds' left edge
    char index;
    const RunWatcher& beforeChange;
    std::size_t changed = 0;

    char* row(int y) const {
        return cells + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(left);
    }

    void set(int y, int from, int to) {
        beforeChange({left + from, y, to - from, 1});
        std::memset(row(y) + from, static_cast<unsigned char>(index), static_cast<std::size_t>(to - from));
        changed += static_cast<std::size_t>(to - from);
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

std::size_t floodFill(CompiledLevel& level, MapCell seed, std::uint8_t index, const RunWatcher& beforeChange,
                      const OverlayRect& within) {
    const OverlayRect bounds = within.empty() ? OverlayRect{0, 0, level.width, level.height} : within;
    const int width = bounds.width;
    const int top = bounds.y;
    const int bottom = bounds.y + bounds.height;
    seed.column -= bounds.x;
    if (seed.column < 0 || seed.row < top || seed.column >= width || seed.row >= bottom) return 0;
    RunSetter setter{level.attributes.data(), level.width, bounds.x, static_cast<char>(index), beforeChange};
    const char region = setter.row(seed.row)[seed.column];
    if (region == index) return 0;

    const int seedLeft = runStart(setter.row(seed.row), seed.column, region);
    const int seedRight = runEnd(setter.row(seed.row), seed.column, width, region);
    setter.set(seed.row, seedLeft, seedRight);
    std::vector<PendingRun> pending{{seedLeft, seedRight, seed.row - 1, -1}, {seedLeft, seedRight, seed.row + 1, 1}};
    while (!pending.empty()) {
        const PendingRun next = pending.back();
        pending.pop_back();
        if (next.row < top || next.row >= bottom) continue;
        const char* row = setter.row(next.row);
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

std::size_t replaceIndex(CompiledLevel& level, std::uint8_t from, std::uint8_t to, const RunWatcher& beforeChange,
                         const OverlayRect& within) {
    if (from == to) return 0;
    const OverlayRect bounds = within.empty() ? OverlayRect{0, 0, level.width, level.height} : within;
    const int width = bounds.width;
    RunSetter setter{level.attributes.data(), level.width, bounds.x, static_cast<char>(to), beforeChange};
    const auto held = static_cast<char>(from);
    for (int y = bounds.y; y < bounds.y + bounds.height; ++y) {
        const char* row = setter.row(y);
        for (int x = nextHolding(row, 0, width, held); x < width; x = nextHolding(row, x, width, held)) {
            const int end = runEnd(row, x, width, held);
            setter.set(y, x, end);
            x = end;
        }
    }
    return setter.changed;
}

namespace {

bool cellInRect(MapCell cell, const OverlayRect& rect) {
    return cell.column >= rect.x && cell.row >= rect.y && cell.column < rect.x + rect.width &&
           cell.row < rect.y + rect.height;
}

// One edit of the runs that `change` sets to the selected attribute, starting from the cell under the
// point: each run is kept for the history and marked for the overlay just before it changes.
template <typename Change>
bool editFromCell(EditorCore& core, float x, float y, float outputHeight, std::string_view done, Change&& change) {
    // A stroke still held would go on capturing into this edit's undo step.
    if (core.session.gestures.painting) return false;
    const auto cell = cellUnder(core, x, y, outputHeight);
    if (!cell) return false;
    // A selection holds the fill within it.
    const OverlayRect bounds = core.session.region.selection.value_or(OverlayRect{});
    if (!bounds.empty() && !cellInRect(*cell, bounds)) return false;
    CompiledLevel& level = core.document.level;
    const auto held = static_cast<std::uint8_t>(
        level.attributes[static_cast<std::size_t>(cell->row) * level.width + static_cast<std::size_t>(cell->column)]);
    const std::uint8_t index = core.session.selectedAttribute;
    if (held == index) return false;
    // Per row of history tiles, a stretch of tile columns this edit has kept already: the runs of a
    // region's rows mostly fall within it, and need no look at each tile they cross.
    std::vector<std::pair<int, int>> keptStretch(
        static_cast<std::size_t>((level.height + undoTileSize - 1) / undoTileSize));
    const RunWatcher keepAndMark = [&](const OverlayRect& run) {
        const int first = run.x / undoTileSize;
        const int last = (run.x + run.width - 1) / undoTileSize + 1;
        auto& [low, high] = keptStretch[static_cast<std::size_t>(run.y / undoTileSize)];
        if (first < low || last > high) {
            captureCells(core.document.undo, level.attributes, run);
            if (high <= low || (first <= high && last >= low)) {
                low = high <= low ? first : std::min(low, first);
                high = std::max(high, last);
            } else if (last - first > high - low) {
                low = first;
                high = last;
            }
        }
        markOverlayCells(core.overlay, run);
    };
    std::size_t changed = 0;
    EditStep step;
    step.retitles = false;  // the count is known only once the change is made
    editDocument(core, step, [&] { changed = change(level, *cell, held, index, keepAndMark, bounds); });
    refreshTitle(core, std::string(done) + " " + std::to_string(changed) + " cells");
    return true;
}

}  // namespace

bool fillRegionAt(EditorCore& core, float x, float y, float outputHeight) {
    return editFromCell(
        core, x, y, outputHeight, "filled",
        [](CompiledLevel& level, MapCell cell, std::uint8_t, std::uint8_t index, const RunWatcher& watch,
           const OverlayRect& bounds) { return floodFill(level, cell, index, watch, bounds); });
}

bool replaceAttributeAt(EditorCore& core, float x, float y, float outputHeight) {
    return editFromCell(
        core, x, y, outputHeight, "replaced",
        [](CompiledLevel& level, MapCell, std::uint8_t held, std::uint8_t index, const RunWatcher& watch,
           const OverlayRect& bounds) { return replaceIndex(level, held, index, watch, bounds); });
}

}  // namespace zam
