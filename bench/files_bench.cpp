// Benchmarks of the game files on the largest data set: every reader of
// start-up, against merely reading the same bytes and touching every decoded
// pixel once in the same run, SAVE of the largest scenario and map, and the
// recovery copy: the look at the model after an edit, and its write.
#include <benchmark/benchmark.h>

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/bench_support.h"
#include "files/files.h"
#include "model/model.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "tools/tools.h"

namespace {

// Start-up's reading of every data file with scenario 1, on a cleared grid
// as at start-up.
void BM_LoadAll(benchmark::State &state)
{
    bench::loadLargestData();
    for (auto _ : state) {
        clearGrid();
        if (ReadDataFiles("1") != 0)
            state.SkipWithError(ReaderMessage);
        benchmark::DoNotOptimize(mapGrid.cells[0][0]);
    }
}
BENCHMARK(BM_LoadAll)->Unit(benchmark::kMillisecond);

const char *const DataFiles[] = {"tacmap.shp",   "tacicons.shp", "thesequp.eqp", "flags.shp",
                                 "Mapnames.str", "Map01.set",    "Map01.stm",    "Game001.scn"};

// The least any loader must do: read every byte of the files and write every
// pixel of the 604 decoded pictures once.
void BM_LoadAllReference(benchmark::State &state)
{
    bench::loadLargestData();
    std::vector<unsigned char> bytes(4 << 20);  // room for all the files, one after another
    struct Table {
        BITMAP **bitmaps;
        int count;
    };
    const Table tables[] = {{TileBitmaps, tileCount}, {UnitIconBitmaps, unitIconCount}, {FlagBitmaps, flagCount}};
    for (auto _ : state) {
        size_t total = 0;
        for (const char *name : DataFiles) {
            FILE *file = fopen(name, "rb");
            if (!file) {
                state.SkipWithError("a data file is missing");
                break;
            }
            total += fread(bytes.data() + total, 1, bytes.size() - total, file);
            fclose(file);
        }
        size_t next = 0;
        for (const Table &table : tables)
            for (int i = 0; i < table.count; i++)
                for (int y = 0; y < ShapeHeight; y++) {
                    if (next + ShapeWidth > total)
                        next = 0;
                    memcpy(table.bitmaps[i]->line[y], bytes.data() + next, ShapeWidth);
                    next += ShapeWidth;
                }
        benchmark::DoNotOptimize(TileBitmaps[0]->line[0][0]);
    }
}
BENCHMARK(BM_LoadAllReference)->Unit(benchmark::kMillisecond);

// SAVE: the scenario and both map files of number 0, each written whole
// and synced, the journal, the renames over the last ones.
void BM_SaveAll(benchmark::State &state)
{
    bench::loadLargestData();
    ScenarioNumber = 1;
    clearGrid();
    if (loadMap(1) != 0 || LoadScenario() != 0)
        state.SkipWithError(ReaderMessage);
    for (auto _ : state) {
        if (!SaveScenarioFiles(0))
            state.SkipWithError("a save failed");
    }
}
BENCHMARK(BM_SaveAll)->Unit(benchmark::kMillisecond);

// The largest scenario read as at start-up, with one unsaved edit, and the
// state folder inside the data set's folder.
void useLargestWithAnEdit()
{
    static bool ready = false;
    if (ready)
        return;
    bench::loadLargestData();
    char here[4096];
    if (!getcwd(here, sizeof here))
        return;
    setenv("XDG_STATE_HOME", (std::string(here) + "/state").c_str(), 1);
    ClearEditHistory();
    ScenarioFilesRead(1);
    FindRecoveryCopies();
    BeginEditStep("victory hex");
    cellAt(3, 3).isVictory ^= 1;
    EndEditStep();
    ready = true;
}

// What the main screen's round adds after an edit: what SAVE would write
// built and compared with what was read, the title, and the recovery copy
// encoded and handed to the writing thread (whose writes wait a minute here,
// so that none runs meanwhile). Each round sees another edit (a second
// victory hex marked and unmarked in turn), so none finds the copy it asked
// for already.
void BM_FollowAnEdit(benchmark::State &state)
{
    useLargestWithAnEdit();
    setBackgroundTiming(60000, 60000);
    for (auto _ : state) {
        cellAt(5, 5).isVictory ^= 1;
        ClearEditHistory();  // the history moved: the round looks again
        FollowUnsavedEdits();
    }
    state.counters["unsaved"] = HasUnsavedEdits();
    EndRecovery();
    setBackgroundTiming(500, 2000);
}
BENCHMARK(BM_FollowAnEdit)->Unit(benchmark::kMicrosecond);

// One write of the writing thread: the largest recovery copy into the
// state folder, through a temporary file synced and renamed over the last.
void BM_RecoveryCopyWrite(benchmark::State &state)
{
    useLargestWithAnEdit();
    static RecoveryCopy copy;
    BuildWholeScenario(copy.scenario);
    static uint8_t bytes[RecoveryCopyCapacity];
    size_t size = EncodeRecoveryCopy(copy, bytes, sizeof bytes);
    std::string path = std::string(getenv("XDG_STATE_HOME")) + "/bench.copy";
    for (auto _ : state) {
        if (!writeFileReplacing(path.c_str(), bytes, size))
            state.SkipWithError("the copy could not be written");
    }
    state.counters["bytes"] = double(size);
    removeFile(path.c_str());
}
BENCHMARK(BM_RecoveryCopyWrite)->Unit(benchmark::kMillisecond);

}  // namespace
