/*
 * Turns SDL's callback-based file dialogs into a blocking call. runFileDialog shares a promise
 * with the callback, pumps events until it is fulfilled, and takeDialogResult then turns the
 * answer into a path, a cancel or an exception.
 */
#include "window/dialogs/file-dialog.hpp"

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>

#include "path-text.hpp"

namespace zam {

namespace {

using SharedPromise = std::shared_ptr<std::promise<FileDialogResult>>;

// May run on a thread of the window system: it only fulfils the promise.
void SDLCALL onDialogAnswer(void* userdata, const char* const* fileList, int /*filter*/) {
    // Takes over the heap-allocated shared pointer made by runFileDialog, so the callback's share
    // of the promise is released when it returns.
    std::unique_ptr<SharedPromise> promise(static_cast<SharedPromise*>(userdata));
    (*promise)->set_value(dialogResultFromList(fileList, fileList ? nullptr : SDL_GetError()));
}

}  // namespace

FileDialogResult dialogResultFromList(const char* const* fileList, const char* sdlError) {
    FileDialogResult result;
    if (!fileList) {
        // A std::string must not be built from a null pointer, hence the fallback.
        result.error = sdlError ? sdlError : "";
    } else if (fileList[0] && fileList[0][0] != '\0') {
        result.path = pathFromText(fileList[0]);
    }
    return result;
}

std::optional<std::filesystem::path> takeDialogResult(const FileDialogResult& result) {
    if (!result.error.empty()) throw std::runtime_error("File dialog failed: " + result.error);
    return result.path;
}

std::optional<std::filesystem::path> runFileDialog(SDL_Window* parent, bool save, const SDL_DialogFileFilter* filters,
                                                   int filterCount, std::string_view defaultLocation) {
    // Shared with the callback, which may still be inside set_value when the waiting side wakes up.
    auto promise = std::make_shared<std::promise<FileDialogResult>>();
    std::future<FileDialogResult> answer = promise->get_future();
    const std::string location(defaultLocation);
    // SDL carries only a raw pointer, so the callback gets its own shared pointer on the heap.
    auto* userdata = new SharedPromise(promise);
    if (save) {
        SDL_ShowSaveFileDialog(onDialogAnswer, userdata, parent, filters, filterCount, location.c_str());
    } else {
        SDL_ShowOpenFileDialog(onDialogAnswer, userdata, parent, filters, filterCount,
                               location.empty() ? nullptr : location.c_str(), false);
    }
    // The dialog may need the event loop to deliver its answer, so events are pumped between the
    // waits. With 10 ms in each of the two pauses, an answer is noticed after about 20 ms at the
    // latest.
    while (answer.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    return takeDialogResult(answer.get());
}

}  // namespace zam
