/*
 * Holds the overlay as a full pixel buffer beside the map and remembers one rectangle of it that
 * awaits upload. fillOverlay sizes the buffer and writes every texel; refreshOverlay rewrites only
 * a changed part, so it needs a fill for the same level first. Both write through writeRows and
 * then widen the pending rectangle, which takePendingUpload hands over and clears.
 */
#include "attribute-overlay.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "fresh-memory.hpp"

namespace zam {

namespace {

using TexelTable = std::array<std::array<std::uint8_t, 4>, 256>;

// Texels for every byte value, so the refresh is one table lookup per cell. Indices past the palette
// never occur in a loaded map; they show as transparent rather than reading out of bounds.
TexelTable texelTable(int opacity) {
    // Zeroed first, so entries past the palette keep alpha 0.
    TexelTable table{};
    for (std::size_t index = 0; index < paletteSize; ++index) {
        table[index] = overlayTexel(static_cast<std::uint8_t>(index), opacity);
    }
    return table;
}

void writeRows(AttributeOverlay& overlay, const CompiledLevel& level, const TexelTable& table, OverlayRect rect) {
    const auto* cells = reinterpret_cast<const std::uint8_t*>(level.attributes.data());
    for (int row = rect.y; row < rect.y + rect.height; ++row) {
        // One index serves both buffers, as a cell and its texel have the same place; only the
        // texel side is scaled to bytes. This holds while the overlay's width equals the level's.
        const std::size_t first = static_cast<std::size_t>(row) * static_cast<std::size_t>(overlay.width) +
                                  static_cast<std::size_t>(rect.x);
        const std::uint8_t* source = cells + first;
        std::uint8_t* target = overlay.pixels.data() + first * overlayBytesPerTexel;
        for (int column = 0; column < rect.width; ++column) {
            std::memcpy(target, table[source[column]].data(), overlayBytesPerTexel);
            target += overlayBytesPerTexel;
        }
    }
}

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
    // One rectangle covers all changes: single cells at (0, 0) and (99, 99) leave 100 x 100
    // pending.
    overlay.pendingUpload = overlay.pendingUpload ? unite(*overlay.pendingUpload, rect) : rect;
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

int overlayPitch(const AttributeOverlay& overlay) {
    return overlay.width * static_cast<int>(overlayBytesPerTexel);
}

const std::uint8_t* overlayPixelsAt(const AttributeOverlay& overlay, int x, int y) {
    // Widened before multiplying, since a product such as 65535 * 65535 does not fit in an int.
    const std::size_t texel =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(overlay.width) + static_cast<std::size_t>(x);
    return overlay.pixels.data() + texel * overlayBytesPerTexel;
}

std::array<std::uint8_t, 4> overlayTexel(std::uint8_t paletteIndex, int opacity) {
    // Checked before the palette is indexed.
    if (paletteIndex >= paletteSize) return {0, 0, 0, 0};
    const Rgb colour = attributePalette()[paletteIndex].colour;
    // Only the low byte counts, so an opacity of 256 gives alpha 0 and 300 gives 44. Index 0 keeps
    // its colour but stays invisible at every opacity.
    const auto alpha = paletteIndex == 0 ? std::uint8_t{0} : static_cast<std::uint8_t>(opacity & 0xFF);
    return {colour.red, colour.green, colour.blue, alpha};
}

void fillOverlay(AttributeOverlay& overlay, const CompiledLevel& level, int opacity) {
    overlay.width = level.width;
    overlay.height = level.height;
    const std::size_t size = static_cast<std::size_t>(level.width) * level.height * overlayBytesPerTexel;
    // A new vector is filled in rather than the old one grown, which would copy texels that are
    // about to be overwritten. A buffer already large enough is kept.
    if (overlay.pixels.capacity() < size) {
        // A big map's overlay is the editor's largest buffer: its pages come in at once.
        std::vector<std::uint8_t> fresh;
        fresh.reserve(size);
        prefaultFreshMemory(fresh.data(), size);
        overlay.pixels = std::move(fresh);
    }
    // The capacity is sufficient by now, so this does not reallocate and the memory prepared above
    // stays in use.
    overlay.pixels.resize(size);
    const OverlayRect whole{0, 0, overlay.width, overlay.height};
    writeRows(overlay, level, texelTable(opacity), whole);
    // Dropped before the whole is added: a rectangle left from a larger level would otherwise be
    // united in and reach past the new buffer.
    overlay.pendingUpload.reset();
    addPending(overlay, whole);
}

OverlayRect refreshOverlay(AttributeOverlay& overlay, const CompiledLevel& level, int opacity, OverlayRect changed) {
    const OverlayRect rect = clipToOverlay(overlay, changed);
    // Nothing inside the map changed, so the table is not built and the pending rectangle stays as
    // it is.
    if (rect.empty()) return rect;
    writeRows(overlay, level, texelTable(opacity), rect);
    addPending(overlay, rect);
    return rect;
}

std::optional<OverlayRect> takePendingUpload(AttributeOverlay& overlay) {
    // Copied before the reset, so the caller gets none when nothing changed since the last call.
    auto pending = overlay.pendingUpload;
    overlay.pendingUpload.reset();
    return pending;
}

}  // namespace zam
