// Costs of settings edits on an 8192 x 8192 map beside one plain copy of its cells: the comparison
// with the saved state that decides the modified flag (stepping away from the saved value, and the
// worst case of stepping back to it, when every cell is read), and whole steps with their undo point
// as a long session makes them (a full history drops its oldest step).
#include <benchmark/benchmark.h>

#include "big-document.hpp"
#include "editing/document-operations.hpp"
#include "editing/settings-steps.hpp"
#include "editing/text-entry.hpp"

namespace zam {
namespace {

constexpr std::uint16_t side = 8192;

EditorCore bigCore() { return bench::bigDocument(side); }

void BM_CopyOfTheCells(benchmark::State& state) { bench::copyOfTheCells(state, side); }
BENCHMARK(BM_CopyOfTheCells)->Unit(benchmark::kMillisecond);

// Argument 1: "Civilians" one above its saved value; 0: back at it, so only the cells can differ.
void BM_ComparisonAfterRuleStep(benchmark::State& state) {
    EditorCore core = bigCore();
    core.document.level.config.rules.civilians = static_cast<std::uint8_t>(10 + state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(differsFromSaved(core.document));
}
BENCHMARK(BM_ComparisonAfterRuleStep)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Argument 1: the timed step leaves the saved value (the comparison stops at the config); -1: it
// returns to it (the comparison reads every cell). The opposite step runs untimed between them.
template <typename Step>
void timeSteps(benchmark::State& state, EditorCore& core, Step step) {
    const int timed = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        if (timed < 0) {
            step(core, -timed);
        }
        state.ResumeTiming();
        step(core, timed);
        state.PauseTiming();
        if (timed > 0) {
            step(core, -timed);
        }
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(core.document.modified);
}

void BM_RuleStep(benchmark::State& state) {
    EditorCore core = bigCore();
    core.session.cursor.ruleRow = 4;
    timeSteps(state, core, [](EditorCore& c, int d) { stepRule(c, d); });
}
BENCHMARK(BM_RuleStep)->Arg(1)->Arg(-1)->Unit(benchmark::kMillisecond);

void BM_ThemeStep(benchmark::State& state) {
    EditorCore core = bigCore();
    core.ggThemes = {"alpha", "the earth", "zeta"};
    timeSteps(state, core, [](EditorCore& c, int d) { stepGgSetting(c, d); });
}
BENCHMARK(BM_ThemeStep)->Arg(1)->Arg(-1)->Unit(benchmark::kMillisecond);

// Committing a changed maker text: its undo point and the stored text.
void BM_TextCommit(benchmark::State& state) {
    EditorCore core = bigCore();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        beginTextEntry(core, TextEntryKind::Maker);
        appendText(core, n++ % 2 == 0 ? "x" : "y");
        state.ResumeTiming();
        commitTextEntry(core);
    }
}
BENCHMARK(BM_TextCommit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zam
