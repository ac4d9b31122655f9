// The hex geometry of the four zoom levels: where a hex's box lies, which
// hex a pixel belongs to, and the pixels, grid lines and outlines of a hex
// at the smaller levels. Drawing, the hover test, clicks, scrolling, the
// sliders and thessedit-render all take their positions from here, so they
// cannot disagree.
#include "view/view.h"

#include <cstdlib>

namespace {

// Full size keeps the hover test and the scroll limits it always had; the
// smaller levels' shown and scroll counts are worked out from their steps.
ZoomGeometry Levels[ZoomLevels] = {
    {1, HexColumnStep, HexRowStep, HexOddColumnDrop, 60, 50, 12, 8, VisibleColumns, VisibleRows},
    {2, 22, 24, 12, 0, 0, 0, 0, 0, 0},
    {4, 11, 12, 6, 0, 0, 0, 0, 0, 0},
    {8, 6, 6, 3, 0, 0, 0, 0, 0, 0},
};

// How thick the smaller levels draw outlines: two pixels at a half, as at
// full size, one below.
const int OutlineThickness[ZoomLevels] = {2, 2, 1, 1};

// The full-size hexagons tile the plane: the hexagon of hex (c, r) has its
// corners at (0,25) (15,0) (45,0) (60,25) (45,50) (15,50) of its box,
// columns 45 apart, odd columns 25 lower.
enum { FullColumn = 45, FullCorner = 15, FullHalfRow = 25, FullRow = 50 };

long floorDivide(long a, long b)
{
    long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The hex whose full-size hexagon holds the middle of pixel (x, y) of a
// smaller level, scaled back by the level's steps. Worked in whole numbers
// of 1 / (2 columnStep rowStep) full-size pixels, so that every pixel has
// exactly one hex and a step of a column or a row moves a pixel's hex by
// exactly one: every hex owns the same pixels of its box.
HexPosition hexOfPixel(const ZoomGeometry &g, long x, long y)
{
    const long unit = 2L * g.columnStep * g.rowStep;
    const long px = (2 * x + 1) * FullColumn * g.rowStep;
    const long py = (2 * y + 1) * FullRow * g.columnStep;
    long column = floorDivide(px, FullColumn * unit);
    long intoColumn = px - column * FullColumn * unit;
    if (intoColumn < FullCorner * unit) {
        // Where this column's left corner meets the right corner of the one
        // before: inside this column's hexagon when 5 x >= 3 |y - 25| (the
        // slant of 15 across 25).
        long columnY = py - FullHalfRow * unit * (column & 1);
        long intoRow = columnY - floorDivide(columnY, FullRow * unit) * FullRow * unit;
        if (5 * intoColumn < 3 * labs(intoRow - FullHalfRow * unit))
            column--;
    }
    long row = floorDivide(py - FullHalfRow * unit * (column & 1), FullRow * unit);
    return HexPosition{int(column), int(row)};
}

bool sameHex(HexPosition a, HexPosition b) { return a.column == b.column && a.row == b.row; }

HexShape Shapes[ZoomLevels];
bool shapesMade = false;

// The neighbour a pixel near hex (0, 0) belongs to, or -1.
int directionOf(HexPosition hex)
{
    for (int direction = 0; direction < HexDirections; direction++)
        if (sameHex(hex, hexNeighbour(HexPosition{0, 0}, direction)))
            return direction;
    return -1;
}

void add(HexPixel *list, int &count, int x, int y)
{
    if (count < MaxHexPixels)
        list[count++] = HexPixel{int8_t(x), int8_t(y)};
}

// Directions (bits) of the neighbours that own a pixel within reach steps
// (up, down, left, right) of (x, y).
unsigned neighboursWithin(const ZoomGeometry &g, int x, int y, int reach)
{
    unsigned found = 0;
    for (int dy = -reach; dy <= reach; dy++)
        for (int dx = -reach; dx <= reach; dx++) {
            if (abs(dx) + abs(dy) > reach || (dx == 0 && dy == 0))
                continue;
            int direction = directionOf(hexOfPixel(g, x + dx, y + dy));
            if (direction >= 0)
                found |= 1u << direction;
        }
    return found;
}

void makeShape(int level)
{
    ZoomGeometry &g = Levels[level];
    HexShape &shape = Shapes[level];
    shape = HexShape{};
    int width = 0, height = 0;
    for (int y = 0; y < g.rowStep; y++)
        for (int x = 0; x < 2 * g.columnStep; x++) {
            if (!sameHex(hexOfPixel(g, x, y), HexPosition{0, 0}))
                continue;
            add(shape.pixels, shape.pixelCount, x, y);
            width = x + 1 > width ? x + 1 : width;
            height = y + 1 > height ? y + 1 : height;
            unsigned gridSides = neighboursWithin(g, x, y, 1) & (1u << DirUpLeft | 1u << DirUp | 1u << DirUpRight);
            if (gridSides)
                add(shape.grid, shape.gridCount, x, y);
            unsigned edgeSides = neighboursWithin(g, x, y, OutlineThickness[level]);
            if (edgeSides)
                add(shape.outline, shape.outlineCount, x, y);
            for (int direction = 0; direction < HexDirections; direction++)
                if (edgeSides & (1u << direction))
                    add(shape.edges[direction], shape.edgeCount[direction], x, y);
        }
    g.boxWidth = width;
    g.boxHeight = height;
    // Wholly in the window: the columns whose box fits its width, the rows
    // whose boxes in both kinds of column fit its height.
    g.shownColumns = (MapBufferWidth - width) / g.columnStep + 1;
    g.shownRows = (MapBufferHeight - g.oddColumnDrop) / g.rowStep;
    g.scrollColumns = g.shownColumns;
    g.scrollRows = g.shownRows;
}

void makeShapes()
{
    if (shapesMade)
        return;
    for (int level = ZoomHalf; level < ZoomLevels; level++)
        makeShape(level);
    shapesMade = true;
}

int levelIn(int level) { return level < ZoomFull ? ZoomFull : level >= ZoomLevels ? ZoomEighth : level; }

}  // namespace

int ZoomLevel = ZoomFull;

const ZoomGeometry &ZoomGeometryOf(int level)
{
    makeShapes();
    return Levels[levelIn(level)];
}

const HexShape &HexShapeOf(int level)
{
    makeShapes();
    return Shapes[level <= ZoomFull ? ZoomHalf : levelIn(level)];
}

bool HexShape::owns(int x, int y) const
{
    for (int i = 0; i < pixelCount; i++)
        if (pixels[i].x == x && pixels[i].y == y)
            return true;
    return false;
}

PixelPosition HexBoxInMap(int level, HexPosition hex)
{
    const ZoomGeometry &g = ZoomGeometryOf(level);
    return PixelPosition{hex.column * g.columnStep, hex.row * g.rowStep + (hex.column & 1) * g.oddColumnDrop};
}

PixelPosition ViewCornerInMap(int level, ViewPosition view)
{
    const ZoomGeometry &g = ZoomGeometryOf(level);
    return PixelPosition{view.left * g.columnStep, view.top * g.rowStep};
}

HexPosition HexAtMapPixel(int level, int x, int y) { return hexOfPixel(ZoomGeometryOf(level), x, y); }

// The hover test at full size treats each hex as a 45 x 50 rectangle
// starting 8 pixels right of its box, so the border between two columns
// falls inside the 15 pixels where their hexes overlap.
enum { HoverColumnShift = 8 };

bool HexUnderWindowPixel(int level, ViewPosition view, int x, int y, HexPosition &hex)
{
    // Over the map window except its top pixel row.
    if (x < 0 || x >= MapBufferWidth || y <= 0 || y >= MapBufferHeight)
        return false;
    if (levelIn(level) != ZoomFull) {
        PixelPosition corner = ViewCornerInMap(level, view);
        hex = HexAtMapPixel(level, corner.x + x, corner.y + y);
        return true;
    }
    // Divisions truncate toward zero, so the band above the first whole hex
    // of an odd column still counts as screen row 0. Because left is even,
    // the screen column has the parity of the map column.
    int screenColumn = (x - HoverColumnShift) / HexColumnStep;
    if (screenColumn < 0)
        screenColumn = 0;
    int screenRow = (screenColumn & 1) ? (y - HexOddColumnDrop) / HexRowStep : y / HexRowStep;
    hex.column = view.left + screenColumn;
    hex.row = view.top + screenRow;
    return true;
}
