// Benchmarks of the text form on the largest data set: thessedit-dump's
// writing of the text, and thessedit-build's reading of it back into the
// model and building of the three files' bytes, both in memory, so that the
// two compare as ratios (the files' writing is BM_SaveAll's).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_support.h"
#include "cli/cli.h"
#include "files/files.h"
#include "model/model.h"

namespace {

// The text of the largest scenario, as thessedit-dump writes it.
std::string largestText()
{
    bench::loadLargestData();
    char *bytes = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&bytes, &size);
    DumpScenario(out);
    fclose(out);
    std::string text(bytes, size);
    free(bytes);
    return text;
}

void BM_DumpText(benchmark::State &state)
{
    std::string text = largestText();
    ReadScenarioText(text.data(), text.size(), "largest", nullptr);
    char *bytes = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&bytes, &size);
    for (auto _ : state) {
        rewind(out);
        DumpScenario(out);
        fflush(out);
    }
    fclose(out);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    free(bytes);
}
BENCHMARK(BM_DumpText)->Unit(benchmark::kMillisecond);

void BM_BuildText(benchmark::State &state)
{
    std::string text = largestText();
    for (auto _ : state) {
        if (ReadScenarioText(text.data(), text.size(), "largest", nullptr) != 0)
            state.SkipWithError("the largest scenario's text does not read back");
        ScenarioNumber = 1;
        benchmark::DoNotOptimize(buildScenarioBytes().size + buildMapStmBytes().size + buildMapSetBytes().size);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_BuildText)->Unit(benchmark::kMillisecond);

}  // namespace
