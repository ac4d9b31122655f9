// Benchmarks of the map view and the tools, with the pictures of the largest
// data set: a whole redraw of MapBuffer on a small and a full-size map, one
// step of a drag for the tools a drag is used with (the tool, DrawMap and
// the redraw the tool asks for, into a 640 x 480 memory screen), with the
// largest brush too, a fill and a paste of the whole map, picking a unit
// out of a full table, a new map and a resize with their redraws, and the
// hover update.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <allegro.h>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "bench/bench_support.h"
#include "files/files.h"
#include "model/model.h"
#include "shell/shell.h"
#include "tools/tools.h"
#include "view/view.h"

namespace {

// The view shows 14 x 10 hexes on both maps (a column and a row beyond the
// window's edges included), so the two must cost the same.
ViewPosition viewFor(int size) { return size >= 30 ? ViewPosition{20, 10} : ViewPosition{2, 2}; }

void drawMap(benchmark::State &state, int mode)
{
    bench::useMainScreen();
    int size = int(state.range(0));
    bench::fillBusyMap(size, size == 71 ? MaxMapRows : size, viewFor(size), mode == ModeVictory);
    EditMode = mode;
    MapLayer = LayerGround;
    for (auto _ : state) {
        DrawMap();
        benchmark::DoNotOptimize(MapBuffer->line[0][0]);
    }
    EditMode = ModeNone;
}

// Every visible hex with tile, unit and flag.
void BM_DrawMap(benchmark::State &state) { drawMap(state, ModeNone); }
BENCHMARK(BM_DrawMap)->Arg(16)->Arg(71)->Unit(benchmark::kMicrosecond);

// The same in the victory marking mode with every hex outlined.
void BM_DrawMapVictory(benchmark::State &state) { drawMap(state, ModeVictory); }
BENCHMARK(BM_DrawMapVictory)->Arg(16)->Arg(71)->Unit(benchmark::kMicrosecond);

// ---- zoom levels ----------------------------------------------------------------

int levelOfDivisor(int divisor) { return divisor == 1 ? ZoomFull : divisor == 2 ? ZoomHalf : divisor == 4 ? ZoomQuarter : ZoomEighth; }

// The 71 x 54 map redrawn at 1/1, 1/2, 1/4 and 1/8 (the argument), in the
// victory mode with every hex a victory hex, a tile and a flag on each, and
// ground units on the hexes the level shows, row by row from the view's
// corner, until the unit table is full (400: all of a full-size view's, 400
// of the 450 a half shows, fewer of what the smaller levels show).
void BM_DrawMapZoom(benchmark::State &state)
{
    bench::useMainScreen();
    ReduceMapPictures(EditorPalette);
    bench::fillBusyMap(MaxMapColumns, MaxMapRows, ViewPosition{0, 0}, true);
    unitTable = UnitTable{};
    resetUnitSlots();
    ZoomLevel = levelOfDivisor(int(state.range(0)));
    ViewOrigin = ViewOnMap(ViewPosition{20, 10});
    const ZoomGeometry &g = CurrentZoom();
    for (int r = ViewOrigin.top; r < std::min(ViewOrigin.top + g.shownRows + 1, int(MaxMapRows)); r++)
        for (int c = ViewOrigin.left; c < std::min(ViewOrigin.left + g.shownColumns + 1, int(MaxMapColumns)); c++) {
            UnitSlot unit = {};
            unit.equipment = 18;  // a ground record with an icon
            unit.x = int16_t(c);
            unit.y = int16_t(r);
            unit.country = uint8_t(1 + (c + r) % 24);
            unit.strength = 10;
            int slot = appendUnit(unit);
            if (slot >= 0)
                mapGrid.cells[c][r].groundUnit = int16_t(slot);
        }
    unitTable.unitCount = usedUnitSlots();
    EditMode = ModeVictory;
    MapLayer = LayerGround;
    for (auto _ : state) {
        DrawMap();
        benchmark::DoNotOptimize(MapBuffer->line[0][0]);
    }
    state.counters["units"] = unitTable.unitCount;
    EditMode = ModeNone;
    ZoomLevel = ZoomFull;
    ViewOrigin = {0, 0};
}
BENCHMARK(BM_DrawMapZoom)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

// Start-up's reduction of the pictures for the three smaller levels: the
// largest data set's 256 tiles and 300 icons, and its 48 flags repeated to
// fill all 256 places a flag file may have.
void BM_ReducePictures(benchmark::State &state)
{
    bench::loadLargestData();
    BITMAP *const loadedFlags = FlagBitmaps[0];
    int loaded = flagCount;
    for (int i = loaded; i < MaxFlags; i++)
        FlagBitmaps[i] = FlagBitmaps[i % loaded];
    flagCount = MaxFlags;
    for (auto _ : state)
        ReduceMapPictures(EditorPalette);
    state.counters["pictures"] = tileCount + unitIconCount + flagCount;
    for (int i = loaded; i < MaxFlags; i++)
        FlagBitmaps[i] = nullptr;
    flagCount = loaded;
    benchmark::DoNotOptimize(loadedFlags);
    ReduceMapPictures(EditorPalette);
}
BENCHMARK(BM_ReducePictures)->Unit(benchmark::kMillisecond);

// ---- drag steps -------------------------------------------------------------

// A drag along row 13 of the full-size map, the left button held: the idle
// message finds the next hex, the click runs the tool there, as the dialog
// manager sends them while the pointer moves on.
const int DragRow = 13;
const int DragColumns = VisibleColumns - 1;

void dragStep(int step)
{
    bench::ScreenPoint p = bench::hexOnScreen(ViewOrigin.left + step % DragColumns, DragRow);
    DIALOG *map = &MainDialog[ObjMapWindow];
    mouse_x = p.x;
    mouse_y = p.y;
    MapViewProc(MSG_IDLE, map, 0);
    MapViewProc(MSG_CLICK, map, 1);
}

void emptyDragRow()
{
    for (int c = ViewOrigin.left; c < ViewOrigin.left + DragColumns; c++)
        if (mapGrid.cells[c][DragRow].groundUnit >= 0) {
            RemoveGroundUnit(c, DragRow);
            unitTable.unitCount--;
        }
}

void BM_DragStep(benchmark::State &state, int mode)
{
    bench::useMainScreen();
    bench::fillBusyMap(MaxMapColumns, MaxMapRows, {20, 10}, false);
    EditMode = mode;
    MapLayer = LayerGround;
    snprintf(TerrainBrush.tileText, BrushTextSize, "%d", 17);
    CurrentUnit = {};
    CurrentUnit.equipment = 18;  // a ground unit with an icon
    CurrentUnit.strength = 10;
    mouse_b = 1;
    HoverHex = {-1, -1};
    int step = 0;
    for (auto _ : state) {
        // Every step of the place tool places a unit: the row is emptied
        // again (untimed) whenever the drag comes back to its start.
        if (mode == ModePlaceUnit && step % DragColumns == 0) {
            state.PauseTiming();
            emptyDragRow();
            state.ResumeTiming();
        }
        dragStep(step++);
    }
    mouse_b = 0;
    EndEditStep();  // the release ends the drag's step of the edit history
    EditMode = ModeNone;
}
BENCHMARK_CAPTURE(BM_DragStep, victory, int(ModeVictory))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DragStep, terrain, int(ModeTerrain))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DragStep, place, int(ModePlaceUnit))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DragStep, strength, int(ModeStrength))->Unit(benchmark::kMicrosecond);

// ---- many hexes at once ------------------------------------------------------------

// One step of a terrain drag along row 13 with a brush of 1 or 19 hexes,
// the redraws included.
void BM_BrushDrag(benchmark::State &state)
{
    bench::useMainScreen();
    bench::fillBusyMap(MaxMapColumns, MaxMapRows, {20, 10}, false);
    EditMode = ModeTerrain;
    BrushSize = int(state.range(0));
    snprintf(TerrainBrush.tileText, BrushTextSize, "%d", 17);
    mouse_b = 1;
    HoverHex = {-1, -1};
    int step = 0;
    for (auto _ : state)
        dragStep(step++);
    mouse_b = 0;
    EndMapPress();
    BrushSize = 1;
    EditMode = ModeNone;
}
BENCHMARK(BM_BrushDrag)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

// A map of one tile, or the same with a wall of another tile round the
// quarter of it in the top-left corner (36 x 27 hexes).
const int QuarterColumns = 36, QuarterRows = 27;
int fillRegionMap(bool quarter)
{
    bench::fillBusyMap(MaxMapColumns, MaxMapRows, {0, 0}, false);
    for (int c = 0; c < MaxMapColumns; c++)
        for (int r = 0; r < MaxMapRows; r++) {
            bool wall = quarter && (c == QuarterColumns || (r == QuarterRows && c < QuarterColumns));
            mapGrid.cells[c][r].tileIndex = int16_t(wall ? 5 : 17);
        }
    return quarter ? QuarterColumns * QuarterRows : MaxMapColumns * MaxMapRows;
}

// Shift + click in the terrain mode, as the editor takes it from the press
// to the release: the region, the painting, the map window and the status
// box redrawn, the edit step kept. The brush changes the tile every time,
// so every fill changes the whole region.
void BM_Fill(benchmark::State &state, bool quarter)
{
    bench::useMainScreen();
    int hexes = fillRegionMap(quarter);
    EditMode = ModeTerrain;
    mouse_b = 1;
    int round = 0;
    for (auto _ : state) {
        snprintf(TerrainBrush.tileText, BrushTextSize, "%d", 18 + round++ % 2);
        key_shifts = KB_SHIFT_FLAG;
        ApplyToolAt(HexPosition{1, 1});
        EndMapPress();
    }
    key_shifts = 0;
    mouse_b = 0;
    EditMode = ModeNone;
    ClearEditHistory();
    state.SetItemsProcessed(state.iterations() * hexes);
}
BENCHMARK_CAPTURE(BM_Fill, whole, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Fill, quarter, true)->Unit(benchmark::kMicrosecond);

// The fill's own work alone, the region and its painting: what grows with
// the region.
void BM_FillRegion(benchmark::State &state, bool quarter)
{
    bench::useMainScreen();
    int hexes = fillRegionMap(quarter);
    static HexPosition region[MapHexCapacity];
    int16_t tile = 18;
    for (auto _ : state) {
        int count = ConnectedRegion(HexPosition{1, 1}, SameTerrainLook, region);
        for (int i = 0; i < count; i++)
            mapGrid.cells[region[i].column][region[i].row].tileIndex = tile;
        tile = tile == 18 ? 19 : 18;
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * hexes);
}
BENCHMARK_CAPTURE(BM_FillRegion, whole, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FillRegion, quarter, true)->Unit(benchmark::kMicrosecond);

// Ctrl+V of a copy of the whole 71 x 54 map of the largest scenario, its 340
// units included, at 0,0 of a map of other tiles without units (put back
// untimed): units removed and appended, every cell written, the whole main
// screen redrawn, the edit step kept.
void BM_Paste(benchmark::State &state)
{
    bench::useMainScreen();
    clearGrid();
    if (loadMap(1) != 0 || LoadScenario() != 0)
        state.SkipWithError("the largest scenario did not load");
    ViewOrigin = {0, 0};
    SelectHexes(HexPosition{0, 0}, HexPosition{MaxMapColumns - 1, MaxMapRows - 1});
    CopySelection();
    ClearSelection();
    static MapGrid otherMap;
    otherMap = mapGrid;
    for (int c = 0; c < MaxMapColumns; c++)
        for (int r = 0; r < MaxMapRows; r++) {
            HexCell &cell = otherMap.cells[c][r];
            cell.tileIndex = int16_t((cell.tileIndex + 1) % tileCount);
            cell.groundUnit = cell.airUnit = -1;
        }
    for (auto _ : state) {
        state.PauseTiming();
        mapGrid = otherMap;
        unitTable.unitCount = 0;
        state.ResumeTiming();
        PasteCopyAt(HexPosition{0, 0});
    }
    if (unitTable.unitCount != 340)
        state.SkipWithError("the paste did not bring the 340 units");
    ClearEditHistory();
}
BENCHMARK(BM_Paste)->Name("BM_Paste/whole")->Unit(benchmark::kMicrosecond);

// ---- picking up a unit -----------------------------------------------------------

// Unit 0 of 400 on a 71 x 54 map: the table closes the gap and every hex's
// references above it are renumbered. The table is put back untimed.
void BM_RemoveUnit(benchmark::State &state)
{
    bench::loadLargestData();
    clearGrid();
    unitTable = UnitTable{};
    mapGrid.width = MaxMapColumns;
    mapGrid.height = MaxMapRows;
    resetUnitSlots();
    for (int i = 0; i < MaxUnits; i++) {
        UnitSlot unit = {};
        unit.equipment = 18;
        unit.x = int16_t(i % MaxMapColumns);
        unit.y = int16_t(i / MaxMapColumns);
        mapGrid.cells[unit.x][unit.y].groundUnit = int16_t(appendUnit(unit));
    }
    static MapGrid fullGrid;
    static UnitTable fullTable;
    fullGrid = mapGrid;
    fullTable = unitTable;
    for (auto _ : state) {
        RemoveGroundUnit(0, 0);
        unitTable.unitCount--;
        benchmark::DoNotOptimize(unitTable.slots[0]);
        state.PauseTiming();
        mapGrid = fullGrid;
        unitTable = fullTable;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RemoveUnit)->Unit(benchmark::kMicrosecond);

// ---- a new map and the map's size -----------------------------------------------

// The largest data set's 71 x 54 map with its 340 units, read anew, and put
// back untimed before every step; a step is what Done of the form does: the
// edit step with the model's change, DrawMap, and the map window redrawn.
struct MapState {
    MapGrid grid;
    UnitTable units;
    int maxLeft, maxTop;
    ViewPosition view;
};
MapState loadedMap;

void readLargestMap()
{
    bench::useMainScreen();
    clearGrid();
    if (loadMap(1) != 0 || LoadScenario() != 0)
        fprintf(stderr, "benchmark set-up: %s\n", ReaderMessage);
    ViewOrigin = {20, 10};
    loadedMap = {mapGrid, unitTable, maxLeft, maxTop, ViewOrigin};
}

void putLoadedMapBack()
{
    mapGrid = loadedMap.grid;
    unitTable = loadedMap.units;
    SetScrollLimits(loadedMap.maxLeft, loadedMap.maxTop);
    ViewOrigin = loadedMap.view;
}

template <typename Step>
void mapChangeSteps(benchmark::State &state, Step step)
{
    readLargestMap();
    for (auto _ : state) {
        state.PauseTiming();
        putLoadedMapBack();
        state.ResumeTiming();
        step();
        RedrawMapWindow();
        benchmark::DoNotOptimize(MapBuffer->line[0][0]);
    }
    state.counters["units"] = loadedMap.units.unitCount;
    state.counters["unitsLeft"] = unitTable.unitCount;
    putLoadedMapBack();
    ClearEditHistory();
}

// Every hex painted with the brush, the unit table emptied.
void BM_NewMap(benchmark::State &state)
{
    int width = int(state.range(0)), height = width == MaxMapColumns ? MaxMapRows : width;
    mapChangeSteps(state, [=] { MakeNewMap(width, height); });
}
BENCHMARK(BM_NewMap)->Arg(16)->Arg(71)->Unit(benchmark::kMicrosecond);

// Two columns cut at the left and one row at the top, as many added at the
// right and bottom: every hex and unit moves, the few on the cut edges go.
void BM_ResizeMap(benchmark::State &state)
{
    int width = int(state.range(0));
    mapChangeSteps(state, [=] { ResizeLoadedMap({width, MaxMapRows, -2, -1}); });
}
BENCHMARK(BM_ResizeMap)->Arg(71)->Unit(benchmark::kMicrosecond);

// The bottom half cut: half the units leave the table.
void BM_ResizeMapHalfUnitsRemoved(benchmark::State &state)
{
    int width = int(state.range(0));
    mapChangeSteps(state, [=] { ResizeLoadedMap({width, MaxMapRows / 2, 0, 0}); });
}
BENCHMARK(BM_ResizeMapHalfUnitsRemoved)->Arg(71)->Unit(benchmark::kMicrosecond);

// ---- hover ------------------------------------------------------------------

// Each step reaches a new hex, so the report is rebuilt and the hover box
// redrawn every time (into the memory screen).
void BM_HoverUpdateNewHex(benchmark::State &state)
{
    bench::useMainScreen();
    bench::fillBusyMap(MaxMapColumns, MaxMapRows, {0, 0}, false);
    MapLayer = LayerGround;
    int step = 0;
    for (auto _ : state) {
        int column = step % 12, row = (step / 12) % 8;
        UpdateHover(8 + column * 45 + 20, 54 + (column % 2) * 25 + row * 50 + 20);
        benchmark::DoNotOptimize(HoverText[0]);
        step++;
    }
}
BENCHMARK(BM_HoverUpdateNewHex)->Unit(benchmark::kMicrosecond);

// The common idle case: the pointer stays in the same hex.
void BM_HoverUpdateSameHex(benchmark::State &state)
{
    bench::useMainScreen();
    bench::fillBusyMap(MaxMapColumns, MaxMapRows, {0, 0}, false);
    for (auto _ : state) {
        UpdateHover(100, 200);
        benchmark::DoNotOptimize(HoverHex.column);
    }
}
BENCHMARK(BM_HoverUpdateSameHex);

// ---- the terrain type a picked tile brings -------------------------------------

// A folder of its own beside the largest data set, holding 20 maps of
// 71 x 54: the largest map under the numbers 1 to 20, each with its tiles
// and types moved on a little. The loaded map (the largest) lacks tile 255,
// so that tile's type comes from the folder's maps.
const int SurveyedMaps = 20, MissingTile = 255;

void useFolderOfMaps()
{
    static bool made = false;
    bench::loadLargestData();
    const MapGrid loaded = mapGrid;
    if (!made) {
        if (mkdir("maps", 0700) != 0 || chdir("maps") != 0)
            return;
        for (int number = 1; number <= SurveyedMaps; number++) {
            for (int column = 0; column < MaxMapColumns; column++)
                for (int row = 0; row < MaxMapRows; row++) {
                    HexCell &cell = mapGrid.cells[column][row];
                    cell.tileIndex = int16_t((loaded.cells[column][row].tileIndex + 13 * number) % MaxTiles);
                    cell.terrainType = int16_t((loaded.cells[column][row].terrainType + number) % 12);
                }
            SaveScenarioFiles(number);
        }
        made = true;
    } else if (chdir("maps") != 0) {
        return;
    }
    mapGrid = loaded;
    for (int column = 0; column < MaxMapColumns; column++)
        for (int row = 0; row < MaxMapRows; row++)
            if (mapGrid.cells[column][row].tileIndex == MissingTile)
                mapGrid.cells[column][row].tileIndex = 0;
}

// What a tile pick asks: /0 for a tile of the loaded map (its hexes
// counted), /1 for one only the folder's maps have, their table kept (the
// folder listed and its files' stamps looked at), /2 the same with the 20
// maps read anew, as after a change of one of them.
void BM_TileTypeOfTile(benchmark::State &state)
{
    useFolderOfMaps();
    const int kind = int(state.range(0));
    const int tile = kind == 0 ? 7 : MissingTile;
    ForgetFolderTileTypes();
    for (auto _ : state) {
        if (kind == 2)
            ForgetFolderTileTypes();
        TileTypeChoice choice = TerrainTypeOfTile(tile);
        if (choice.source == TileTypeNowhere)
            state.SkipWithError("no map has the tile");
        benchmark::DoNotOptimize(choice);
    }
    if (chdir("..") != 0)
        state.SkipWithError("the data folder is gone");
}
BENCHMARK(BM_TileTypeOfTile)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
