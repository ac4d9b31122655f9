// Making a blank map of a size and resizing the loaded one at any edge, with
// the units and markers of the hexes that stay moved along.
#include "model/model.h"

#include <algorithm>
#include <cstring>

namespace {

// The grid a resize builds before it replaces the map's cells.
HexCell resizedCells[MaxMapColumns][MaxMapRows];

bool inside(int column, int row, int width, int height)
{
    return column >= 0 && row >= 0 && column < width && row < height;
}

HexCell withoutUnits(const HexCell &blank)
{
    HexCell cell = blank;
    cell.airUnit = -1;
    cell.groundUnit = -1;
    return cell;
}

// How many of count columns (or rows) stay when shift are added at the
// start and the new count is newCount.
int keptLines(int count, int newCount, int shift)
{
    int first = shift > 0 ? shift : 0;
    int last = count + shift < newCount ? count + shift : newCount;
    return last - first;
}

// The units whose hex goes leave the table as picked-up units do (the
// others close up in their order, every reference renumbered); those that
// stay move with their hex. Returns how many were removed.
int keepUnitsOfKeptHexes(const MapResize &change)
{
    // The hexes that stay, as they are numbered now.
    const HexRange kept = {std::max(0, -change.left), std::min(mapColumns(), change.width - change.left) - 1,
                           std::max(0, -change.top), std::min(mapRows(), change.height - change.top) - 1};
    static bool onRemovedHex[MaxUnits];
    for (int i = 0; i < usedUnitSlots(); i++)
        onRemovedHex[i] = !unitStandsIn(unitTable.slots[i], kept);
    int removed = RemoveUnitSlots(onRemovedHex);
    for (int i = 0; i < usedUnitSlots(); i++) {
        unitTable.slots[i].x = int16_t(unitTable.slots[i].x + change.left);
        unitTable.slots[i].y = int16_t(unitTable.slots[i].y + change.top);
    }
    return removed;
}

}  // namespace

bool isMapSize(int width, int height)
{
    return width >= 1 && width <= MaxMapColumns && height >= 1 && height <= MaxMapRows;
}

MapResizeFault checkMapResize(const MapResize &change)
{
    if (change.width < 1 || change.width > MaxMapColumns)
        return ResizeBadWidth;
    if (change.height < 1 || change.height > MaxMapRows)
        return ResizeBadHeight;
    if (!keepsHexNeighbours(change.left))
        return ResizeOddLeft;
    if (keptLines(mapColumns(), change.width, change.left) <= 0 ||
        keptLines(mapRows(), change.height, change.top) <= 0)
        return ResizeRemovesAll;
    return ResizeFine;
}

bool MakeBlankMap(int width, int height, const HexCell &blank)
{
    if (!isMapSize(width, height))
        return false;
    clearGrid();
    mapGrid.width = width;
    mapGrid.height = height;
    const HexCell cell = withoutUnits(blank);
    for (int column = 0; column < width; column++)
        for (int row = 0; row < height; row++)
            mapGrid.cells[column][row] = cell;
    unitTable.unitCount = 0;
    SetScrollLimitsOfMap();
    return true;
}

MapResizeLoss ResizeMap(const MapResize &change, const HexCell &blank)
{
    MapResizeLoss loss = {};
    if (checkMapResize(change) != ResizeFine)
        return loss;
    loss.units = keepUnitsOfKeptHexes(change);

    memset(resizedCells, 0, sizeof resizedCells);
    const HexCell newHex = withoutUnits(blank);
    for (int column = 0; column < change.width; column++)
        for (int row = 0; row < change.height; row++) {
            int oldColumn = column - change.left, oldRow = row - change.top;
            HexCell &cell = resizedCells[column][row];
            if (!isOnMap(oldColumn, oldRow)) {
                cell = newHex;
                continue;
            }
            cell = mapGrid.cells[oldColumn][oldRow];
        }
    for (int column = 0; column < mapColumns(); column++)
        for (int row = 0; row < mapRows(); row++) {
            if (inside(column + change.left, row + change.top, change.width, change.height))
                continue;
            loss.victoryHexes += mapGrid.cells[column][row].isVictory != 0;
            loss.deploymentHexes += mapGrid.cells[column][row].isDeployment != 0;
        }

    memcpy(mapGrid.cells, resizedCells, sizeof mapGrid.cells);
    mapGrid.width = change.width;
    mapGrid.height = change.height;
    SetScrollLimitsOfMap();
    return loss;
}
