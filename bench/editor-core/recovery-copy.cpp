// The recovery copy of an 8192 x 8192 project, beside the baselines of the same run: the main thread's
// share (the snapshot) against one memcpy of the cells, the background write against a save of the
// project, and the resident memory the copy's storage adds, against the size of the cells. Each figure
// is the best of a few runs, all files on the temporary directory's file system.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>

#include "big-document.hpp"
#include "editing/document-operations.hpp"
#include "project-creation.hpp"
#include "recovery/recovery-copy.hpp"

namespace zam {
namespace {

constexpr std::uint16_t side = 8192;
constexpr int runs = 3;

template <typename Action>
double bestMilliseconds(Action action) {
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        action();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

double residentMiB() {
    std::ifstream status("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    status >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

void BM_RecoveryCopyBesideItsBaselines(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zam-bench-recovery-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    createGgProject(folder / "big.videvodo.json", side, side, "the earth");
    EditorCore core = openEditorCore(folder / "big.videvodo.json");
    const EditorCore varied = bench::bigDocument(side);
    core.document.level.attributes = varied.document.level.attributes;
    core.document.modified = true;

    for (auto _ : state) {
        const Bytes& cells = core.document.level.attributes;
        Bytes target(cells.size(), 0);
        const double memcpyMs = bestMilliseconds([&] {
            std::memcpy(target.data(), cells.data(), cells.size());
            benchmark::ClobberMemory();
        });
        target = Bytes();

        // The writer thread prepares the storage before the first snapshot; what stays resident is it.
        const double before = residentMiB();
        RecoveryCopy snapshot;
        snapshot.cells.resize(cells.size());
        const double snapshotMs = bestMilliseconds([&] { takeRecoverySnapshot(snapshot, core.document); });
        const double grownMiB = residentMiB() - before;

        const double saveMs = bestMilliseconds([&] { saveDocument(core); });
        const double writeMs = bestMilliseconds([&] { writeRecoveryCopy(snapshot, folder / "big.recovery"); });

        state.counters["memcpyMs"] = memcpyMs;
        state.counters["snapshotMs"] = snapshotMs;
        state.counters["snapshotPerMemcpy"] = snapshotMs / memcpyMs;
        state.counters["saveMs"] = saveMs;
        state.counters["writeMs"] = writeMs;
        state.counters["writePerSave"] = writeMs / saveMs;
        state.counters["residentGrowthPerCells"] = grownMiB / (static_cast<double>(cells.size()) / (1024.0 * 1024.0));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RecoveryCopyBesideItsBaselines)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zam
