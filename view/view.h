// The map view: drawing the hex map (the visible part into MapBuffer, or
// any rectangle of hexes into any 8-bit bitmap) with the selection's
// outline, the map window with its hover report, the scroll arrows and
// sliders, the layer radios, and the two text boxes of the main screen.
#pragma once

#include "model/model.h"  // HexPosition, HexRange

struct BITMAP;
struct DIALOG;

enum {
    MapBufferWidth = 555,
    MapBufferHeight = 426,
    MapWindowX = 0,
    MapWindowY = 54,
    HexColumnStep = 45,
    HexRowStep = 50,
    HexOddColumnDrop = 25,
    VisibleColumns = 13,
    VisibleRows = 8,
    MapBackgroundColour = 149,
    HexGridColour = 3,
};

struct ViewPosition {
    int left;  // column shown at the top left, always even
    int top;   // row shown at the top
};

// The main screen. Its table is the shell's; the widgets here and the
// editing tools find their objects by these numbers, in drawing order.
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

// What a click on a hex of the loaded map does. The main screen points it
// at the editing tools.
extern void (*MapClickTool)(HexPosition hex);

extern BITMAP *MapBuffer;     // 555 x 426, shown by the map window
extern BITMAP *HexHighlight;  // 60 x 50 hexagon outline in colour 4
extern ViewPosition ViewOrigin;
// The hex last found under the pointer, which the hover box reports; the
// tools act on it, and a click sets it to the hex under the pointer first.
extern HexPosition HoverHex;

// The rectangle of hexes marked with Ctrl and the left button, outlined
// over the map while it is active.
struct MapSelection {
    bool active;
    HexRange hexes;
};
extern MapSelection Selection;

// Redraws all of MapBuffer; does nothing before MapBuffer exists.
void DrawMap();
void DrawHexGrid(int colour);

// Draws the hexes of a range that lie on the map into an 8-bit bitmap, as
// DrawMap draws the visible ones (same layer, same outlines): the whole
// bitmap is cleared to the map background, and the box of hex origin sits
// at the bitmap's (0, 0).
void DrawMapArea(BITMAP *target, ViewPosition origin, HexRange hexes);

// The picture of every hex of the loaded map, hex (0, 0) at its corner:
// 45 W + 15 by 50 H + 25 pixels (a single column has no lower odd column:
// 50 H high), 0 by 0 without a map.
int WholeMapWidth();
int WholeMapHeight();
void DrawWholeMap(BITMAP *target);

// What follows every change of ViewOrigin: DrawMap, then the map window and
// both scroll sliders are redrawn. The sliders always show the view: their
// ranges come from the scroll limits, their thumbs from ViewOrigin.
void ShowNewView();

// Moves the view by whole steps as the scroll arrows do (a column step is
// two columns, keeping left even; a row step one row), never past the
// arrows' limits, and shows it when it moved.
void ScrollView(int columnSteps, int rowSteps);
// Brings the view back within the arrows' limits after the map's size
// changed (nothing is drawn).
void KeepViewOnMap();
// Centres the view on a hex of the map, as far as the map's edges allow,
// and shows it.
void GoToHex(HexPosition hex);
// Shows a unit layer as a click on its radio does: the layer, the radios
// and the map agree.
void ShowMapLayer(int layer);

// True when HoverHex names a hex of the loaded map: the tools act only then.
bool HoverHexOnMap();

// The hex at a screen position, for the hover test and for clicks: false
// outside the map window and on its top pixel row, where there is none.
// The hex may lie beyond the loaded map.
bool HexAtScreen(int x, int y, HexPosition &hex);

// The screen x of the middle of a column's hexes on the current view.
int HexCentreX(int column);

// The hover test for a pointer position on the screen (what MSG_IDLE does).
void UpdateHover(int mouseX, int mouseY);

// Redraws of main-screen objects, for the tools and buttons.
void RedrawMapWindow();
void RedrawStatusBox();
void RedrawHoverBox();
void RedrawMainScreen();

int MapViewProc(int msg, DIALOG *d, int c);
int ScrollArrowProc(int msg, DIALOG *d, int c);
int ColumnSliderProc(int msg, DIALOG *d, int c);
int RowSliderProc(int msg, DIALOG *d, int c);
int LayerRadioProc(int msg, DIALOG *d, int c);
int HoverBoxProc(int msg, DIALOG *d, int c);
int StatusBoxProc(int msg, DIALOG *d, int c);
