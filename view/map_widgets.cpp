// The widgets of the main screen around the map: the map window (hover test,
// hover report, click dispatch to the edit tools), the scroll arrows and
// sliders that move ViewOrigin, the layer radios, the two text boxes, and the
// redraw helpers the tools and buttons call.
#include "view/view.h"

#include <allegro.h>
#include <algorithm>
#include <cstdio>

#include "files/files.h"
#include "model/model.h"

HexPosition HoverHex = {0, 0};

namespace {

// The hover test treats each hex as a 45 x 50 rectangle starting 8 pixels
// right of its box, so the border between two columns falls inside the 15
// pixels where their hexes overlap.
enum { HoverColumnShift = 8 };

// Each piece of the hover report is one line; four of them always fit the
// hover text together.
enum { HoverPieceSize = TextBufferSize / 4 };

int clampTo(int value, int low, int high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

// The stock slider divides by its maximum: it must never be below 1, and a
// value outside 0 .. maximum would put the thumb outside the bar.
int sliderMaximumFor(int limit) { return limit > 0 ? limit : 1; }

// Outside the real program there may be neither a screen nor a GUI screen;
// drawing then is skipped instead of writing through a null bitmap.
bool canDraw() { return gui_get_screen() != nullptr; }

void redrawObject(int object)
{
    DIALOG &d = MainDialog[object];
    if (!canDraw() || !d.proc)
        return;
    // object_message locks the real screen around the draw; without one
    // (tests drawing into a memory bitmap) the procedure is called directly.
    if (screen)
        object_message(&d, MSG_DRAW, 0);
    else if (!(d.flags & D_HIDDEN))
        d.proc(MSG_DRAW, &d, 0);
}

// d_bitmap_proc copies dp without looking at it.
int bitmapProc(int msg, DIALOG *d, int c)
{
    if (msg == MSG_DRAW && (!d->dp || !canDraw()))
        return D_O_K;
    return d_bitmap_proc(msg, d, c);
}

int textBoxProc(int msg, DIALOG *d, int c)
{
    if (msg == MSG_DRAW && (!d->dp || !canDraw()))
        return D_O_K;
    return d_textbox_proc(msg, d, c);
}

void redrawMap()
{
    DrawMap();
    RedrawMapWindow();
}

void scrollByArrow(int direction)
{
    switch (direction) {
    case 'L': ScrollView(-1, 0); break;
    case 'R': ScrollView(1, 0); break;
    case 'U': ScrollView(0, -1); break;
    case 'D': ScrollView(0, 1); break;
    default: break;
    }
}

// ---- hover report ----------------------------------------------------------

struct HoverPieces {
    char place[HoverPieceSize];
    char terrain[HoverPieceSize];
    char unitName[HoverPieceSize];
    char unitState[HoverPieceSize];
};

void describeUnit(const UnitSlot &unit, bool onGround, HoverPieces &pieces)
{
    const char *core = unit.category == CategoryCore ? "+" : "";
    const char *name = equipmentName(unit.equipment);
    if (!onGround)
        snprintf(pieces.unitName, sizeof pieces.unitName, "%s%s\n", core, name);
    else if (unit.transport > 0)
        snprintf(pieces.unitName, sizeof pieces.unitName, "%s%s/%s\n", core, name,
                 equipmentName(unit.transport));
    else
        snprintf(pieces.unitName, sizeof pieces.unitName, "%s%s\n", core, name);
    snprintf(pieces.unitState, sizeof pieces.unitState, "(str %d,exp %d,ent %d)", unit.strength,
             unit.experience, unit.entrenchment);
}

// The unit of the shown layer on a hex, or -1.
int shownUnitOf(const HexCell &cell)
{
    if (MapLayer == LayerAir)
        return cell.airUnit;
    if (MapLayer == LayerGround)
        return cell.groundUnit;
    return -1;
}

// Up to four lines: place and hex name, terrain values, the unit's
// equipment (a leading "+" for a core unit, "/" and the transport for a
// ground unit), and its strength, experience and entrenchment. A position
// outside the loaded map gets an empty report.
void writeHoverReport()
{
    HoverText[0] = '\0';
    if (!HoverHexOnMap())
        return;
    const HexCell &cell = mapGrid.cells[HoverHex.column][HoverHex.row];
    HoverPieces pieces = {};
    snprintf(pieces.place, sizeof pieces.place, "%2d,%2d %s\n", HoverHex.column, HoverHex.row,
             hexName(cell.nameIndex));
    snprintf(pieces.terrain, sizeof pieces.terrain, "(%2d,%2Xh,%3d,%4d,%d)\n", cell.terrainType,
             unsigned(cell.roads), cell.tileIndex, cell.nameIndex, cell.side);
    int unit = shownUnitOf(cell);
    if (isUsedUnit(unit))
        describeUnit(unitAt(unit), MapLayer == LayerGround, pieces);
    snprintf(HoverText, TextBufferSize, "%s%s%s%s", pieces.place, pieces.terrain, pieces.unitName,
             pieces.unitState);
}

bool pointerOver(const DIALOG &d)
{
    int x = gui_mouse_x(), y = gui_mouse_y();
    return x >= d.x && x < d.x + d.w && y >= d.y && y < d.y + d.h;
}

// The pointer has left the map window: the report goes, and the hex with
// it, so that coming back onto the same hex reports it again.
void forgetHover()
{
    HoverHex.column = -1;
    if (!HoverText[0])
        return;
    HoverText[0] = '\0';
    RedrawHoverBox();
}

}  // namespace

void ShowNewView()
{
    DrawMap();
    RedrawMapWindow();
    redrawObject(ObjColumnSlider);
    redrawObject(ObjRowSlider);
}

// The last left column is the first even one at or past the column that
// shows the map's right edge.
static int lastLeftColumn(int lastLeft) { return (lastLeft + 1) & ~1; }

// Columns move two at a time so that left stays even; rows one at a time.
// The view stops where the last column or row comes into sight, as the
// scroll arrows always stopped.
void ScrollView(int columnSteps, int rowSteps)
{
    ViewPosition before = ViewOrigin;
    int lastLeft = mapColumns() - VisibleColumns, lastTop = mapRows() - VisibleRows;
    if (columnSteps > 0 && ViewOrigin.left < lastLeft)
        ViewOrigin.left = std::min(ViewOrigin.left + 2 * columnSteps, lastLeftColumn(lastLeft));
    if (columnSteps < 0 && ViewOrigin.left > 0)
        ViewOrigin.left = std::max(ViewOrigin.left + 2 * columnSteps, 0);
    if (rowSteps > 0 && ViewOrigin.top < lastTop)
        ViewOrigin.top = std::min(ViewOrigin.top + rowSteps, lastTop);
    if (rowSteps < 0 && ViewOrigin.top > 0)
        ViewOrigin.top = std::max(ViewOrigin.top + rowSteps, 0);
    if (ViewOrigin.left != before.left || ViewOrigin.top != before.top)
        ShowNewView();
}

void KeepViewOnMap()
{
    int lastLeft = std::max(lastLeftColumn(mapColumns() - VisibleColumns), 0);
    int lastTop = std::max(mapRows() - VisibleRows, 0);
    ViewOrigin.left = clampTo(ViewOrigin.left & ~1, 0, lastLeft);
    ViewOrigin.top = clampTo(ViewOrigin.top, 0, lastTop);
}

bool HoverHexOnMap() { return isOnMap(HoverHex.column, HoverHex.row); }

bool HexAtScreen(int x, int y, HexPosition &hex)
{
    // Over the map window except its top pixel row.
    if (x < 0 || x >= MapBufferWidth || y <= MapWindowY || y >= MapWindowY + MapBufferHeight)
        return false;
    int mx = x;
    int my = y - MapWindowY;
    // Divisions truncate toward zero, so the band above the first whole hex
    // of an odd column still counts as screen row 0.
    int screenColumn = (mx - HoverColumnShift) / HexColumnStep;
    if (screenColumn < 0)
        screenColumn = 0;
    int screenRow = (screenColumn & 1) ? (my - HexOddColumnDrop) / HexRowStep : my / HexRowStep;
    hex.column = ViewOrigin.left + screenColumn;
    hex.row = ViewOrigin.top + screenRow;
    return true;
}

int HexCentreX(int column) { return MapWindowX + (column - ViewOrigin.left) * HexColumnStep + ShapeWidth / 2; }

void UpdateHover(int mouseX, int mouseY)
{
    HexPosition hex;
    if (!HexAtScreen(mouseX, mouseY, hex))
        return;
    if (hex.column == HoverHex.column && hex.row == HoverHex.row)
        return;
    HoverHex = hex;
    writeHoverReport();
    RedrawHoverBox();
}

void RedrawMapWindow() { redrawObject(ObjMapWindow); }
void RedrawStatusBox() { redrawObject(ObjStatusBox); }
void RedrawHoverBox() { redrawObject(ObjHoverBox); }

void RedrawMainScreen()
{
    // Reaches the running dialog only; without one there is nothing to draw.
    if (canDraw() && screen)
        broadcast_dialog_message(MSG_DRAW, 0);
}

int MapViewProc(int msg, DIALOG *d, int c)
{
    switch (msg) {
    case MSG_DRAW: {
        if (!d->dp || !canDraw())
            return D_O_K;
        scare_mouse();
        int result = d_bitmap_proc(msg, d, c);
        unscare_mouse();
        return result;
    }
    case MSG_CLICK: {
        // The tool acts on the hex under the pointer at this click, never on
        // the one an earlier idle message found: the pointer may have left
        // the map since, and the view may have scrolled. Where there is no
        // hex of the map (the top pixel row, outside a small map) nothing
        // happens.
        HexPosition hex;
        if (HexAtScreen(gui_mouse_x(), gui_mouse_y(), hex) && isOnMap(hex.column, hex.row) && MapClickTool)
            MapClickTool(hex);
        HoverHex.column = -1;  // the next idle message rebuilds the report
        break;
    }
    case MSG_LOSTMOUSE:
        forgetHover();
        break;
    case MSG_IDLE:
        // While a slider or a button follows a held mouse button, idle
        // messages keep coming but no leave message does.
        if (pointerOver(*d))
            UpdateHover(gui_mouse_x(), gui_mouse_y());
        else
            forgetHover();
        break;
    default:
        break;
    }
    return bitmapProc(msg, d, c);
}

int ScrollArrowProc(int msg, DIALOG *d, int c)
{
    if (msg == MSG_CLICK)
        scrollByArrow(d->d1);
    return bitmapProc(msg, d, c);
}

// The sliders show the view. Before every message their ranges come from
// the scroll limits and their thumbs from ViewOrigin, so that nothing that
// moves the view (arrows, LOAD, tile picking) has to set them, and keys or
// the wheel, which the stock slider would let move the thumb alone, change
// nothing. Only while the stock slider follows a held button does the thumb
// go its own way; when the button is let go the view follows the thumb,
// once, and the thumb then shows the view it gave (an odd column moves it
// back one).
static const DIALOG *sliderFollowingMouse = nullptr;

static int sliderProc(int msg, DIALOG *d, int c, void (*showView)(DIALOG *slider),
                      void (*moveView)(const DIALOG *slider))
{
    bool followingMouse = d == sliderFollowingMouse;
    if (!followingMouse)
        showView(d);
    if (msg == MSG_DRAW && !canDraw())
        return D_O_K;
    if (msg != MSG_CLICK || followingMouse)
        return d_slider_proc(msg, d, c);
    sliderFollowingMouse = d;
    d_slider_proc(msg, d, c);
    sliderFollowingMouse = nullptr;
    moveView(d);
    ShowNewView();
    return D_O_K;
}

// The column slider's value is the left column, kept even.
static void columnSliderShowsView(DIALOG *slider)
{
    slider->d1 = sliderMaximumFor(maxLeft);
    slider->d2 = clampTo(ViewOrigin.left, 0, slider->d1);
}

static void leftFromSlider(const DIALOG *slider)
{
    int left = clampTo(slider->d2, 0, maxLeft > 0 ? maxLeft : 0);
    ViewOrigin.left = left & 1 ? left - 1 : left;
}

// The row slider counts from the bottom of its bar: the thumb at the top
// shows row 0.
static void rowSliderShowsView(DIALOG *slider)
{
    slider->d1 = sliderMaximumFor(maxTop);
    slider->d2 = clampTo(slider->d1 - ViewOrigin.top, 0, slider->d1);
}

static void topFromSlider(const DIALOG *slider)
{
    ViewOrigin.top = clampTo(slider->d1 - slider->d2, 0, maxTop > 0 ? maxTop : 0);
}

int ColumnSliderProc(int msg, DIALOG *d, int c) { return sliderProc(msg, d, c, columnSliderShowsView, leftFromSlider); }
int RowSliderProc(int msg, DIALOG *d, int c) { return sliderProc(msg, d, c, rowSliderShowsView, topFromSlider); }

// The shown layer follows the radio that ends selected, so that radios and map
// always agree: a press let go beside the radio keeps the old layer, and a
// radio chosen from the keyboard switches the layer as a click does. Every
// click redraws the map, also on the radio already selected.
int LayerRadioProc(int msg, DIALOG *d, int c)
{
    if (msg == MSG_DRAW && !canDraw())
        return D_O_K;
    int result = d_radio_proc(msg, d, c);
    if (msg == MSG_CLICK || msg == MSG_KEY) {
        if (d->flags & D_SELECTED)
            MapLayer = d == &MainDialog[ObjAirRadio] ? LayerAir : LayerGround;
        redrawMap();
    }
    return result;
}

void ShowMapLayer(int layer)
{
    MapLayer = layer == LayerAir ? LayerAir : LayerGround;
    DIALOG &ground = MainDialog[ObjGroundRadio], &air = MainDialog[ObjAirRadio];
    ground.flags = MapLayer == LayerGround ? ground.flags | D_SELECTED : ground.flags & ~D_SELECTED;
    air.flags = MapLayer == LayerAir ? air.flags | D_SELECTED : air.flags & ~D_SELECTED;
    redrawObject(ObjGroundRadio);
    redrawObject(ObjAirRadio);
    redrawMap();
}

int HoverBoxProc(int msg, DIALOG *d, int c) { return textBoxProc(msg, d, c); }
int StatusBoxProc(int msg, DIALOG *d, int c) { return textBoxProc(msg, d, c); }
