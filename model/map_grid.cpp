// The one global hex map grid, its helpers and its scroll limits.
#include "model/model.h"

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
