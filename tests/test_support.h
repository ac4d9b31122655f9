// Helpers shared by the unit tests: Allegro without a display, a scratch
// folder to work in, files written from bytes, and keys pressed on the main
// screen.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"  // RoundResult

struct BITMAP;
struct DIALOG;
struct MapGrid;
struct UnitTable;

// Installs Allegro with no system driver (memory bitmaps only); idempotent.
void initAllegroWithoutDisplay();

// Makes a fresh empty folder and changes into it; the destructor goes back
// and removes it.
struct ScratchFolder {
    std::string path;
    std::string previous;
    ScratchFolder();
    ~ScratchFolder();
};

bool writeBytes(const std::string &path, const std::vector<uint8_t> &bytes);

// An empty loaded map of that size: every cell zero with no unit on either
// layer, and an empty unit table.
void freshMap(int width, int height);
std::vector<uint8_t> readBytes(const std::string &path);

// The model with every finding the scenario check can make, as many as
// MostScenarioFindings: a 71 x 54 map whose every hex is wrong four ways,
// 400 units on one hex with no reference to them, each wrong eleven ways,
// each category over its maximum, too many victory and deployment hexes, a
// day the month lacks and four wrong resource transports. Equipment records
// 1 to 3 are made for it (and at least 4 counted); file gets the scenario
// file's own faults: every victory and deployment entry off the map, and
// bytes after the last unit (its bytes: ScenarioImageSize).
struct ReadScenarioFile;
void makeMostFindings(ReadScenarioFile &file, uint8_t *bytes);

// A 640 x 480 memory bitmap standing in for the screen while it lives: the
// dialog procedures draw on it (gui_set_screen) and object_message, which
// hides the pointer on screen, finds it there. Installs Allegro first.
struct MemoryScreen {
    BITMAP *bitmap;
    BITMAP *previous;
    MemoryScreen();
    ~MemoryScreen();
    MemoryScreen(const MemoryScreen &) = delete;
    MemoryScreen &operator=(const MemoryScreen &) = delete;
};

// Full-size pictures as real ones are (8-bit, 60 x 50, colour 0
// transparent): a tile of one colour inside the hexagon with corners
// (0,24) (15,0) (45,0) (59,24) (45,49) (15,49), roughly, and a block of one
// colour (both corners included), as icons and flags are.
BITMAP *makeHexagonTile(int colour);
BITMAP *makeBlockPicture(int colour, int x1, int y1, int x2, int y2);

// Field by field comparisons of the whole grid and the whole unit table.
bool sameGrid(const MapGrid &a, const MapGrid &b);
bool sameUnits(const UnitTable &a, const UnitTable &b);

// True when the slider object on the GUI screen looks exactly as the stock
// slider draws that value of that range.
bool sliderShows(const DIALOG &slider, int range, int value);

// Runs check in a child process, as nobody when the tests run as root (root
// may make files in any folder and write any file); returns the text check
// returned, empty when all went well, or why the child could not run it.
std::string runAsNobody(const std::function<std::string()> &check);

// A key typed with these modifiers while the main screen is in front, taken
// by the keyboard hook and acted on in the main screen's round, whose
// answer it returns (no mouse button may be held: the round reads them).
RoundResult pressMainScreenKey(int scancode, int shifts = 0);
