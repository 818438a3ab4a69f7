#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "canvas-colours.hpp"
#include "canvas/attribute-overlay.hpp"
#include "canvas/view-transform.hpp"
#include "document/region-block.hpp"

namespace zam {

// The sidebar tab that decides what the mouse and most keys do. `GG` only for GG levels.
enum class EditorMode : std::uint8_t { Terrain = 0, Objects = 1, Rules = 2, GG = 3 };

// What the text entry is editing; while not `None` keyboard text goes to the entry.
enum class TextEntryKind : std::uint8_t {
    None = 0,
    Maker = 1,
    Email = 2,
    SignFirstLine = 3,
    SignSecondLine = 4,
    ThemeName = 5,
};

inline constexpr int initialBrushSize = 9;

// What the mouse buttons are doing right now: a stroke (left, Terrain), a drag (left, Objects), a pan
// (middle).
struct GestureState {
    bool painting = false;
    bool dragging = false;
    bool dragUndoTaken = false;  // the drag has recorded its undo point
    bool panning = false;
};

// What Objects mode works on.
struct ObjectSelection {
    std::size_t objectTool = 0;  // object palette row
    std::optional<std::size_t> selectedPlacement;
    int propertyRow = 0;                       // 0 to 4
    std::optional<std::size_t> pairingSource;  // teleport waiting for its partner
};

// Where the sidebar lists stand: the selected Rules and GG rows and the list's scroll.
struct SettingsCursor {
    int ruleRow = 0;  // 0 to 15
    std::size_t ggRow = 0;
    float sidebarScroll = 0.0f;
};

// The modal text entry; while `kind` is not `None` keyboard text goes to `buffer`.
struct TextEntry {
    TextEntryKind kind = TextEntryKind::None;
    std::string buffer;
    std::size_t signIndex = 0;  // the sign record a sign line entry edits
};

// A block floating over the canvas: a paste waiting to be stamped, or a selection lifted by a move.
struct FloatingBlock {
    RegionBlock block;
    MapCell at;               // the cell under the block's top-left corner; may lie off the map
    MapCell grip;             // the pointer's cell within the block
    bool moving = false;      // a lifted selection, put down by the left release
    std::uint64_t shape = 0;  // names the block's cells as they are, so their picture is made once per change
    Bytes scratch;            // a quarter turn's workspace, kept for the next
};

// The rectangle selection of Terrain mode and what floats over the canvas.
struct RegionState {
    bool selectTool = false;  // a left press selects instead of painting
    bool selecting = false;   // the left button spans the selection from `anchor`
    MapCell anchor;
    std::optional<OverlayRect> selection;
    std::optional<FloatingBlock> floating;
    std::uint64_t shapes = 0;  // the last shape number given
};

// The editor's interface selections and gesture flags: everything of the editor state that is
// neither the document nor a window handle. Values are those right after start-up.
struct EditorSession {
    bool running = true;
    bool showVisual = true;
    bool showAttributes = true;
    bool ggPreviewStale = true;

    EditorMode editorMode = EditorMode::Terrain;
    ViewTransform view;
    int brushSize = initialBrushSize;            // 1 to 63, odd
    int overlayOpacity = initialOverlayOpacity;  // 16 to 255
    std::uint8_t selectedAttribute = 1;          // palette index

    GestureState gestures;
    ObjectSelection objects;
    SettingsCursor cursor;
    TextEntry textEntry;
    RegionState region;
    bool showKeyReference = false;  // the key overlay over the canvas
};

}  // namespace zam
