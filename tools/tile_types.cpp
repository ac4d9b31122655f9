// The terrain type a tile brings to the brush when it is picked from the
// tile set: the type the tile has on most hexes of the loaded map; where
// the map has none of it, the type it has on most hexes of the folder's
// maps (every Map*.set with its .stm, read with the map readers into a grid
// of their own). Those are read once into a small table of one type per
// tile, and read again only when one of their files changed.
#include "tools/tools.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/files.h"
#include "model/model.h"
#include "platform/platform.h"

namespace {

// The most common type among count types (ties: the lower type).
struct TypeCount {
    int16_t type;
    int hexes;
};

TypeCount mostCommonType(int16_t *types, int count)
{
    std::sort(types, types + count);
    TypeCount best = {0, 0};
    for (int run = 0; run < count;) {
        int end = run;
        while (end < count && types[end] == types[run])
            end++;
        if (end - run > best.hexes)
            best = {types[run], end - run};
        run = end;
    }
    return best;
}

TypeCount typeOnLoadedMap(int tile)
{
    static int16_t types[MapHexCapacity];
    int count = 0;
    const int columns = mapColumns(), rows = mapRows();
    for (int column = 0; column < columns; column++)
        for (int row = 0; row < rows; row++)
            if (mapGrid.cells[column][row].tileIndex == tile)
                types[count++] = mapGrid.cells[column][row].terrainType;
    return mostCommonType(types, count);
}

// ---- the folder's maps -------------------------------------------------------

enum { MaxSurveyedMaps = 128, PairSlots = 1 << 14 };

// What the folder's maps say: for each tile, its most common type there.
struct FolderTileTypes {
    bool read;
    uint64_t stamp;  // of the files it was read from
    int maps;
    TypeCount tiles[MaxTiles];
};
FolderTileTypes folderTypes;

FileName mapNames[MaxSurveyedMaps];
MapGrid surveyedMap;

// The hexes of each (tile, type) pair while the maps are read: an open
// table of pairs, which real maps fill only a little (a pair that finds no
// room in a table full of a hostile folder's pairs is not counted).
struct PairCount {
    uint32_t key;  // tile << 16 | type, plus one: 0 is a free slot
    int hexes;
};
PairCount pairCounts[PairSlots];

void countPair(int tile, int16_t type)
{
    const uint32_t key = (uint32_t(tile) << 16 | uint16_t(type)) + 1;
    uint32_t slot = (key * 2654435761u) >> 18;
    for (int probes = 0; probes < PairSlots; probes++, slot = (slot + 1) % PairSlots) {
        PairCount &pair = pairCounts[slot];
        if (pair.key == key || pair.key == 0) {
            pair.key = key;
            pair.hexes++;
            return;
        }
    }
}

void stmNameOf(const char *setName, char *out, size_t size)
{
    size_t length = strlen(setName);
    snprintf(out, size, "%.*s.stm", int(length >= 4 ? length - 4 : 0), setName);
}

int compareNames(const void *a, const void *b)
{
    return strcmp(static_cast<const FileName *>(a)->text, static_cast<const FileName *>(b)->text);
}

// The folder's map files, in order of their names; returns how many.
int listFolderMaps()
{
    int count = listGameFiles("Map", ".set", mapNames, MaxSurveyedMaps);
    qsort(mapNames, size_t(count), sizeof mapNames[0], compareNames);
    return count;
}

uint64_t stampOfMaps(int count)
{
    uint64_t stamp = 0xcbf29ce484222325ull;
    auto mix = [&stamp](uint64_t part) { stamp = (stamp ^ part) * 0x100000001b3ull; };
    for (int i = 0; i < count; i++) {
        char stm[sizeof mapNames[0].text + 8], found[sizeof mapNames[0].text + 8];
        stmNameOf(mapNames[i].text, stm, sizeof stm);
        for (const char *p = mapNames[i].text; *p; p++)
            mix(uint8_t(*p));
        mix(fileChangeStamp(mapNames[i].text));
        mix(findGameFile(stm, found, sizeof found) ? fileChangeStamp(found) : 0);
    }
    return stamp;
}

// Counts the hexes of every tile of the tile set by type on one map.
void countMapPairs(const char *setName)
{
    char stm[sizeof mapNames[0].text + 8];
    stmNameOf(setName, stm, sizeof stm);
    // Hexes a short file leaves unread hold no tile.
    for (auto &column : surveyedMap.cells)
        for (HexCell &cell : column)
            cell = HexCell{0, 0, 0, 0, 0, 0, -1, 0, -1, -1};
    if (ReadMapFilesInto(setName, stm, surveyedMap) != 0)
        return;
    folderTypes.maps++;
    for (int column = 0; column < surveyedMap.width; column++)
        for (int row = 0; row < surveyedMap.height; row++) {
            const HexCell &cell = surveyedMap.cells[column][row];
            if (cell.tileIndex >= 0 && cell.tileIndex < MaxTiles)
                countPair(cell.tileIndex, cell.terrainType);
        }
}

void readFolderMaps(int count, uint64_t stamp)
{
    memset(pairCounts, 0, sizeof pairCounts);
    memset(folderTypes.tiles, 0, sizeof folderTypes.tiles);
    folderTypes.maps = 0;
    for (int i = 0; i < count; i++)
        countMapPairs(mapNames[i].text);
    for (const PairCount &pair : pairCounts) {
        if (pair.key == 0)
            continue;
        const int tile = int((pair.key - 1) >> 16);
        const int16_t type = int16_t(uint16_t((pair.key - 1) & 0xffff));
        TypeCount &best = folderTypes.tiles[tile];
        if (pair.hexes > best.hexes || (pair.hexes == best.hexes && type < best.type))
            best = {type, pair.hexes};
    }
    folderTypes.stamp = stamp;
    folderTypes.read = true;
}

TypeCount typeOnFolderMaps(int tile)
{
    const int count = listFolderMaps();
    const uint64_t stamp = stampOfMaps(count);
    if (!folderTypes.read || stamp != folderTypes.stamp)
        readFolderMaps(count, stamp);
    return tile >= 0 && tile < MaxTiles ? folderTypes.tiles[tile] : TypeCount{0, 0};
}

}  // namespace

TileTypeChoice TerrainTypeOfTile(int tile)
{
    TypeCount here = typeOnLoadedMap(tile);
    if (here.hexes > 0)
        return {TileTypeOnThisMap, here.type, here.hexes};
    TypeCount folder = typeOnFolderMaps(tile);
    if (folder.hexes > 0)
        return {TileTypeOnFolderMaps, folder.type, folder.hexes};
    return {TileTypeNowhere, 0, 0};
}

void ForgetFolderTileTypes() { folderTypes.read = false; }

void TakeTypeOfPickedTile(int tile)
{
    const TileTypeChoice choice = TerrainTypeOfTile(tile);
    if (choice.source != TileTypeNowhere)
        snprintf(TerrainBrush.typeText, BrushTextSize, "%d", int(choice.type));
    const char *hexes = choice.hexes == 1 ? "hex" : "hexes";
    switch (choice.source) {
    case TileTypeOnThisMap:
        setStatusText("Tile %d, type %d, as on %d %s\nPick an Operation", tile, int(choice.type), choice.hexes,
                      hexes);
        break;
    case TileTypeOnFolderMaps:
        setStatusText("Tile %d, type %d, as on %d %s of the folder's maps\nPick an Operation", tile,
                      int(choice.type), choice.hexes, hexes);
        break;
    case TileTypeNowhere:
        setStatusText("Tile %d is on no map:\ntype stays %.*s\nPick an Operation", tile, int(BrushTextSize - 1),
                      TerrainBrush.typeText);
        break;
    }
    RedrawStatusBox();
}
