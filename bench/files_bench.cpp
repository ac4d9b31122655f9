// Benchmarks of the game files on the largest data set: every reader of
// start-up, against merely reading the same bytes and touching every decoded
// pixel once in the same run, and SAVE of the largest scenario and map.
#include <benchmark/benchmark.h>

#include <allegro.h>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/bench_support.h"
#include "files/files.h"
#include "model/model.h"
#include "shell/shell.h"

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

// SAVE: the scenario and both map files of number 0, each written whole,
// synced and renamed over the last one.
void BM_SaveAll(benchmark::State &state)
{
    bench::loadLargestData();
    ScenarioNumber = 1;
    clearGrid();
    if (loadMap(1) != 0 || LoadScenario() != 0)
        state.SkipWithError(ReaderMessage);
    for (auto _ : state) {
        if ((SaveScenario(0) | saveMapStm(0) | saveMapSet(0)) != 0)
            state.SkipWithError("a save failed");
    }
}
BENCHMARK(BM_SaveAll)->Unit(benchmark::kMillisecond);

}  // namespace
