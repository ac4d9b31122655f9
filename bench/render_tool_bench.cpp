// Benchmarks of thessedit-render's work on a full-size 71 x 54 map with the
// demo's pictures, units and owners: reading the data files, drawing every
// hex into the picture, writing the PNG, and all three as the tool does
// them, beside one redraw of the map window for scale.
#include <benchmark/benchmark.h>

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <unistd.h>

#include "cli/cli.h"
#include "demo/demo.h"
#include "files/files.h"
#include "model/model.h"
#include "shell/shell.h"
#include "view/view.h"

namespace {

std::string folder;
BITMAP *picture = nullptr;

// The demo data set with map and scenario 1 replaced by a 71 x 54 map:
// every hex a tile, every fifth a unit, some owners, 20 victory and 40
// deployment hexes.
bool writeFullSizeData()
{
    if (!demo::writeDemoData(folder) || ReadDataFiles(nullptr) != 0)
        return false;
    demo::Map map;
    map.resize(MaxMapColumns, MaxMapRows);
    demo::Scenario scenario;
    scenario.header[23] = 5;
    scenario.header[24] = 40;
    for (int c = 0; c < map.width; c++)
        for (int r = 0; r < map.height; r++) {
            int i = map.at(c, r);
            map.tileIndex[i] = int16_t((c * 7 + r * 3) % tileCount);
            map.ownerCountry[i] = uint8_t((c + r) % 3 == 0 ? 1 + (c + r) % 24 : 0);
            if (i % 5 == 0 && scenario.core.size() < 300) {
                demo::Unit unit;
                unit.equipment = int16_t(1 + i % (equipmentCount - 1));
                unit.x = int16_t(c);
                unit.y = int16_t(r);
                scenario.core.push_back(unit);
            }
        }
    for (int i = 0; i < 20; i++)
        scenario.victory.push_back({3 * i + 2, (5 * i) % MaxMapRows});
    for (int i = 0; i < 40; i++)
        scenario.deployment.push_back({i % 10, 40 + i / 10});
    std::string base = folder + "/";
    return demo::writeFile(base + "Map01.set", demo::mapSetBytes(map, 1)) &&
           demo::writeFile(base + "Map01.stm", demo::mapStmBytes(map)) &&
           demo::writeFile(base + "Game001.scn", demo::scenarioFileBytes(scenario));
}

int readAll()
{
    clearGrid();
    return ReadDataFiles("1");
}

void BM_ReadDataFiles(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readAll());
}
BENCHMARK(BM_ReadDataFiles)->Unit(benchmark::kMillisecond);

void BM_DrawWholeMap(benchmark::State &state)
{
    EditMode = int(state.range(0));
    for (auto _ : state) {
        DrawWholeMap(picture);
        benchmark::DoNotOptimize(picture->line[0][0]);
    }
    EditMode = ModeNone;
}
BENCHMARK(BM_DrawWholeMap)->Arg(ModeNone)->Arg(ModeVictory)->Unit(benchmark::kMillisecond);

void BM_WritePng(benchmark::State &state)
{
    DrawWholeMap(picture);
    for (auto _ : state)
        benchmark::DoNotOptimize(WritePng("map.png", picture));
}
BENCHMARK(BM_WritePng)->Unit(benchmark::kMillisecond);

// What thessedit-render does after it started.
void BM_RenderTool(benchmark::State &state)
{
    for (auto _ : state) {
        readAll();
        BITMAP *whole = create_bitmap_ex(8, WholeMapWidth(), WholeMapHeight());
        DrawWholeMap(whole);
        benchmark::DoNotOptimize(WritePng("map.png", whole));
        destroy_bitmap(whole);
    }
}
BENCHMARK(BM_RenderTool)->Unit(benchmark::kMillisecond);

// The map window's redraw, for scale.
void BM_DrawMapWindow(benchmark::State &state)
{
    ViewOrigin = {20, 10};
    for (auto _ : state) {
        DrawMap();
        benchmark::DoNotOptimize(MapBuffer->line[0][0]);
    }
}
BENCHMARK(BM_DrawMapWindow)->Unit(benchmark::kMillisecond);

int removeEntry(const char *file, const struct stat *, int, struct FTW *) { return remove(file); }

}  // namespace

int main(int argc, char **argv)
{
    char pattern[] = "/tmp/thessbench.XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0)
        return 1;
    folder = pattern;
    int status = 1;
    if (writeFullSizeData() && readAll() == 0) {
        picture = create_bitmap_ex(8, WholeMapWidth(), WholeMapHeight());
        MapBuffer = create_bitmap_ex(8, MapBufferWidth, MapBufferHeight);
        HexHighlight = MakeHexHighlight();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        status = 0;
    }
    if (chdir("/") == 0)
        nftw(folder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    return status;
}
