// The map view: drawing the visible part of the hex map into MapBuffer, the
// map window with its hover report, the scroll arrows and sliders, the layer
// radios, and the two text boxes of the main screen.
#pragma once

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

struct HexPosition {
    int column;
    int row;
};

extern BITMAP *MapBuffer;     // 555 x 426, shown by the map window
extern BITMAP *HexHighlight;  // 60 x 50 hexagon outline in colour 4
extern ViewPosition ViewOrigin;
extern HexPosition HoverHex;  // the hex every tool acts on
extern int maxLeft;           // width - 13 of the loaded map
extern int maxTop;            // height - 8 of the loaded map

// Redraws all of MapBuffer; does nothing before MapBuffer exists.
void DrawMap();
void DrawHexGrid(int colour);

// Called by the map reader: stores the scroll limits and gives the sliders
// their ranges (the row slider's thumb goes to the top).
void SetScrollLimits(int newMaxLeft, int newMaxTop);

// True when HoverHex names a hex of the loaded map: the tools act only then.
bool HoverHexOnMap();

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
