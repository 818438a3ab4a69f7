#pragma once

#include <SDL3/SDL.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zam {

// What a dialog's callback hands to the waiting caller.
struct FileDialogResult {
    std::optional<std::filesystem::path> path;  // absent when cancelled or failed
    std::string error;                          // SDL's text when the dialog failed
};

// SDL's answer as a result: no list is a failure with `sdlError`, an empty list a cancel, otherwise the
// first entry. A first entry that is an empty text is a cancel too: SDL's zenity backend reports
// cancelling that way.
FileDialogResult dialogResultFromList(const char* const* fileList, const char* sdlError);

// The chosen path, none for a cancel; a failure raises "File dialog failed: " + SDL's text.
std::optional<std::filesystem::path> takeDialogResult(const FileDialogResult& result);

// Shows an open or save dialog and waits for its answer while keeping the window system alive; the
// events pumped meanwhile stay queued. An empty default location reaches an open dialog as none, a
// save dialog as an empty text.
std::optional<std::filesystem::path> runFileDialog(SDL_Window* parent, bool save, const SDL_DialogFileFilter* filters,
                                                   int filterCount, std::string_view defaultLocation);

}  // namespace zam
