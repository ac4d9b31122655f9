// Map rendering: draws a rectangle of hexes of the map (tiles, the unit of the
// shown layer, owner flags, the grid, the outlines of the marking modes, of
// the markers V shows, of the hex gone to and of the selection) into an 8-bit
// bitmap at a zoom level: the visible part into MapBuffer for the map window,
// or every hex into one large picture. At full size the pictures are drawn
// whole, overlapping as the hexes' boxes do; at the smaller levels each hex
// draws its reduced pictures into the pixels it owns. Nothing here touches
// the screen or any file.
#include "view/view.h"

#include <algorithm>
#include <allegro.h>

#include "files/files.h"
#include "model/model.h"

BITMAP *MapBuffer = nullptr;
MapSelection Selection = {};
BITMAP *HexHighlight = nullptr;
ViewPosition ViewOrigin = {0, 0};
bool ShowMarkerOutlines = false;
MarkedHex GoneToHex = {false, {0, 0}};

namespace {

// The selection's outline: yellow, apart from the grid and the markers'
// dark red. The markers V shows: victory hexes in the markers' dark red,
// deployment hexes in blue, so the two tell apart; the hex gone to in
// magenta; the hex under the pointer, at the smaller levels, in white.
enum { SelectionColour = 14, MarkerColour = 4, DeploymentMarkColour = 9, GoneToColour = 13 };
enum { HoverOutlineColour = 15 };

// The marks that stand for units at an eighth: Axis red, Allied cyan, and
// white for a country the scenario names on neither side.
enum { AxisUnitColour = 12, AlliedUnitColour = 11, OtherUnitColour = 15 };

// Where the victory form of a flag sits: 24 places after the plain one.
enum { VictoryFlagOffset = 23, PlainFlagOffset = -1 };

// The scenario header names ten countries.
enum { ScenarioCountries = 10 };

// One drawing pass: the bitmap, the hex whose box has its corner at the
// bitmap's (0, 0), the hexes drawn, cut down to the loaded map so that no
// pass looks at a cell outside it, and the zoom level.
struct MapArea {
    BITMAP *target;
    ViewPosition origin;
    HexRange hexes;
    int level;
};

// Top-left corner of a hex's box in the target.
struct BoxPosition {
    int x;
    int y;
};

BoxPosition boxOf(const MapArea &area, int column, int row)
{
    PixelPosition hex = HexBoxInMap(area.level, HexPosition{column, row});
    PixelPosition corner = ViewCornerInMap(area.level, area.origin);
    return BoxPosition{hex.x - corner.x, hex.y - corner.y};
}

bool reduced(const MapArea &area) { return area.level != ZoomFull; }

// Entry index of a table of count bitmaps (capacity entries), or null when
// the index names no loaded picture.
BITMAP *bitmapAt(BITMAP *const *table, int capacity, int count, int index)
{
    if (index < 0 || index >= count || index >= capacity)
        return nullptr;
    return table[index];
}

enum PictureKind { TilePicture, IconPicture, FlagPicture };

// The picture of an entry as the level draws it: the full-size one, or
// its reduction.
BITMAP *pictureOf(const MapArea &area, PictureKind kind, int index)
{
    switch (kind) {
    case TilePicture:
        if (!bitmapAt(TileBitmaps, MaxTiles, tileCount, index))
            return nullptr;
        return reduced(area) ? ReducedTile(area.level, index) : TileBitmaps[index];
    case IconPicture:
        if (!bitmapAt(UnitIconBitmaps, MaxUnitIcons, unitIconCount, index))
            return nullptr;
        return reduced(area) ? ReducedIcon(area.level, index) : UnitIconBitmaps[index];
    case FlagPicture:
        if (!bitmapAt(FlagBitmaps, MaxFlags, flagCount, index))
            return nullptr;
        return reduced(area) ? ReducedFlag(area.level, index) : FlagBitmaps[index];
    }
    return nullptr;
}

void drawInBox(const MapArea &area, BITMAP *picture, BoxPosition box)
{
    // The tables hold only 8-bit pictures; a picture of another depth would
    // be read with the wrong pixel size.
    if (!picture || bitmap_color_depth(picture) != bitmap_color_depth(area.target))
        return;
    masked_blit(picture, area.target, 0, 0, box.x, box.y, picture->w, picture->h);
}

// Pixels of a hex's shape in one colour, cut to the target.
void drawPixels(const MapArea &area, BoxPosition box, const HexPixel *pixels, int count, int colour)
{
    BITMAP *target = area.target;
    for (int i = 0; i < count; i++) {
        int x = box.x + pixels[i].x, y = box.y + pixels[i].y;
        if (x >= 0 && y >= 0 && x < target->w && y < target->h)
            target->line[y][x] = uint8_t(colour);
    }
}

// The same pixels darkened.
void shadePixels(const MapArea &area, BoxPosition box, const HexPixel *pixels, int count)
{
    BITMAP *target = area.target;
    for (int i = 0; i < count; i++) {
        int x = box.x + pixels[i].x, y = box.y + pixels[i].y;
        if (x >= 0 && y >= 0 && x < target->w && y < target->h)
            target->line[y][x] = uint8_t(ShadeOfColour(target->line[y][x]));
    }
}

// The hexagon outline of full size (HexHighlight) in any colour.
void drawFullOutline(const MapArea &area, BoxPosition box, int colour)
{
    if (colour == MarkerColour) {
        drawInBox(area, HexHighlight, box);
        return;
    }
    if (!HexHighlight || bitmap_color_depth(HexHighlight) != 8)
        return;
    BITMAP *target = area.target;
    for (int y = 0; y < HexHighlight->h; y++)
        for (int x = 0; x < HexHighlight->w; x++) {
            int tx = box.x + x, ty = box.y + y;
            if (HexHighlight->line[y][x] && tx >= 0 && ty >= 0 && tx < target->w && ty < target->h)
                target->line[ty][tx] = uint8_t(colour);
        }
}

void drawOutline(const MapArea &area, int column, int row, int colour)
{
    BoxPosition box = boxOf(area, column, row);
    if (!reduced(area)) {
        drawFullOutline(area, box, colour);
        return;
    }
    const HexShape &shape = HexShapeOf(area.level);
    drawPixels(area, box, shape.outline, shape.outlineCount, colour);
}

int unitIconIndex(int unitReference)
{
    if (unitReference < 0 || !isUsedUnit(unitReference))
        return -1;
    return equipmentAt(unitAt(unitReference).equipment).iconIndex;
}

// Which side names a country: the first of the scenario's ten countries
// that is it, Axis at the even places, Allied at the odd ones.
int unitMarkColour(int unitReference)
{
    int country = unitAt(unitReference).country;
    for (int place = 0; place < ScenarioCountries; place++)
        if (country != 0 && ScenarioImage[HeaderCountries + place] == country)
            return place % 2 == 0 ? AxisUnitColour : AlliedUnitColour;
    return OtherUnitColour;
}

// At an eighth a unit is a mark in the middle of its hex, its colour its
// side; at the other levels its icon.
void drawUnit(const MapArea &area, int unitReference, BoxPosition box)
{
    if (unitReference < 0 || !isUsedUnit(unitReference))
        return;
    if (area.level == ZoomEighth) {
        const ZoomGeometry &g = ZoomGeometryOf(area.level);
        int x0 = box.x + g.boxWidth / 2 - 2, y0 = box.y + g.boxHeight / 2 - 1;
        rectfill(area.target, x0, y0, x0 + 3, y0 + 2, unitMarkColour(unitReference));
        return;
    }
    drawInBox(area, pictureOf(area, IconPicture, unitIconIndex(unitReference)), box);
}

int ownerFlagIndex(const HexCell &cell)
{
    if (cell.ownerCountry == 0)
        return -1;
    int offset = cell.isVictory ? VictoryFlagOffset : PlainFlagOffset;
    return cell.ownerCountry + offset;
}

void drawHex(const MapArea &area, int column, int row)
{
    const HexCell &cell = mapGrid.cells[column][row];
    BoxPosition box = boxOf(area, column, row);
    drawInBox(area, pictureOf(area, TilePicture, cell.tileIndex), box);
    int unit = MapLayer == LayerGround ? cell.groundUnit : MapLayer == LayerAir ? cell.airUnit : -1;
    // The flag goes over the unit; a unit's mark, at an eighth, over the flag.
    if (area.level != ZoomEighth)
        drawUnit(area, unit, box);
    drawInBox(area, pictureOf(area, FlagPicture, ownerFlagIndex(cell)), box);
    if (area.level == ZoomEighth)
        drawUnit(area, unit, box);
}

bool isOutlined(const HexCell &cell)
{
    switch (EditMode) {
    case ModeVictory: return cell.isVictory != 0;
    case ModeDeployment: return cell.isDeployment != 0;
    case ModeNeutral: return cell.side == SideNeutral;
    default: return false;
    }
}

bool modeHasOutlines()
{
    return EditMode == ModeVictory || EditMode == ModeDeployment || EditMode == ModeNeutral;
}

HexRange onMapOnly(HexRange hexes)
{
    if (hexes.firstColumn < 0)
        hexes.firstColumn = 0;
    if (hexes.firstRow < 0)
        hexes.firstRow = 0;
    if (hexes.lastColumn > mapColumns() - 1)
        hexes.lastColumn = mapColumns() - 1;
    if (hexes.lastRow > mapRows() - 1)
        hexes.lastRow = mapRows() - 1;
    return hexes;
}

// The map window's range, both ends inclusive: one column left of the view
// (its right corner shows) and one row above it (the lower half of its odd
// columns shows), to the last column and row whose box starts inside the
// window (at full size 14 columns and 10 rows).
MapArea mapWindowArea()
{
    const ZoomGeometry &g = CurrentZoom();
    HexRange visible;
    visible.firstColumn = ViewOrigin.left - 1;
    visible.lastColumn = ViewOrigin.left + (MapBufferWidth - 1) / g.columnStep;
    visible.firstRow = ViewOrigin.top - 1;
    visible.lastRow = ViewOrigin.top + (MapBufferHeight - 1) / g.rowStep;
    return MapArea{MapBuffer, ViewOrigin, onMapOnly(visible), ZoomLevel};
}

// Rows outer, columns inner, both ascending: a hex drawn later covers the
// parts of earlier boxes it overlaps.
template <typename Visit>
void forEachHex(const MapArea &area, Visit visit)
{
    for (int row = area.hexes.firstRow; row <= area.hexes.lastRow; row++)
        for (int column = area.hexes.firstColumn; column <= area.hexes.lastColumn; column++)
            visit(column, row);
}

void drawGrid(const MapArea &area, int colour)
{
    // Only the three upper edges of each hex: its lower edges are the upper
    // edges of the hexes below it.
    if (area.level == ZoomHalf) {
        const HexShape &shape = HexShapeOf(area.level);
        forEachHex(area, [&area, &shape, colour](int column, int row) {
            drawPixels(area, boxOf(area, column, row), shape.grid, shape.gridCount, colour);
        });
        return;
    }
    if (reduced(area)) {
        const HexShape &shape = HexShapeOf(area.level);
        forEachHex(area, [&area, &shape](int column, int row) {
            shadePixels(area, boxOf(area, column, row), shape.grid, shape.gridCount);
        });
        return;
    }
    forEachHex(area, [&area, colour](int column, int row) {
        BoxPosition b = boxOf(area, column, row);
        line(area.target, b.x, b.y + 24, b.x + 15, b.y, colour);
        line(area.target, b.x + 45, b.y, b.x + 59, b.y + 24, colour);
        line(area.target, b.x + 15, b.y, b.x + 45, b.y, colour);
    });
}

// The marking mode's outlines, then the markers V shows in every mode.
void drawMarkerOutlines(const MapArea &area)
{
    if (modeHasOutlines())
        forEachHex(area, [&area](int column, int row) {
            if (isOutlined(mapGrid.cells[column][row]))
                drawOutline(area, column, row, MarkerColour);
        });
    if (!ShowMarkerOutlines)
        return;
    forEachHex(area, [&area](int column, int row) {
        const HexCell &cell = mapGrid.cells[column][row];
        if (cell.isVictory)
            drawOutline(area, column, row, MarkerColour);
        if (cell.isDeployment)
            drawOutline(area, column, row, DeploymentMarkColour);
    });
}

// The hover outline of the smaller levels, on the map window's picture
// where it is shown (target's pixel (windowX, windowY) being the window's
// corner), cut to the window.
void drawHoverPixels(BITMAP *target, int windowX, int windowY, HexPosition hex)
{
    const HexShape &shape = HexShapeOf(ZoomLevel);
    PixelPosition box = HexBoxInMap(ZoomLevel, hex), corner = ViewCornerInMap(ZoomLevel, ViewOrigin);
    for (int i = 0; i < shape.outlineCount; i++) {
        int x = box.x - corner.x + shape.outline[i].x, y = box.y - corner.y + shape.outline[i].y;
        if (x >= 0 && y >= 0 && x < MapBufferWidth && y < MapBufferHeight)
            putpixel(target, windowX + x, windowY + y, HoverOutlineColour);
    }
}

void drawGoneToOutline(const MapArea &area)
{
    HexPosition hex = GoneToHex.hex;
    if (GoneToHex.shown && inRange(area.hexes, hex))
        drawOutline(area, hex.column, hex.row, GoneToColour);
}

// The edge of a hex towards each neighbour (HexDirection order) in its box,
// on the grid's lines: the lower three are the upper edges of the hexes
// below. Each is drawn twice, the second time one pixel further inside.
struct HexEdge {
    int x0, y0, x1, y1;
    int inwardX, inwardY;
};
const HexEdge HexEdges[HexDirections] = {
    {0, 24, 15, 0, 1, 0},   {15, 0, 45, 0, 0, 1},   {45, 0, 59, 24, -1, 0},
    {60, 25, 45, 49, -1, 0}, {15, 50, 45, 50, 0, -1}, {0, 25, 14, 49, 1, 0},
};

void drawSelectionEdge(const MapArea &area, BoxPosition b, int direction)
{
    if (reduced(area)) {
        const HexShape &shape = HexShapeOf(area.level);
        drawPixels(area, b, shape.edges[direction], shape.edgeCount[direction], SelectionColour);
        return;
    }
    const HexEdge &e = HexEdges[direction];
    for (int inward = 0; inward < 2; inward++) {
        int dx = inward * e.inwardX, dy = inward * e.inwardY;
        line(area.target, b.x + e.x0 + dx, b.y + e.y0 + dy, b.x + e.x1 + dx, b.y + e.y1 + dy, SelectionColour);
    }
}

// Only the edges where the selection ends, so the outline goes round the
// whole rectangle of hexes.
void drawSelectionOutline(const MapArea &area)
{
    if (!Selection.active)
        return;
    HexRange shown = area.hexes;
    shown.firstColumn = std::max(shown.firstColumn, Selection.hexes.firstColumn);
    shown.lastColumn = std::min(shown.lastColumn, Selection.hexes.lastColumn);
    shown.firstRow = std::max(shown.firstRow, Selection.hexes.firstRow);
    shown.lastRow = std::min(shown.lastRow, Selection.hexes.lastRow);
    forEachHex(MapArea{area.target, area.origin, shown, area.level}, [&area](int column, int row) {
        BoxPosition b = boxOf(area, column, row);
        for (int direction = 0; direction < HexDirections; direction++)
            if (!inRange(Selection.hexes, hexNeighbour(HexPosition{column, row}, direction)))
                drawSelectionEdge(area, b, direction);
    });
}

void drawArea(const MapArea &area)
{
    clear_to_color(area.target, MapBackgroundColour);
    forEachHex(area, [&area](int column, int row) { drawHex(area, column, row); });
    drawGrid(area, HexGridColour);
    drawMarkerOutlines(area);
    drawGoneToOutline(area);
    drawSelectionOutline(area);
}

}  // namespace

void DrawHexGrid(int colour)
{
    if (MapBuffer)
        drawGrid(mapWindowArea(), colour);
}

void DrawMap()
{
    if (MapBuffer)
        drawArea(mapWindowArea());
}

void DrawMapArea(BITMAP *target, ViewPosition origin, HexRange hexes, int level)
{
    if (target && bitmap_color_depth(target) == 8)
        drawArea(MapArea{target, origin, onMapOnly(hexes), level});
}

int WholeMapWidth(int level)
{
    const ZoomGeometry &g = ZoomGeometryOf(level);
    return mapColumns() > 0 ? (mapColumns() - 1) * g.columnStep + g.boxWidth : 0;
}

int WholeMapHeight(int level)
{
    if (mapColumns() == 0 || mapRows() == 0)
        return 0;
    const ZoomGeometry &g = ZoomGeometryOf(level);
    int drop = mapColumns() > 1 ? g.oddColumnDrop : 0;  // only odd columns sit lower
    return (mapRows() - 1) * g.rowStep + g.boxHeight + drop;
}

void DrawWholeMap(BITMAP *target, int level)
{
    DrawMapArea(target, ViewPosition{0, 0}, HexRange{0, mapColumns() - 1, 0, mapRows() - 1}, level);
}

void DrawHoverOutline(BITMAP *target, int windowX, int windowY, HexPosition hex)
{
    if (target && ZoomLevel != ZoomFull && isOnMap(hex.column, hex.row))
        drawHoverPixels(target, windowX, windowY, hex);
}
