/*
 * Keeps a list of map rectangles whose overlay texels are out of date, and makes the texels only
 * when asked. markWholeOverlay sets the overlay's size and replaces the list, markOverlayCells
 * clips to that size and appends, takePendingUpload hands the list over, and forEachOverlayBand
 * turns one rectangle into pixels. The whole overlay must be marked first: until then its size is
 * 0 x 0 and every changed rectangle clips to nothing.
 */
#include "canvas/attribute-overlay.hpp"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "attribute-palette.hpp"

namespace zam {

namespace {

using TexelTable = std::array<std::array<std::uint8_t, 4>, 256>;

// Texels for every byte value, so the refresh is one table lookup per cell. Indices past the palette
// never occur in a loaded map; they show as transparent rather than reading out of bounds.
TexelTable texelTable(int opacity) {
    TexelTable table{};
    for (std::size_t index = 0; index < paletteSize; ++index) {
        table[index] = overlayTexel(static_cast<std::uint8_t>(index), opacity);
    }
    return table;
}

// About a mebibyte of texels per band: whole rows, at least one.
constexpr std::size_t bandBytes = std::size_t{1} << 20;

OverlayRect clipToOverlay(const AttributeOverlay& overlay, OverlayRect rect) {
    const int left = std::max(rect.x, 0);
    const int top = std::max(rect.y, 0);
    const int right = std::min(rect.x + rect.width, overlay.width);
    const int bottom = std::min(rect.y + rect.height, overlay.height);
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

void addPending(AttributeOverlay& overlay, OverlayRect rect) {
    if (rect.empty()) return;
    std::vector<OverlayRect>& pending = overlay.pendingUpload;
    // With 4096 parts held, the next one is merged with them all and the list starts again from a
    // single rectangle, so it stays bounded however many edits come between two uploads.
    if (pending.size() < maxPendingParts) {
        pending.push_back(rect);
        return;
    }
    OverlayRect all = rect;
    for (const OverlayRect& part : pending) all = unite(all, part);
    pending.assign(1, all);
}

}  // namespace

OverlayRect unite(const OverlayRect& a, const OverlayRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

void markWholeOverlay(AttributeOverlay& overlay, const CompiledLevel& level) {
    overlay.width = level.width;
    overlay.height = level.height;
    overlay.pendingUpload.clear();
    addPending(overlay, {0, 0, overlay.width, overlay.height});
}

OverlayRect markOverlayCells(AttributeOverlay& overlay, OverlayRect changed) {
    const OverlayRect rect = clipToOverlay(overlay, changed);
    addPending(overlay, rect);
    return rect;
}

std::vector<OverlayRect> takePendingUpload(AttributeOverlay& overlay) {
    // The list is moved out and an empty one left, so a part is handed over once.
    return std::exchange(overlay.pendingUpload, {});
}

void forEachOverlayBand(const CompiledLevel& level, int opacity, const OverlayRect& rect,
                        const OverlayBandTaker& take) {
    if (rect.empty()) return;
    const TexelTable table = texelTable(opacity);
    const std::size_t rowBytes = static_cast<std::size_t>(rect.width) * overlayBytesPerTexel;
    // A rectangle 1000 cells wide has rows of 4000 bytes, so a band is 1048576 / 4000 = 262 rows.
    // A row longer than the band size would divide to 0, hence the minimum of 1, without which the
    // loop below would not advance.
    const int bandRows = static_cast<int>(std::max<std::size_t>(1, bandBytes / rowBytes));
    std::vector<std::uint8_t> texels(rowBytes * static_cast<std::size_t>(std::min(bandRows, rect.height)));
    const auto* cells = reinterpret_cast<const std::uint8_t*>(level.attributes.data());
    for (int top = rect.y; top < rect.y + rect.height; top += bandRows) {
        const int rows = std::min(bandRows, rect.y + rect.height - top);
        std::uint8_t* target = texels.data();
        for (int row = top; row < top + rows; ++row) {
            // Rows are stepped by the level's width, not the rectangle's, and nothing is clipped
            // here.
            const std::uint8_t* source = cells + static_cast<std::size_t>(row) * static_cast<std::size_t>(level.width) +
                                         static_cast<std::size_t>(rect.x);
            for (int column = 0; column < rect.width; ++column) {
                std::memcpy(target, table[source[column]].data(), overlayBytesPerTexel);
                target += overlayBytesPerTexel;
            }
        }
        // The next band overwrites this buffer, so `take` must be done with the texels when it
        // returns. The last band may have fewer rows.
        take({rect.x, top, rect.width, rows}, texels.data(), static_cast<int>(rowBytes));
    }
}

}  // namespace zam
