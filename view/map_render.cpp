// Map rendering: draws the visible part of the hex map (tiles, the unit of the
// shown layer, owner flags, the grid and the outlines of the marking modes)
// into MapBuffer. Nothing here touches the screen or any file.
#include "view/view.h"

#include <allegro.h>

#include "files/files.h"
#include "model/model.h"

BITMAP *MapBuffer = nullptr;
BITMAP *HexHighlight = nullptr;
ViewPosition ViewOrigin = {0, 0};

namespace {

// Where the victory form of a flag sits: 24 places after the plain one.
enum { VictoryFlagOffset = 23, PlainFlagOffset = -1 };

// Top-left corner of a hex's 60 x 50 box in MapBuffer.
struct BoxPosition {
    int x;
    int y;
};

BoxPosition boxOf(int column, int row)
{
    BoxPosition box;
    box.x = (column - ViewOrigin.left) * HexColumnStep;
    box.y = (row - ViewOrigin.top) * HexRowStep;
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

void drawInBox(BITMAP *picture, BoxPosition box)
{
    // The tables hold only 8-bit pictures; a picture of another depth would
    // be read with the wrong pixel size.
    if (!picture || !MapBuffer || bitmap_color_depth(picture) != bitmap_color_depth(MapBuffer))
        return;
    masked_blit(picture, MapBuffer, 0, 0, box.x, box.y, picture->w, picture->h);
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

void drawHex(int column, int row)
{
    const HexCell &cell = mapGrid.cells[column][row];
    BoxPosition box = boxOf(column, row);
    drawInBox(bitmapAt(TileBitmaps, MaxTiles, tileCount, cell.tileIndex), box);
    if (MapLayer == LayerGround)
        drawInBox(unitIcon(cell.groundUnit), box);
    if (MapLayer == LayerAir)
        drawInBox(unitIcon(cell.airUnit), box);
    drawInBox(ownerFlag(cell), box);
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

// The visible range, both ends inclusive, cut down to the loaded map, so the
// passes below never look at a cell outside it: one column left of the view
// (its right 15 pixels show) and one row above it (the lower half of its odd
// columns shows).
struct VisibleRange {
    int firstColumn, lastColumn;
    int firstRow, lastRow;
};

VisibleRange visibleRange()
{
    VisibleRange range;
    range.firstColumn = ViewOrigin.left - 1;
    range.lastColumn = ViewOrigin.left + VisibleColumns - 1;
    range.firstRow = ViewOrigin.top - 1;
    range.lastRow = ViewOrigin.top + VisibleRows;
    if (range.firstColumn < 0)
        range.firstColumn = 0;
    if (range.firstRow < 0)
        range.firstRow = 0;
    if (range.lastColumn > mapColumns() - 1)
        range.lastColumn = mapColumns() - 1;
    if (range.lastRow > mapRows() - 1)
        range.lastRow = mapRows() - 1;
    return range;
}

// Rows outer, columns inner, both ascending: a hex drawn later covers the
// parts of earlier boxes it overlaps.
template <typename Visit>
void forEachVisibleHex(Visit visit)
{
    VisibleRange range = visibleRange();
    for (int row = range.firstRow; row <= range.lastRow; row++)
        for (int column = range.firstColumn; column <= range.lastColumn; column++)
            visit(column, row);
}

}  // namespace

void DrawHexGrid(int colour)
{
    if (!MapBuffer)
        return;
    // Only the three upper edges of each hex: its lower edges are the upper
    // edges of the hexes below it.
    forEachVisibleHex([colour](int column, int row) {
        BoxPosition b = boxOf(column, row);
        line(MapBuffer, b.x, b.y + 24, b.x + 15, b.y, colour);
        line(MapBuffer, b.x + 45, b.y, b.x + 59, b.y + 24, colour);
        line(MapBuffer, b.x + 15, b.y, b.x + 45, b.y, colour);
    });
}

void DrawMap()
{
    if (!MapBuffer)
        return;
    clear_to_color(MapBuffer, MapBackgroundColour);
    forEachVisibleHex(drawHex);
    DrawHexGrid(HexGridColour);
    if (!modeHasOutlines())
        return;
    forEachVisibleHex([](int column, int row) {
        if (isOutlined(mapGrid.cells[column][row]))
            drawInBox(HexHighlight, boxOf(column, row));
    });
}
