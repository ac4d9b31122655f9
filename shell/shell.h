// The editor shell: start-up, the main screen and its palette and bitmaps,
// and the operation buttons that switch edit modes, load, save and exit.
#pragma once
#include <allegro.h>
#include <cstdint>

// Objects of MainDialog, in drawing order.
enum MainObject {
    ObjBackground = 0,
    ObjUnitButton = 1,
    ObjTerrButton = 2,
    ObjVictButton = 3,
    ObjOwnerButton = 4,
    ObjLoadButton = 5,
    ObjSaveButton = 6,
    ObjExitButton = 7,
    ObjMapWindow = 8,
    ObjScrollLeft = 9,
    ObjScrollRight = 10,
    ObjScrollUp = 11,
    ObjScrollDown = 12,
    ObjColumnSlider = 13,
    ObjRowSlider = 14,
    ObjGroundRadio = 15,
    ObjAirRadio = 16,
    ObjHoverBox = 17,
    ObjStatusBox = 18,
    ObjPlaceButton = 19,
    ObjExpButton = 20,
    ObjStrButton = 21,
    ObjEntButton = 22,
    ObjCoreRadio = 23,
    ObjAuxRadio = 24,
    ObjAlliedRadio = 25,
    ObjScenButton = 26,
    ObjTilesButton = 27,
    ObjDplyButton = 28,
    ObjNeutButton = 29,
    MainObjectCount = 30,
};

extern DIALOG MainDialog[MainObjectCount + 1];
extern PALETTE EditorPalette;
extern BITMAP *CursorSprite;
extern BITMAP *ArrowBitmaps[4];  // left, right, up, down

// Start-up and the main screen's run; returns the process exit status.
int RunEditor(int argc, char **argv);

// Start-up's steps 1 to 6: the five readers in their order, then, when a
// scenario number is given (text as on the command line; nullptr for none),
// its map and scenario. Returns 0 or the status the process ends with; the
// readers and the map step have printed their messages.
int ReadDataFiles(const char *scenarioArgument);

// The bitmaps start-up makes (each creates and draws its bitmap).
BITMAP *MakeCursorSprite();
BITMAP *MakeArrowBitmap(int direction);  // 0 left, 1 right, 2 up, 3 down
BITMAP *MakeHexHighlight();

// Scenario number from the first argument: decimal, leading digits count,
// anything else 0.
int ScenarioNumberFromArgument(const char *argument);

// Operation buttons.
int OperationButtonProc(int msg, DIALOG *d, int c);
void ShowPickOperation();

// How UNIT, SCEN and TERR run their modal dialogs: RunDialog
// (platform/platform.h) unless a test puts its own runner here.
extern int (*RunModalDialog)(DIALOG *dialog, int focusObject);

// While the tile set lies over the map: the tiles it covered and the view.
struct TilePickSave {
    bool held;
    int count;
    int16_t tileIndex[256];
    int left;
    int top;
};
extern TilePickSave TilePickBackup;

// Lays the tile set over the top-left block (TILES), and puts the map and the
// view back (a tile pick or the next operation click).
void LayTileSet();
void EndTilePicking();
