// Benchmarks of the scenario at a glance: the scenario check's rules over
// the largest scenario as read and over the model with the most findings
// the data allow (what F7 and thessedit-check share), and each list of F7
// and F8 built and its dialog drawn whole as it opens, with 400 units.
#include <benchmark/benchmark.h>

#include <allegro.h>

#include "bench/bench_support.h"
#include "dialogs/dialogs.h"
#include "files/files.h"
#include "model/model.h"
#include "shell/shell.h"
#include "tests/test_support.h"

namespace {

void countFinding(const ScenarioFinding &, void *) {}

uint8_t mostFindingsFile[ScenarioImageSize];
ReadScenarioFile mostFindings;

// Runs once per benchmark: the largest data set loaded, then the model made
// over into the one with the most findings.
void useMostFindings()
{
    bench::useMainScreen();
    makeMostFindings(mostFindings, mostFindingsFile);
}

// The largest scenario as start-up reads it (340 units, 620 findings), its
// file's own lists included.
void BM_CheckScenario_largest(benchmark::State &state)
{
    bench::loadLargestData();
    clearGrid();  // as other benchmarks left it
    unitTable = UnitTable{};
    if (ReadMapAndScenario(1) != 0)
        state.SkipWithError("the largest scenario does not read");
    const ReadScenarioFile file = {ScenarioImage, scenarioFileSize};
    int found = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(found = FindScenarioProblems(&file, countFinding, nullptr));
    state.counters["findings"] = found;
}
BENCHMARK(BM_CheckScenario_largest)->Unit(benchmark::kMicrosecond);

void BM_CheckScenario_most(benchmark::State &state)
{
    useMostFindings();
    int found = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(found = FindScenarioProblems(&mostFindings, countFinding, nullptr));
    state.counters["findings"] = found;
}
BENCHMARK(BM_CheckScenario_most)->Unit(benchmark::kMicrosecond);

// Every object of a dialog drawn, as it first shows.
void drawWhole(DIALOG *dialog)
{
    for (DIALOG *d = dialog; d->proc; d++)
        d->proc(MSG_DRAW, d, 0);
}

// F7 with the most findings: the list built (the rules, each line kept) and
// the dialog drawn.
void BM_OpenProblems(benchmark::State &state)
{
    useMostFindings();
    for (auto _ : state) {
        BuildProblemList(&mostFindings);
        StartProblemsDialog();
        drawWhole(ProblemsDialog);
    }
    state.counters["findings"] = ProblemCount();
}
BENCHMARK(BM_OpenProblems)->Unit(benchmark::kMillisecond);

// F8 with 400 units: every row made and the dialog drawn.
void BM_OpenUnits(benchmark::State &state)
{
    useMostFindings();
    for (auto _ : state) {
        StartUnitsDialog();
        drawWhole(UnitsDialog);
    }
    state.counters["units"] = BuildUnitList(UnitsOfEveryCategory);
}
BENCHMARK(BM_OpenUnits)->Unit(benchmark::kMillisecond);

// The lists alone, without drawing.
void BM_ProblemList(benchmark::State &state)
{
    useMostFindings();
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildProblemList(&mostFindings));
}
BENCHMARK(BM_ProblemList)->Unit(benchmark::kMillisecond);

void BM_UnitList(benchmark::State &state)
{
    useMostFindings();
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildUnitList(UnitsOfEveryCategory));
}
BENCHMARK(BM_UnitList)->Unit(benchmark::kMicrosecond);

}  // namespace
