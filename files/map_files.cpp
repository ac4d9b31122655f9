// The two map files: MapNN.set (a 123-byte header, then five planes of
// per-hex values, row by row) and MapNN.stm (the terrain type of every hex).
// Saves always begin with the game's own header template, patched with the
// map size and the scenario number's digits.
#include "files/files.h"

#include <cstring>

#include "platform/platform.h"

uint8_t SetHeaderTemplate[SetHeaderSize] = {
    0x01,
    // 1-20: "..\dat\tacmap.shp"
    '.', '.', '\\', 'd', 'a', 't', '\\', 't', 'a', 'c', 'm', 'a', 'p', '.', 's', 'h', 'p', 0, 0, 0,
    // 21-40: "..\dat\tacmap.tgf"
    '.', '.', '\\', 'd', 'a', 't', '\\', 't', 'a', 'c', 'm', 'a', 'p', '.', 't', 'g', 'f', 0, 0, 0,
    // 41-60: "..\dat\map02.stm", the digits at 51 and 52
    '.', '.', '\\', 'd', 'a', 't', '\\', 'm', 'a', 'p', '0', '2', '.', 's', 't', 'm', 0, 0, 0, 0,
    // 61-80: "..\dat\mapconv.stg"
    '.', '.', '\\', 'd', 'a', 't', '\\', 'm', 'a', 'p', 'c', 'o', 'n', 'v', '.', 's', 't', 'g', 0, 0,
    // 81-100: "map02", the digits at 84 and 85
    'm', 'a', 'p', '0', '2', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 101-104: width - 1 and height - 1 (21 x 18)
    20, 0, 17, 0,
    // 105-122
    0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0,
};

enum {
    SetWidthOffset = 101,
    SetHeightOffset = 103,
};

// Whole files, read or built here (no allocation).
static uint8_t SetFileBytes[SetFileCapacity];
static uint8_t StmFileBytes[StmFileCapacity];

void mapFileName(char *out, size_t size, int number, const char *extension)
{
    snprintf(out, size, "Map%02d.%s", number, extension);
}

// One plane of a file that was read: its offset and the bytes really read.
struct PlaneReader {
    const uint8_t *bytes;
    size_t size;
    size_t offset;
    int width;
};

// Element (column, row) of an 8-bit plane; false when it lies past the end.
static bool planeByte(const PlaneReader &plane, int column, int row, uint8_t &value)
{
    size_t at = plane.offset + size_t(row) * plane.width + column;
    if (at >= plane.size)
        return false;
    value = plane.bytes[at];
    return true;
}

static bool planeWord(const PlaneReader &plane, int column, int row, int16_t &value)
{
    size_t at = plane.offset + 2 * (size_t(row) * plane.width + column);
    if (at + 1 >= plane.size)
        return false;
    value = int16_t(plane.bytes[at] | plane.bytes[at + 1] << 8);
    return true;
}

// Reads the five planes in the game's order into grid, whose size is set;
// elements past the end of the file leave their fields as they were.
static void readSetPlanes(MapGrid &grid, const uint8_t *bytes, size_t size)
{
    int width = grid.width, height = grid.height;
    size_t hexes = size_t(width) * height;
    PlaneReader names = {bytes, size, SetHeaderSize, width};
    PlaneReader roads = {bytes, size, SetHeaderSize + 2 * hexes, width};
    PlaneReader owners = {bytes, size, SetHeaderSize + 3 * hexes, width};
    PlaneReader sides = {bytes, size, SetHeaderSize + 4 * hexes, width};
    PlaneReader tiles = {bytes, size, SetHeaderSize + 5 * hexes, width};
    auto &cells = grid.cells;
    for (int row = 0; row < height; row++)
        for (int column = 0; column < width; column++)
            planeWord(tiles, column, row, cells[column][row].tileIndex);
    for (int row = 0; row < height; row++)
        for (int column = 0; column < width; column++)
            planeByte(owners, column, row, cells[column][row].ownerCountry);
    for (int row = 0; row < height; row++)
        for (int column = 0; column < width; column++)
            planeWord(names, column, row, cells[column][row].nameIndex);
    for (int row = 0; row < height; row++)
        for (int column = 0; column < width; column++)
            planeByte(sides, column, row, cells[column][row].side);
    for (int row = 0; row < height; row++)
        for (int column = 0; column < width; column++)
            planeByte(roads, column, row, cells[column][row].roads);
}

static void readStm(MapGrid &grid, const uint8_t *bytes, size_t size)
{
    PlaneReader terrain = {bytes, size, 0, grid.width};
    for (int row = 0; row < grid.height; row++)
        for (int column = 0; column < grid.width; column++)
            planeWord(terrain, column, row, grid.cells[column][row].terrainType);
}

// The map size a .set file's header gives: 0, 20 when the file is too short
// to hold it, MapTooLarge when the grid cannot hold it.
static int setFileSize(const uint8_t *bytes, size_t size, int &width, int &height)
{
    // Without its dimensions the file says nothing usable about a map.
    if (size < SetHeightOffset + 2)
        return 20;
    width = (bytes[SetWidthOffset] | bytes[SetWidthOffset + 1] << 8) + 1;
    height = (bytes[SetHeightOffset] | bytes[SetHeightOffset + 1] << 8) + 1;
    return width > MaxMapColumns || height > MaxMapRows ? MapTooLarge : 0;
}

// Takes the .set file's bytes (named name in messages) and, when they fit
// the grid, replaces the map with them.
static int readSet(const char *name, const uint8_t *bytes, size_t size)
{
    int width = 0, height = 0;
    int status = setFileSize(bytes, size, width, height);
    if (status == 20) {
        setReaderFailure(name, "%zu bytes, too short to hold a map", size);
        setReaderMessage("Map file %s is too short to hold a map", name);
        return status;
    }
    if (status == MapTooLarge) {
        setReaderFailure(name, "a %d x %d map, more than %d x %d", width, height, int(MaxMapColumns),
                         int(MaxMapRows));
        setReaderMessage("Map file %s holds a %d x %d map, more than %d x %d", name, width, height,
                         int(MaxMapColumns), int(MaxMapRows));
        return status;
    }
    mapGrid.width = width;
    mapGrid.height = height;
    readSetPlanes(mapGrid, bytes, size);
    resetUnitSlots();
    SetScrollLimitsOfMap();
    return 0;
}

int loadMap(int number)
{
    ReaderMessage[0] = '\0';
    char name[32];
    mapFileName(name, sizeof name, number, "set");
    GameFile set(name);
    if (!set) {
        setOpenFailure(name);
        setReaderMessage("Couldn't open map file %s", name);
        return 20;
    }
    if (int status = readSet(name, SetFileBytes, fread(SetFileBytes, 1, sizeof SetFileBytes, set.file)))
        return status;

    mapFileName(name, sizeof name, number, "stm");
    GameFile stm(name);
    if (!stm) {
        setOpenFailure(name);
        setReaderMessage("Couldn't open stm file\n");
        printReaderMessage();
        return 25;
    }
    readStm(mapGrid, StmFileBytes, fread(StmFileBytes, 1, sizeof StmFileBytes, stm.file));
    return 0;
}

int ReadMapFilesInto(const char *setName, const char *stmName, MapGrid &grid)
{
    GameFile set(setName);
    GameFile stm(stmName);
    if (!set || !stm)
        return set ? 25 : 20;
    size_t setSize = fread(SetFileBytes, 1, sizeof SetFileBytes, set.file);
    int width = 0, height = 0;
    if (int status = setFileSize(SetFileBytes, setSize, width, height))
        return status;
    grid.width = width;
    grid.height = height;
    readSetPlanes(grid, SetFileBytes, setSize);
    readStm(grid, StmFileBytes, fread(StmFileBytes, 1, sizeof StmFileBytes, stm.file));
    return 0;
}

int ReadMapBytes(const uint8_t *set, size_t setSize, const uint8_t *stm, size_t stmSize, const char *source)
{
    ReaderMessage[0] = '\0';
    char name[TextBufferSize];
    snprintf(name, sizeof name, "Map00.set of %s", source);
    if (int status = readSet(name, set, setSize))
        return status;
    readStm(mapGrid, stm, stmSize);
    return 0;
}

static uint8_t *putWord(uint8_t *out, int16_t value)
{
    out[0] = uint8_t(uint16_t(value) & 0xff);
    out[1] = uint8_t(uint16_t(value) >> 8);
    return out + 2;
}

// The size and the first two digits of ScenarioNumber, as every save
// patches them into the header it begins with.
static void patchSetHeader(uint8_t *header)
{
    header[SetWidthOffset] = uint8_t((mapGrid.width - 1) & 0xff);
    header[SetHeightOffset] = uint8_t((mapGrid.height - 1) & 0xff);
    char digits[16];
    snprintf(digits, sizeof digits, "%02d", ScenarioNumber);
    header[51] = header[84] = uint8_t(digits[0]);
    header[52] = header[85] = uint8_t(digits[1]);
}

// Row by row through the grid, whose bounds mapColumns and mapRows keep
// within its capacity.
size_t putMapSetBytes(uint8_t *bytes)
{
    memcpy(bytes, SetHeaderTemplate, SetHeaderSize);
    patchSetHeader(bytes);
    uint8_t *out = bytes + SetHeaderSize;
    const int columns = mapColumns(), rows = mapRows();
    const auto &cells = mapGrid.cells;
    for (int row = 0; row < rows; row++)
        for (int column = 0; column < columns; column++)
            out = putWord(out, cells[column][row].nameIndex);
    for (int row = 0; row < rows; row++)
        for (int column = 0; column < columns; column++)
            *out++ = cells[column][row].roads;
    for (int row = 0; row < rows; row++)
        for (int column = 0; column < columns; column++)
            *out++ = cells[column][row].ownerCountry;
    for (int row = 0; row < rows; row++)
        for (int column = 0; column < columns; column++)
            *out++ = cells[column][row].side;
    for (int row = 0; row < rows; row++)
        for (int column = 0; column < columns; column++)
            out = putWord(out, cells[column][row].tileIndex);
    return size_t(out - bytes);
}

size_t putMapStmBytes(uint8_t *bytes)
{
    uint8_t *out = bytes;
    const int columns = mapColumns(), rows = mapRows();
    for (int row = 0; row < rows; row++)
        for (int column = 0; column < columns; column++)
            out = putWord(out, mapGrid.cells[column][row].terrainType);
    return size_t(out - bytes);
}

// The patches stay in the template for the next save.
SavedBytes buildMapSetBytes()
{
    patchSetHeader(SetHeaderTemplate);
    return {SetFileBytes, putMapSetBytes(SetFileBytes)};
}

SavedBytes buildMapStmBytes() { return {StmFileBytes, putMapStmBytes(StmFileBytes)}; }
