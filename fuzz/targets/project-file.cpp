// The project loader: any text either fails with a message or gives a project, and a project that
// loads saves to a text that loads again, to the same settings, and saves to the same text.
#include <fstream>
#include <stdexcept>

#include "fuzz-support.hpp"
#include "project-file.hpp"

namespace {

// A plain write: the library's own replaces the file safely, which costs a flush to disk per input.
void store(const std::filesystem::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zam;
    // A real directory, not an in-memory file: asset paths are resolved against it.
    const std::filesystem::path path = fuzz::scratchDirectory() / "fuzz.videvodo.json";
    store(path, fuzz::bytesOf(data, size));
    LevelProject project;
    try {
        project = loadProject(path);
    } catch (const std::exception&) {
        return 0;
    }

    try {
        const std::string saved = projectJson(project, path);
        store(path, saved);
        const LevelProject again = loadProject(path);
        if (again.config != project.config) fuzz::fail("a saved project loads other settings");
        if (projectJson(again, path) != saved) fuzz::fail("a saved project does not save to the same text", saved);
    } catch (const std::exception& failure) {
        fuzz::fail("a project that loads does not save and load again", failure.what());
    }
    return 0;
}
