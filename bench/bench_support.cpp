// The benchmarks' shared set-up: the largest data set in a temporary folder,
// read as start-up reads it, the main screen on a memory bitmap, busy maps.
#include "bench/bench_support.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <unistd.h>

#include "demo/demo.h"
#include "files/files.h"
#include "model/model.h"
#include "shell/shell.h"

namespace bench {
namespace {

std::string dataFolder;

int removeEntry(const char *path, const struct stat *, int, struct FTW *) { return remove(path); }

void removeDataFolder()
{
    if (!dataFolder.empty())
        nftw(dataFolder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void fail(const char *what)
{
    fprintf(stderr, "benchmark set-up: %s\n", what);
    exit(1);
}

}  // namespace

void loadLargestData()
{
    if (!dataFolder.empty())
        return;
    char pattern[] = "/tmp/thessbench.XXXXXX";
    if (!mkdtemp(pattern))
        fail("no temporary folder");
    dataFolder = pattern;
    atexit(removeDataFolder);
    if (!demo::writeLargestData(dataFolder) || chdir(dataFolder.c_str()) != 0)
        fail("the largest data set could not be written");
    if (ReadDataFiles("1") != 0)
        fail(ReaderMessage);
}

void useMainScreen()
{
    static bool running = false;
    if (running)
        return;
    loadLargestData();
    set_color_depth(8);
    MapBuffer = create_bitmap(MapBufferWidth, MapBufferHeight);
    HexHighlight = MakeHexHighlight();
    MainDialog[ObjMapWindow].dp = MapBuffer;
    for (int direction = 0; direction < 4; direction++)
        MainDialog[ObjScrollLeft + direction].dp = ArrowBitmaps[direction] = MakeArrowBitmap(direction);
    gui_fg_color = 41;
    gui_bg_color = 54;
    screen = create_bitmap(640, 480);
    gui_set_screen(screen);
    // The dialog the tools' broadcasts reach; init_dialog would need a timer.
    active_dialog = MainDialog;
    DrawMap();
    RedrawMainScreen();
    running = true;
}

void fillBusyMap(int width, int height, ViewPosition view, bool outlined)
{
    clearGrid();
    unitTable = UnitTable{};
    mapGrid.width = width;
    mapGrid.height = height;
    resetUnitSlots();
    ViewOrigin = view;
    // A ground record and an air record with icons (classes 0 and 8).
    const int ground = 18, air = 26;
    for (int c = 0; c < width; c++)
        for (int r = 0; r < height; r++) {
            HexCell &cell = mapGrid.cells[c][r];
            cell.tileIndex = int16_t((c * 7 + r * 3) % tileCount);
            cell.ownerCountry = uint8_t(1 + (c + r) % 24);
            cell.isVictory = outlined;
            cell.nameIndex = int16_t((c * height + r) % MaxHexNames);
            bool shown = c >= view.left - 1 && c <= view.left + VisibleColumns - 1 && r >= view.top - 1 &&
                         r <= view.top + VisibleRows;
            if (!shown)
                continue;
            UnitSlot unit = {};
            unit.x = int16_t(c);
            unit.y = int16_t(r);
            unit.strength = 10;
            unit.equipment = ground;
            unit.transport = 15;
            cell.groundUnit = int16_t(appendUnit(unit));
            unit.equipment = air;
            unit.transport = 0;
            cell.airUnit = int16_t(appendUnit(unit));
        }
}

ScreenPoint hexOnScreen(int column, int row)
{
    // 37 pixels below the top of the row's even hexes lies in the row for
    // even and odd columns alike.
    return {(column - ViewOrigin.left) * HexColumnStep + 30, MapWindowY + (row - ViewOrigin.top) * HexRowStep + 37};
}

}  // namespace bench
