// The one global hex map grid, its helpers (which hexes neighbour which,
// how far apart two are) and its scroll limits.
#include "model/model.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

MapGrid mapGrid;
int maxLeft = 0;
int maxTop = 0;

static HexCell scratchCell;

bool sameCell(const HexCell &a, const HexCell &b)
{
    return a.terrainType == b.terrainType && a.ownerCountry == b.ownerCountry && a.isVictory == b.isVictory &&
           a.roads == b.roads && a.side == b.side && a.isDeployment == b.isDeployment &&
           a.tileIndex == b.tileIndex && a.nameIndex == b.nameIndex && a.airUnit == b.airUnit &&
           a.groundUnit == b.groundUnit;
}

HexCell &cellAt(int column, int row)
{
    if (column < 0 || column >= MaxMapColumns || row < 0 || row >= MaxMapRows) {
        scratchCell = HexCell{};
        scratchCell.airUnit = -1;
        scratchCell.groundUnit = -1;
        return scratchCell;
    }
    return mapGrid.cells[column][row];
}

bool isOnMap(int column, int row)
{
    return column >= 0 && row >= 0 && column < mapGrid.width && row < mapGrid.height &&
           column < MaxMapColumns && row < MaxMapRows;
}

HexPosition hexNeighbour(HexPosition hex, int direction)
{
    // Row steps to the columns beside: an even column's side neighbours lie
    // in the row above and its own, an odd column's in its own and the one
    // below.
    int above = hex.column & 1 ? 0 : -1;
    switch (direction) {
    case DirUpLeft: return {hex.column - 1, hex.row + above};
    case DirUp: return {hex.column, hex.row - 1};
    case DirUpRight: return {hex.column + 1, hex.row + above};
    case DirDownRight: return {hex.column + 1, hex.row + above + 1};
    case DirDown: return {hex.column, hex.row + 1};
    case DirDownLeft: return {hex.column - 1, hex.row + above + 1};
    default: return hex;
    }
}

// Axial coordinates: the row measured along the slant of the columns, so
// that a step to the right and up keeps it.
static int slantedRow(HexPosition hex) { return hex.row - (hex.column - (hex.column & 1)) / 2; }

int hexDistance(HexPosition a, HexPosition b)
{
    int columns = b.column - a.column;
    int rows = slantedRow(b) - slantedRow(a);
    return std::max({std::abs(columns), std::abs(rows), std::abs(columns + rows)});
}

bool inRange(const HexRange &range, HexPosition hex)
{
    return hex.column >= range.firstColumn && hex.column <= range.lastColumn && hex.row >= range.firstRow &&
           hex.row <= range.lastRow;
}

void SetScrollLimits(int newMaxLeft, int newMaxTop)
{
    maxLeft = newMaxLeft;
    maxTop = newMaxTop;
}

void SetScrollLimitsOfMap() { SetScrollLimits(mapGrid.width - 13, mapGrid.height - 8); }

static int clamp(int value, int limit) { return value < 0 ? 0 : value > limit ? limit : value; }
int mapColumns() { return clamp(mapGrid.width, MaxMapColumns); }
int mapRows() { return clamp(mapGrid.height, MaxMapRows); }

void clearGrid()
{
    memset(mapGrid.cells, 0, sizeof mapGrid.cells);
}

void resetUnitSlots()
{
    for (int row = 0; row < mapRows(); row++)
        for (int column = 0; column < mapColumns(); column++) {
            mapGrid.cells[column][row].airUnit = -1;
            mapGrid.cells[column][row].groundUnit = -1;
        }
}

int countVictoryHexes()
{
    int count = 0;
    for (int row = 0; row < mapRows(); row++)
        for (int column = 0; column < mapColumns(); column++)
            count += mapGrid.cells[column][row].isVictory != 0;
    return count;
}

int countDeploymentHexes()
{
    int count = 0;
    for (int row = 0; row < mapRows(); row++)
        for (int column = 0; column < mapColumns(); column++)
            count += mapGrid.cells[column][row].isDeployment != 0;
    return count;
}
