// Writes the recovery copy target's seeds with the editor's own writer:
//   zam-fuzz-make-recovery-seeds <output directory> <project.videvodo.json>...
// For each project, opened as the editor opens it: its copy as opened, and one after edits of every
// part a copy holds (cells, placements of each kind, texts, rules, sign texts). Small projects keep
// the seeds small, so that they mutate fast.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>

#include "attribute-palette.hpp"
#include "editing/document-operations.hpp"
#include "path-text.hpp"
#include "project-file.hpp"
#include "recovery/recovery-copy.hpp"

namespace {

using namespace zam;

void edit(RecoveryCopy& copy) {
    for (std::size_t i = 0; i < copy.cells.size(); ++i) copy.cells[i] = static_cast<char>(i * 7 % paletteSize);
    copy.placements.clear();
    const std::int32_t width = copy.width;
    const std::int32_t cellCount = width * copy.height;
    // One placement of each kind on cells of their own, as many as the map has room for.
    for (std::uint8_t kind = 0; kind <= static_cast<std::uint8_t>(PlacementKind::Teleport); ++kind) {
        const std::int32_t cell = kind * 5 % cellCount;
        if (kind > 0 && cell == 0) break;
        copy.placements.push_back({cell % width, cell / width, kind, {kind, 1, 2, 3, 0}});
    }
    LevelConfig& config = copy.project.config;
    config.maker = "Zoë";
    config.email = "maker@example.org";
    config.rules.gravityTenths = 7;
    config.gg.signTexts = {{"north", "gate"}, {"", "Grüße"}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: zam-fuzz-make-recovery-seeds <output directory> <project.videvodo.json>...\n";
        return 2;
    }
    try {
        const std::filesystem::path out = pathFromText(argv[1]);
        std::filesystem::create_directories(out);
        for (int i = 2; i < argc; ++i) {
            const std::filesystem::path project = std::filesystem::absolute(pathFromText(argv[i]));
            const EditorCore core = openEditorCore(project);
            const std::string stem = projectStem(project).value_or("project");
            RecoveryCopy copy;
            takeRecoverySnapshot(copy, core.document);
            writeRecoveryCopy(copy, out / (stem + ".recovery"));
            edit(copy);
            writeRecoveryCopy(copy, out / (stem + "-edited.recovery"));
        }
    } catch (const std::exception& failure) {
        std::cerr << "error: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}
