// Map rendering: draws a rectangle of hexes of the map (tiles, the unit of the
// shown layer, owner flags, the grid, the outlines of the marking modes and
// of the selection) into an 8-bit bitmap: the visible part into MapBuffer
// for the map window, or every hex into one large picture. Nothing here
// touches the screen or any file.
#include "view/view.h"

#include <algorithm>
#include <allegro.h>

#include "files/files.h"
#include "model/model.h"

BITMAP *MapBuffer = nullptr;
MapSelection Selection = {};
BITMAP *HexHighlight = nullptr;
ViewPosition ViewOrigin = {0, 0};

namespace {

// The selection's outline: yellow, apart from the grid and the markers'
// dark red.
enum { SelectionColour = 14 };

// Where the victory form of a flag sits: 24 places after the plain one.
enum { VictoryFlagOffset = 23, PlainFlagOffset = -1 };

// One drawing pass: the bitmap, the hex whose box has its corner at the
// bitmap's (0, 0), and the hexes drawn, cut down to the loaded map so that
// no pass looks at a cell outside it.
struct MapArea {
    BITMAP *target;
    ViewPosition origin;
    HexRange hexes;
};

// Top-left corner of a hex's 60 x 50 box in the target.
struct BoxPosition {
    int x;
    int y;
};

BoxPosition boxOf(const MapArea &area, int column, int row)
{
    BoxPosition box;
    box.x = (column - area.origin.left) * HexColumnStep;
    box.y = (row - area.origin.top) * HexRowStep;
    if (column & 1)
        box.y += HexOddColumnDrop;
    return box;
}

// Entry index of a table of count bitmaps (capacity entries), or null when
// the index names no loaded picture.
BITMAP *bitmapAt(BITMAP *const *table, int capacity, int count, int index)
{
    if (index < 0 || index >= count || index >= capacity)
        return nullptr;
    return table[index];
}

void drawInBox(const MapArea &area, BITMAP *picture, BoxPosition box)
{
    // The tables hold only 8-bit pictures; a picture of another depth would
    // be read with the wrong pixel size.
    if (!picture || bitmap_color_depth(picture) != bitmap_color_depth(area.target))
        return;
    masked_blit(picture, area.target, 0, 0, box.x, box.y, picture->w, picture->h);
}

BITMAP *unitIcon(int unitReference)
{
    if (unitReference < 0 || !isUsedUnit(unitReference))
        return nullptr;
    const EquipmentRecord &record = equipmentAt(unitAt(unitReference).equipment);
    return bitmapAt(UnitIconBitmaps, MaxUnitIcons, unitIconCount, record.iconIndex);
}

BITMAP *ownerFlag(const HexCell &cell)
{
    if (cell.ownerCountry == 0)
        return nullptr;
    int offset = cell.isVictory ? VictoryFlagOffset : PlainFlagOffset;
    return bitmapAt(FlagBitmaps, MaxFlags, flagCount, cell.ownerCountry + offset);
}

void drawHex(const MapArea &area, int column, int row)
{
    const HexCell &cell = mapGrid.cells[column][row];
    BoxPosition box = boxOf(area, column, row);
    drawInBox(area, bitmapAt(TileBitmaps, MaxTiles, tileCount, cell.tileIndex), box);
    if (MapLayer == LayerGround)
        drawInBox(area, unitIcon(cell.groundUnit), box);
    if (MapLayer == LayerAir)
        drawInBox(area, unitIcon(cell.airUnit), box);
    drawInBox(area, ownerFlag(cell), box);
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
// (its right 15 pixels show) and one row above it (the lower half of its odd
// columns shows).
MapArea mapWindowArea()
{
    HexRange visible;
    visible.firstColumn = ViewOrigin.left - 1;
    visible.lastColumn = ViewOrigin.left + VisibleColumns - 1;
    visible.firstRow = ViewOrigin.top - 1;
    visible.lastRow = ViewOrigin.top + VisibleRows;
    return MapArea{MapBuffer, ViewOrigin, onMapOnly(visible)};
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
    forEachHex(area, [&area, colour](int column, int row) {
        BoxPosition b = boxOf(area, column, row);
        line(area.target, b.x, b.y + 24, b.x + 15, b.y, colour);
        line(area.target, b.x + 45, b.y, b.x + 59, b.y + 24, colour);
        line(area.target, b.x + 15, b.y, b.x + 45, b.y, colour);
    });
}

void drawMarkerOutlines(const MapArea &area)
{
    if (!modeHasOutlines())
        return;
    forEachHex(area, [&area](int column, int row) {
        if (isOutlined(mapGrid.cells[column][row]))
            drawInBox(area, HexHighlight, boxOf(area, column, row));
    });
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
    forEachHex(MapArea{area.target, area.origin, shown}, [&area](int column, int row) {
        BoxPosition b = boxOf(area, column, row);
        for (int direction = 0; direction < HexDirections; direction++) {
            if (inRange(Selection.hexes, hexNeighbour(HexPosition{column, row}, direction)))
                continue;
            const HexEdge &e = HexEdges[direction];
            for (int inward = 0; inward < 2; inward++) {
                int dx = inward * e.inwardX, dy = inward * e.inwardY;
                line(area.target, b.x + e.x0 + dx, b.y + e.y0 + dy, b.x + e.x1 + dx, b.y + e.y1 + dy,
                     SelectionColour);
            }
        }
    });
}

void drawArea(const MapArea &area)
{
    clear_to_color(area.target, MapBackgroundColour);
    forEachHex(area, [&area](int column, int row) { drawHex(area, column, row); });
    drawGrid(area, HexGridColour);
    drawMarkerOutlines(area);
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

void DrawMapArea(BITMAP *target, ViewPosition origin, HexRange hexes)
{
    if (target && bitmap_color_depth(target) == 8)
        drawArea(MapArea{target, origin, onMapOnly(hexes)});
}

int WholeMapWidth()
{
    return mapColumns() > 0 ? (mapColumns() - 1) * HexColumnStep + ShapeWidth : 0;
}

int WholeMapHeight()
{
    if (mapColumns() == 0 || mapRows() == 0)
        return 0;
    int drop = mapColumns() > 1 ? HexOddColumnDrop : 0;  // only odd columns sit lower
    return (mapRows() - 1) * HexRowStep + ShapeHeight + drop;
}

void DrawWholeMap(BITMAP *target)
{
    DrawMapArea(target, ViewPosition{0, 0}, HexRange{0, mapColumns() - 1, 0, mapRows() - 1});
}
