// The map view: drawing the hex map (the visible part into MapBuffer, or
// any rectangle of hexes into any 8-bit bitmap) at four zoom levels with the
// selection's outline, the hex geometry of every level, the pictures
// reduced for the smaller levels, the map window with its hover report, the
// scroll arrows and sliders, going to a hex, the layer radios, and the two
// text boxes of the main screen.
#pragma once

#include "model/model.h"  // HexPosition, HexRange

struct BITMAP;
struct DIALOG;
struct RGB;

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

// ---- zoom levels and the hex geometry ----------------------------------------

// The map window shows the map at full size or reduced to about a half, a
// quarter or an eighth. At full size a hex fills the 60 x 50 box of its
// pictures, columns 45 pixels apart; a smaller level has integer steps of
// its own, so its hexes tile the picture without gaps or overlaps: the
// hexagons of full size, scaled to those steps, each pixel belonging to the
// hex whose hexagon holds its middle.
enum ZoomLevelCode { ZoomFull = 0, ZoomHalf = 1, ZoomQuarter = 2, ZoomEighth = 3, ZoomLevels = 4 };

struct ZoomGeometry {
    int divisor;                // the level is 1 / divisor
    int columnStep, rowStep;    // from a column (row) to the next
    int oddColumnDrop;          // how much lower odd columns stand: half a row
    int boxWidth, boxHeight;    // the box a hex's pictures fill
    int shownColumns, shownRows;    // hexes wholly in the map window
    int scrollColumns, scrollRows;  // how far the view scrolls: the last
                                    // column (row) of the map comes into
                                    // sight at this many (13 and 8 at
                                    // full size, as the arrows always had)
};
const ZoomGeometry &ZoomGeometryOf(int level);  // ZoomFull .. ZoomEighth

// The level the map window shows; ZoomFull at start-up, kept across LOAD,
// New map and Map size.
extern int ZoomLevel;
inline const ZoomGeometry &CurrentZoom() { return ZoomGeometryOf(ZoomLevel); }

// Where the box of a hex lies in the picture of the whole map at a level
// (hex 0, 0 at its corner); the map window shows the part of that picture
// from the box of its ViewOrigin hex on.
struct PixelPosition {
    int x, y;
};
PixelPosition HexBoxInMap(int level, HexPosition hex);
PixelPosition ViewCornerInMap(int level, ViewPosition view);

// The hex under a pixel of the map window (0, 0 its corner) at a level,
// looking from view: false on the window's top pixel row and outside the
// window. At full size each hex counts as a 45 x 50 rectangle from 8
// pixels right of its box, as the hover test always had; at the smaller
// levels it is the hex drawn there. The hex may lie beyond the loaded map.
bool HexUnderWindowPixel(int level, ViewPosition view, int x, int y, HexPosition &hex);
// The same for a pixel of the picture of the whole map at a smaller level:
// the hex the pixel belongs to.
HexPosition HexAtMapPixel(int level, int x, int y);

// The pixels a hex owns at a smaller level, from the corner of its box, and
// those of them on its edges: the grid lines (the three upper edges, one
// pixel), the outline of all six edges and the edge towards each
// neighbour (HexDirection order), as thick as the level draws outlines.
struct HexPixel {
    int8_t x, y;
};
enum { MaxHexPixels = 1024 };
struct HexShape {
    int pixelCount;
    HexPixel pixels[MaxHexPixels];
    int gridCount;
    HexPixel grid[MaxHexPixels];
    int outlineCount;
    HexPixel outline[MaxHexPixels];
    int edgeCount[6];
    HexPixel edges[6][MaxHexPixels];
    bool owns(int x, int y) const;
};
const HexShape &HexShapeOf(int level);  // ZoomHalf .. ZoomEighth

// ---- pictures of the smaller levels -------------------------------------------

// The tile, icon and flag pictures reduced for each smaller level: each
// pixel the mean of the box of full-size pixels it stands for (transparent
// ones left out), turned into the nearest colour of the palette (a box of
// one colour keeps it; a mean of several is taken to a 32nd of a
// component), inside the hex's own pixels only. A tile pixel is opaque
// where any of its box is, an icon or flag pixel where at least half of it
// is. Made once the shape files are read (start-up); before that the
// smaller levels draw no pictures.
void ReduceMapPictures(const RGB *palette);
// The reduced picture of a table's entry, or null where there is none.
BITMAP *ReducedTile(int level, int index);
BITMAP *ReducedIcon(int level, int index);
BITMAP *ReducedFlag(int level, int index);
// A colour darkened to five eighths, the nearest entry to it: the grid of
// the quarter and the eighth darkens the pixels it lies on, so the hexes
// show without the grid's colour covering half of them. The colour itself
// before the pictures are reduced.
int ShadeOfColour(int colour);
// The palette entry nearest to a colour of 6-bit components (never 0,
// which is transparent), as the reduction chooses it.
int NearestPaletteColour(const RGB *palette, int r, int g, int b);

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

// Redraws all of MapBuffer at ZoomLevel; does nothing before MapBuffer
// exists.
void DrawMap();
void DrawHexGrid(int colour);

// V: the victory and deployment hexes outlined in every mode (victory ones
// as VICT outlines them, deployment ones in blue), until V again.
extern bool ShowMarkerOutlines;
// The hex Go to hex went to, outlined until the next press on the map or
// the next Go to hex.
struct MarkedHex {
    bool shown;
    HexPosition hex;
};
extern MarkedHex GoneToHex;

// Draws the hexes of a range that lie on the map into an 8-bit bitmap at a
// level, as DrawMap draws the visible ones (same layer, same outlines): the
// whole bitmap is cleared to the map background, and the box of hex origin
// sits at the bitmap's (0, 0).
void DrawMapArea(BITMAP *target, ViewPosition origin, HexRange hexes, int level = ZoomFull);

// The picture of every hex of the loaded map at a level, hex (0, 0) at its
// corner: (W - 1) column steps and a box wide, (H - 1) row steps, a box and
// the odd columns' drop high (a single column has no lower odd column);
// at full size 45 W + 15 by 50 H + 25 pixels. 0 by 0 without a map.
int WholeMapWidth(int level = ZoomFull);
int WholeMapHeight(int level = ZoomFull);
void DrawWholeMap(BITMAP *target, int level = ZoomFull);

// At the smaller levels, the outline of a hex of the map over the map
// window's picture in target, whose corner is at (windowX, windowY), cut
// to the window; nothing at full size.
void DrawHoverOutline(BITMAP *target, int windowX, int windowY, HexPosition hex);

// What follows every change of ViewOrigin: DrawMap, then the map window and
// both scroll sliders are redrawn. The sliders always show the view: their
// ranges come from the scroll limits, their thumbs from ViewOrigin.
void ShowNewView();

// Moves the view by whole steps as the scroll arrows do (a column step is
// two columns, keeping left even; a row step one row), never past the
// arrows' limits, and shows it when it moved.
void ScrollView(int columnSteps, int rowSteps);
// Brings the view back within the arrows' limits of the current level
// after the map's size or the level changed (nothing is drawn); ViewOnMap
// gives that view for any other.
void KeepViewOnMap();
ViewPosition ViewOnMap(ViewPosition view);
// How far left and top may go at the current level, as the sliders show
// it: at full size maxLeft and maxTop, which the map reader sets.
int ScrollLimitLeft();
int ScrollLimitTop();
// Shows a unit layer as a click on its radio does: the layer, the radios
// and the map agree.
void ShowMapLayer(int layer);

// True when HoverHex names a hex of the loaded map: the tools act only then.
bool HoverHexOnMap();

// The hex at a screen position, for the hover test and for clicks: false
// outside the map window and on its top pixel row, where there is none.
// The hex may lie beyond the loaded map.
bool HexAtScreen(int x, int y, HexPosition &hex);

// The screen position of the middle of a hex's box on the current view, and
// its x alone (the same for every row of a column).
PixelPosition HexCentreOnScreen(HexPosition hex);
int HexCentreX(int column);

// ---- zooming and going to a hex ------------------------------------------------

// Zooms by steps (positive in, towards full size; negative out, towards an
// eighth) keeping the map where pixel (x, y) of the map window is: the hex
// drawn there stays there as far as the view can go (its left column stays
// even, and it ends at the map's edges). With movePointer the pointer, at
// (x, y), follows the hex wherever the view could not keep it. The status
// box then says the level ("Zoom 1/4"), also when it is the first or the
// last already and nothing moved.
void ZoomAround(int steps, int x, int y, bool movePointer);
// The keys: around the middle of what the map window shows of the map.
void ZoomBy(int steps);
// The view of the current level with hex in the middle of the map window,
// as far as the map's edges allow.
ViewPosition ViewCentredOn(HexPosition hex);
// Go to hex: the view centred on hex, the hex outlined (until the next press
// on the map or the next Go to hex), and the new view shown (the map window
// and the sliders drawn again). A hex off the map changes nothing.
void GoToHex(HexPosition hex);
// The outline of the hex gone to goes; false when there was none. The
// caller redraws.
bool ForgetGoneToHex();
// When the hexes are not in sight (those that fit the window not all of
// them, a larger range none of them), the view moves to show them: centred
// on their middle, or on first (when it lies among them) where they do not
// fit. True when the view moved; nothing is drawn.
bool BringIntoView(HexRange hexes, HexPosition first);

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
