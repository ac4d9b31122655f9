// The widgets of the main screen around the map: the map window (hover test,
// hover report and, at the smaller levels, the hover outline; click dispatch
// to the edit tools), the scroll arrows and sliders that move ViewOrigin,
// the layer radios, the two text boxes, and the redraw helpers the tools and
// buttons call.
#include "view/view.h"

#include <allegro.h>
#include <algorithm>
#include <cstdio>

#include "files/files.h"
#include "model/model.h"

HexPosition HoverHex = {0, 0};

namespace {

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

// ---- the hover outline ---------------------------------------------------------

// At the smaller levels the hex under the pointer is outlined on the screen,
// over the map window's picture (never in MapBuffer): the hexes are small
// there, and the outline shows which one a click changes.
struct ShownOutline {
    bool shown;
    HexPosition hex;
};
ShownOutline hoverOutline;

void eraseHoverOutline()
{
    if (!hoverOutline.shown)
        return;
    hoverOutline.shown = false;
    if (!canDraw() || !MapBuffer)
        return;
    const DIALOG &d = MainDialog[ObjMapWindow];
    const ZoomGeometry &g = CurrentZoom();
    PixelPosition box = HexBoxInMap(ZoomLevel, hoverOutline.hex), corner = ViewCornerInMap(ZoomLevel, ViewOrigin);
    int x = box.x - corner.x, y = box.y - corner.y;
    scare_mouse();
    blit(MapBuffer, gui_get_screen(), x, y, d.x + x, d.y + y, g.boxWidth, g.boxHeight);
    unscare_mouse();
}

// The hex under the pointer at (x, y) gets the outline, or none does.
void outlineHoverHex(int x, int y)
{
    HexPosition hex;
    bool wanted = ZoomLevel != ZoomFull && HexAtScreen(x, y, hex) && isOnMap(hex.column, hex.row);
    if (wanted == hoverOutline.shown &&
        (!wanted || (hex.column == hoverOutline.hex.column && hex.row == hoverOutline.hex.row)))
        return;
    eraseHoverOutline();
    if (!wanted || !canDraw())
        return;
    const DIALOG &d = MainDialog[ObjMapWindow];
    scare_mouse();
    DrawHoverOutline(gui_get_screen(), d.x, d.y, hex);
    unscare_mouse();
    hoverOutline = ShownOutline{true, hex};
}

// The pointer has left the map window: the report goes, and the hex with
// it, so that coming back onto the same hex reports it again.
void forgetHover()
{
    eraseHoverOutline();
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
    const ZoomGeometry &g = CurrentZoom();
    int lastLeft = mapColumns() - g.scrollColumns, lastTop = mapRows() - g.scrollRows;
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

ViewPosition ViewOnMap(ViewPosition view)
{
    const ZoomGeometry &g = CurrentZoom();
    int lastLeft = std::max(lastLeftColumn(mapColumns() - g.scrollColumns), 0);
    int lastTop = std::max(mapRows() - g.scrollRows, 0);
    return ViewPosition{clampTo(view.left & ~1, 0, lastLeft), clampTo(view.top, 0, lastTop)};
}

void KeepViewOnMap() { ViewOrigin = ViewOnMap(ViewOrigin); }

int ScrollLimitLeft() { return ZoomLevel == ZoomFull ? maxLeft : mapColumns() - CurrentZoom().scrollColumns; }
int ScrollLimitTop() { return ZoomLevel == ZoomFull ? maxTop : mapRows() - CurrentZoom().scrollRows; }

bool HoverHexOnMap() { return isOnMap(HoverHex.column, HoverHex.row); }

bool HexAtScreen(int x, int y, HexPosition &hex)
{
    return HexUnderWindowPixel(ZoomLevel, ViewOrigin, x - MapWindowX, y - MapWindowY, hex);
}

PixelPosition HexCentreOnScreen(HexPosition hex)
{
    const ZoomGeometry &g = CurrentZoom();
    PixelPosition box = HexBoxInMap(ZoomLevel, hex), corner = ViewCornerInMap(ZoomLevel, ViewOrigin);
    return PixelPosition{MapWindowX + box.x - corner.x + g.boxWidth / 2,
                         MapWindowY + box.y - corner.y + g.boxHeight / 2};
}

int HexCentreX(int column) { return HexCentreOnScreen(HexPosition{column, 0}).x; }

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
        hoverOutline.shown = false;  // the picture drawn has none
        if (pointerOver(*d))
            outlineHoverHex(gui_mouse_x(), gui_mouse_y());
        return result;
    }
    case MSG_CLICK: {
        // The tool acts on the hex under the pointer at this click, never on
        // the one an earlier idle message found: the pointer may have left
        // the map since, and the view may have scrolled. Where there is no
        // hex of the map (the top pixel row, outside a small map) nothing
        // happens.
        // A press on the map ends the outline of the hex gone to.
        if (ForgetGoneToHex()) {
            DrawMap();
            RedrawMapWindow();
        }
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
        if (pointerOver(*d)) {
            UpdateHover(gui_mouse_x(), gui_mouse_y());
            outlineHoverHex(gui_mouse_x(), gui_mouse_y());
        } else {
            forgetHover();
        }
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
    slider->d1 = sliderMaximumFor(ScrollLimitLeft());
    slider->d2 = clampTo(ViewOrigin.left, 0, slider->d1);
}

static void leftFromSlider(const DIALOG *slider)
{
    int limit = ScrollLimitLeft();
    int left = clampTo(slider->d2, 0, limit > 0 ? limit : 0);
    ViewOrigin.left = left & 1 ? left - 1 : left;
}

// The row slider counts from the bottom of its bar: the thumb at the top
// shows row 0.
static void rowSliderShowsView(DIALOG *slider)
{
    slider->d1 = sliderMaximumFor(ScrollLimitTop());
    slider->d2 = clampTo(slider->d1 - ViewOrigin.top, 0, slider->d1);
}

static void topFromSlider(const DIALOG *slider)
{
    int limit = ScrollLimitTop();
    ViewOrigin.top = clampTo(slider->d1 - slider->d2, 0, limit > 0 ? limit : 0);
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
