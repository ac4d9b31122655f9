// Helpers shared by the unit tests.
#include "tests/test_support.h"

#include "demo/demo.h"
#include "files/files.h"
#include "model/model.h"
#include "shell/shell.h"

#include <allegro.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// These helpers put the program's global state (map grid, unit table, equipment table, screen)
// into a known condition for a test, then compare what the code under test left there. Drawing
// goes to 8-bit memory bitmaps: MemoryScreen installs Allegro first, then puts its bitmap in place
// of both the global screen and the GUI screen. Because the state is global, the helpers that
// borrow some of it for one call put it back before returning, and the two scoped types do so in
// their destructors.
void initAllegroWithoutDisplay()
{
    static bool installed = false;
    if (installed)
        return;
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(8);
    installed = true;
}

ScratchFolder::ScratchFolder()
{
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd))
        previous = cwd;
    char pattern[] = "/tmp/thesstest.XXXXXX";
    // mkdtemp writes the chosen name over the X characters, so the pattern has to be a writable
    // array. On failure path stays empty, which the destructor takes as nothing to remove.
    if (mkdtemp(pattern))
        path = pattern;
    if (!path.empty() && chdir(path.c_str()) != 0)
        path.clear();
}

static int removeEntry(const char *file, const struct stat *, int, struct FTW *)
{
    // A non-zero result ends the nftw walk at the first entry that can't be removed.
    return remove(file);
}

ScratchFolder::~ScratchFolder()
{
    // The process leaves the folder before deleting it; if it can't go back, the folder is left in
    // place.
    if (!previous.empty() && chdir(previous.c_str()) != 0)
        return;
    if (!path.empty()) {
        // A test may have made the folder read-only.
        chmod(path.c_str(), 0700);
        // FTW_DEPTH visits a folder after its contents, so remove finds it empty. FTW_PHYS doesn't
        // follow symbolic links, so a link is removed and its target stays.
        nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
}

bool writeBytes(const std::string &path, const std::vector<uint8_t> &bytes)
{
    return demo::writeFile(path, bytes);
}

void freshMap(int width, int height)
{
    clearGrid();
    unitTable = UnitTable{};
    mapGrid.width = width;
    mapGrid.height = height;
    resetUnitSlots();
}

std::vector<uint8_t> readBytes(const std::string &path)
{
    std::vector<uint8_t> bytes;
    FILE *file = fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    // An int keeps EOF apart from the byte 0xFF.
    int c;
    while ((c = getc(file)) != EOF)
        bytes.push_back(uint8_t(c));
    fclose(file);
    return bytes;
}

void makeMostFindings(ReadScenarioFile &file, uint8_t *bytes)
{
    // Records not yet available at 05/40, each of the wrong kind for its use:
    // equipment on layer 2, a tank as transport, a truck as auxiliary one.
    const struct {
        const char *name;
        int unitClass, layer;
    } records[] = {{"Odd Gun", ClassArtillery, 2}, {"Tank", ClassTank, 0}, {"Truck", ClassLandTransport, 0}};
    for (int i = 0; i < 3; i++) {
        EquipmentRecord &record = EquipmentTable[1 + i];
        record = EquipmentRecord{};
        snprintf(record.name, sizeof record.name, "%s", records[i].name);
        record.unitClass = uint8_t(records[i].unitClass);
        record.layer = uint8_t(records[i].layer);
        record.availMonth = 12;
        record.availYear = 45;
        record.endYear = 45;
    }
    // Records 0 to 3 must count as present; a larger table keeps its count.
    if (equipmentCount < 4)
        equipmentCount = 4;
    freshMap(MaxMapColumns, MaxMapRows);
    for (int column = 0; column < MaxMapColumns; column++)
        for (int row = 0; row < MaxMapRows; row++) {
            HexCell &cell = cellAt(column, row);
            cell.tileIndex = int16_t(MaxTiles + 1);
            cell.nameIndex = -1;
            cell.ownerCountry = 30;
            cell.side = 2;
            // This marks 21 victory hexes (rows 0 to 20 of column 0) and, below, 82 deployment
            // hexes (2 rows of 41 columns).
            cell.isVictory = column < 1 && row < 21;
            cell.isDeployment = row < 2 && column < 41;
        }
    for (int i = 0; i < MaxUnits; i++) {
        UnitSlot slot{};
        slot.equipment = 1;
        slot.transport = 2;
        slot.auxTransport = 3;
        slot.country = 0;
        slot.x = slot.y = 5;
        slot.experience = 9;
        slot.entrenchment = 20;
        slot.category = i % 3;
        appendUnit(slot);
    }
    memset(ScenarioImage, 0, ScenarioImageSize);
    ScenarioImage[HeaderScenarioMonth] = 5;
    ScenarioImage[HeaderScenarioYear] = 40;  // day 0
    for (int offset : {ResourceAxisAirTransportType, ResourceAlliedAirTransportType, ResourceAxisSeaTransportType,
                       ResourceAlliedSeaTransportType}) {
        ResourceBlock[offset] = 2;
        ResourceBlock[offset + 1] = 0;
    }
    // The caller's buffer must hold at least ScenarioImageSize bytes.
    memset(bytes, 0, ScenarioImageSize);
    for (int i = 0; i < MaxVictoryHexes; i++)
        bytes[HeaderVictoryHexes + 4 * i + 2] = MaxMapRows + 1;
    bytes[HeaderDeploymentCount] = 255;
    // 255 is the most a count byte can hold. Entries are 4 bytes each and begin 2 bytes after the
    // count.
    for (int j = 0; j < 255; j++)
        bytes[HeaderDeploymentCount + 2 + 4 * j + 2] = MaxMapRows + 1;
    file = {bytes, ScenarioImageSize - 1};
}

MemoryScreen::MemoryScreen()
{
    initAllegroWithoutDisplay();
    bitmap = create_bitmap(640, 480);
    clear_to_color(bitmap, 0);
    previous = screen;
    screen = bitmap;
    gui_set_screen(bitmap);
}

MemoryScreen::~MemoryScreen()
{
    // Both screen pointers let go of the bitmap before it is destroyed, so neither is left
    // pointing at freed memory.
    gui_set_screen(nullptr);
    screen = previous;
    destroy_bitmap(bitmap);
}

bool sameGrid(const MapGrid &a, const MapGrid &b)
{
    if (a.width != b.width || a.height != b.height)
        return false;
    // The whole array is compared, so a difference in cells beyond width and height counts too.
    for (int column = 0; column < MaxMapColumns; column++)
        for (int row = 0; row < MaxMapRows; row++)
            if (!sameCell(a.cells[column][row], b.cells[column][row]))
                return false;
    return true;
}

bool sameUnits(const UnitTable &a, const UnitTable &b)
{
    if (a.unitCount != b.unitCount)
        return false;
    for (int i = 0; i < MaxUnits; i++)
        if (!sameSlot(a.slots[i], b.slots[i]))
            return false;
    return true;
}

bool sliderShows(const DIALOG &slider, int range, int value)
{
    BITMAP *shown = gui_get_screen();
    if (!shown)
        return false;
    BITMAP *expected = create_bitmap(shown->w, shown->h);
    clear_to_color(expected, 0);
    // Range and value are set on a copy, leaving the tested slider untouched.
    DIALOG stock = slider;
    stock.d1 = range;
    stock.d2 = value;
    gui_set_screen(expected);
    d_slider_proc(MSG_DRAW, &stock, 0);
    gui_set_screen(shown);
    bool same = true;
    for (int y = slider.y; y < slider.y + slider.h && same; y++)
        for (int x = slider.x; x < slider.x + slider.w && same; x++)
            same = getpixel(shown, x, y) == getpixel(expected, x, y);
    destroy_bitmap(expected);
    return same;
}

std::string runAsNobody(const std::function<std::string()> &check)
{
    int channel[2];
    if (pipe(channel) != 0)
        return "no pipe to the child";
    pid_t child = fork();
    if (child < 0)
        return "no child process";
    if (child == 0) {
        close(channel[0]);
        std::string result;
        // The group goes first, since a process that has given up root may no longer change it.
        // Setting the real, effective and saved ids leaves no way back.
        if (geteuid() == 0 && (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0))
            result = "could not become nobody";
        else
            result = check();
        ssize_t written = write(channel[1], result.data(), result.size());
        // _exit skips the atexit handlers and stdio buffers inherited from the parent, which would
        // otherwise run or be flushed twice.
        _exit(written == ssize_t(result.size()) ? 0 : 1);
    }
    // While the parent held its own write end open, read would never report the end. Reading comes
    // before waitpid because a child with a long result would block on a full pipe.
    close(channel[1]);
    std::string result;
    char buffer[256];
    ssize_t got;
    while ((got = read(channel[0], buffer, sizeof buffer)) > 0)
        result.append(buffer, size_t(got));
    close(channel[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child did not end normally: " + result;
    return result;
}

RoundResult pressMainScreenKey(int scancode, int shifts)
{
    DIALOG *front = active_dialog;
    active_dialog = MainDialog;
    key_shifts = shifts;
    // The hook sees the main dialog and the modifiers; both are put back before the round runs.
    TakeMainScreenKey(0, &scancode);
    key_shifts = 0;
    active_dialog = front;
    return MainScreenRound();
}

static bool insideHexagon(int x, int y)
{
    // Twice the distance from the middle height, from 1 at rows 24 and 25 to 49 at rows 0 and 49.
    // Row 0 spans x 15 to 45, row 12 (d = 25) 7 to 52, row 24 0 to 59.
    int d = abs(2 * y - 49);
    return x >= 15 * d / 49 && x <= 59 - 14 * d / 49;
}

BITMAP *makeHexagonTile(int colour)
{
    BITMAP *b = create_bitmap_ex(8, 60, 50);
    for (int y = 0; y < 50; y++)
        for (int x = 0; x < 60; x++)
            putpixel(b, x, y, insideHexagon(x, y) ? colour : 0);
    return b;
}

BITMAP *makeBlockPicture(int colour, int x1, int y1, int x2, int y2)
{
    BITMAP *b = create_bitmap_ex(8, 60, 50);
    // A new bitmap's pixels are undefined until cleared. The caller destroys the returned bitmap.
    clear_to_color(b, 0);
    rectfill(b, x1, y1, x2, y2, colour);
    return b;
}
