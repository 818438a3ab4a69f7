/*
 * Moves a region of cells between the editor core and the system clipboard as bytes under a
 * private MIME type. Copying hands SDL a heap block with two callbacks, one that lends the bytes
 * and one that deletes them; pasting copies SDL's buffer into a string and passes it to the core.
 */
#include "window/actions/region-clipboard-window.hpp"

#include <SDL3/SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editing/region-clipboard.hpp"
#include "editing/region-editing.hpp"
#include "window/state/sdl-failure.hpp"

namespace zam {

namespace {

// A static string, because SDL's calls take a C string.
const std::string& mimeType() {
    static const std::string type(regionMimeType);
    return type;
}

// The clipboard owns the bytes until it lets go of them.
const void* SDLCALL offerBytes(void* bytes, const char*, std::size_t* size) {
    const auto* held = static_cast<const Bytes*>(bytes);
    *size = held->size();
    // Points into the held block, so it stays valid until releaseBytes runs.
    return held->data();
}

void SDLCALL releaseBytes(void* bytes) { delete static_cast<Bytes*>(bytes); }

}  // namespace

void copyRegionToClipboard(EditorState& state, bool cut) {
    // The bytes are taken before a cut changes the cells.
    std::optional<Bytes> bytes = cut ? cutSelection(state.core) : copySelection(state.core);
    if (!bytes) return;
    auto held = std::make_unique<Bytes>(std::move(*bytes));
    const char* types[] = {mimeType().c_str()};
    if (!SDL_SetClipboardData(offerBytes, releaseBytes, held.get(), types, 1)) throw sdlFailure();
    held.release();  // releaseBytes deletes it
}

void pasteRegionFromClipboard(EditorState& state, float x, float y) {
    std::string bytes;
    if (SDL_HasClipboardData(mimeType().c_str())) {
        std::size_t size = 0;
        if (void* data = SDL_GetClipboardData(mimeType().c_str(), &size)) {
            bytes.assign(static_cast<const char*>(data), size);
            SDL_free(data);
        }
    }
    // Also called with empty bytes when the clipboard holds no such type.
    floatClipboardBlock(state.core, bytes, x, y);
}

}  // namespace zam
