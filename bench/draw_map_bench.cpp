// Benchmarks of the map view: a whole redraw of MapBuffer for a full-size
// 71 x 54 map with units and flags on it, with and without the outline pass,
// and the hover update as the pointer crosses from hex to hex.
#include <benchmark/benchmark.h>

#include <allegro.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "files/files.h"
#include "model/model.h"
#include "shell/shell.h"
#include "view/view.h"

namespace {

BITMAP *guiScreen = nullptr;

BITMAP *makePicture(int colour, bool hexagonal)
{
    BITMAP *b = create_bitmap(60, 50);
    clear_to_color(b, 0);
    for (int y = 0; y < 50; y++)
        for (int x = 0; x < 60; x++) {
            int d = abs(2 * y - 49);
            bool inside = hexagonal ? x >= 15 * d / 49 && x <= 59 - 14 * d / 49 : x >= 20 && x < 40 && y >= 12 && y < 38;
            if (inside)
                putpixel(b, x, y, colour);
        }
    return b;
}

void setUpOnce()
{
    static bool done = false;
    if (done)
        return;
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(8);
    for (int i = 0; i < 40; i++)
        TileBitmaps[i] = makePicture(16 + i, true);
    tileCount = 40;
    for (int i = 0; i < 20; i++)
        UnitIconBitmaps[i] = makePicture(100 + i, false);
    unitIconCount = 20;
    for (int i = 0; i < 48; i++)
        FlagBitmaps[i] = makePicture(200 + i, false);
    flagCount = 48;
    for (int e = 1; e < 20; e++) {
        EquipmentTable[e].iconIndex = uint16_t(e);
        snprintf(EquipmentTable[e].name, sizeof EquipmentTable[e].name, "Equipment %d", e);
    }
    MapBuffer = create_bitmap(MapBufferWidth, MapBufferHeight);
    HexHighlight = MakeHexHighlight();
    guiScreen = create_bitmap(640, 480);
    gui_set_screen(guiScreen);
    MainDialog[ObjMapWindow].dp = MapBuffer;

    // Every hex has a tile, every third a ground unit, every fifth an air
    // unit, every second an owner; some are victory hexes.
    mapGrid.width = MaxMapColumns;
    mapGrid.height = MaxMapRows;
    resetUnitSlots();
    unitTable.unitCount = 0;
    for (int c = 0; c < MaxMapColumns; c++)
        for (int r = 0; r < MaxMapRows; r++) {
            HexCell &cell = mapGrid.cells[c][r];
            cell.tileIndex = int16_t((c + r) % 40);
            cell.nameIndex = int16_t(c + r);
            UnitSlot slot = {};
            slot.equipment = int16_t(1 + (c * r) % 19);
            slot.transport = 2;
            if ((c + r) % 3 == 0 && unitTable.unitCount < MaxUnits)
                cell.groundUnit = int16_t(appendUnit(slot)), unitTable.unitCount++;
            if ((c + r) % 5 == 0 && unitTable.unitCount < MaxUnits)
                cell.airUnit = int16_t(appendUnit(slot)), unitTable.unitCount++;
            if ((c + r) % 2 == 0)
                cell.ownerCountry = uint8_t(1 + (c + r) % 24);
            cell.isVictory = (c * r) % 11 == 0;
        }
    done = true;
}

// Units are spread over the whole map, so the scrolled view shows some too.
void BM_DrawMapFullMap(benchmark::State &state)
{
    setUpOnce();
    EditMode = int(state.range(0));
    ViewOrigin = {20, 10};
    for (auto _ : state) {
        DrawMap();
        benchmark::DoNotOptimize(MapBuffer->line[0][0]);
    }
    EditMode = ModeNone;
}
BENCHMARK(BM_DrawMapFullMap)->Arg(ModeNone)->Arg(ModeVictory)->Unit(benchmark::kMicrosecond);

// Each step reaches a new hex, so the report is rebuilt and the hover box
// redrawn every time (into a memory bitmap).
void BM_HoverUpdateNewHex(benchmark::State &state)
{
    setUpOnce();
    ViewOrigin = {0, 0};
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
    setUpOnce();
    ViewOrigin = {0, 0};
    for (auto _ : state) {
        UpdateHover(100, 200);
        benchmark::DoNotOptimize(HoverHex.column);
    }
}
BENCHMARK(BM_HoverUpdateSameHex);

}  // namespace
