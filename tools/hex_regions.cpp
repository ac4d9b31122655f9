// Which hexes a click of the terrain, owner and neutral tools reaches: the
// brush around the clicked hex, and the connected region of hexes that
// look alike, which a fill changes.
#include "tools/tools.h"

#include "model/model.h"

int BrushHexes(HexPosition centre, int size, HexPosition *hexes)
{
    if (size < 1)
        size = 1;
    if (size > MaxBrushSize)
        size = MaxBrushSize;
    int reach = size - 1, count = 0;
    if (isOnMap(centre.column, centre.row))
        hexes[count++] = centre;
    // Two hexes within reach are at most reach columns and reach rows apart.
    for (int column = centre.column - reach; column <= centre.column + reach; column++)
        for (int row = centre.row - reach; row <= centre.row + reach; row++) {
            HexPosition hex = {column, row};
            int distance = hexDistance(centre, hex);
            if (distance > 0 && distance <= reach && isOnMap(column, row))
                hexes[count++] = hex;
        }
    return count;
}

bool SameTerrainLook(const HexCell &a, const HexCell &b)
{
    return a.tileIndex == b.tileIndex && a.terrainType == b.terrainType;
}

bool SameOwnerLook(const HexCell &a, const HexCell &b)
{
    return a.ownerCountry == b.ownerCountry && a.side == b.side;
}

bool SameSideLook(const HexCell &a, const HexCell &b) { return a.side == b.side; }

// A breadth-first walk: each hex of the map is looked at once from each
// neighbour at most, so a fill costs in proportion to its region.
int ConnectedRegion(HexPosition start, HexesAlike alike, HexPosition *region)
{
    if (!isOnMap(start.column, start.row))
        return 0;
    static bool reached[MaxMapColumns][MaxMapRows];
    for (int column = 0; column < mapColumns(); column++)
        for (int row = 0; row < mapRows(); row++)
            reached[column][row] = false;
    const HexCell like = mapGrid.cells[start.column][start.row];
    int count = 0;
    region[count++] = start;
    reached[start.column][start.row] = true;
    for (int next = 0; next < count; next++)
        for (int direction = 0; direction < HexDirections; direction++) {
            HexPosition hex = hexNeighbour(region[next], direction);
            if (!isOnMap(hex.column, hex.row) || reached[hex.column][hex.row] ||
                !alike(mapGrid.cells[hex.column][hex.row], like))
                continue;
            reached[hex.column][hex.row] = true;
            region[count++] = hex;
        }
    return count;
}
