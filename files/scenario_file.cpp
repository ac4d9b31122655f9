// The scenario file GameNNN.scn: a 117-byte header edited in place in
// ScenarioImage, the deployment list, the 16-byte resource block and the unit
// records, core first, then auxiliary, then allied. The header keeps the
// counts in the order core (33), allied (34), auxiliary (35).
#include "files/files.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"

uint8_t ScenarioImage[ScenarioImageSize];
size_t scenarioFileSize;
uint8_t ResourceBlock[ResourceBlockSize];
VictoryHex VictoryHexList[MaxVictoryHexes];

enum {
    DeploymentEntries = HeaderDeploymentCount + 2,  // offset of the first entry
    EntrySize = 4,
};

static uint8_t ScenarioFileBytes[ScenarioFileCapacity];

void scenarioFileName(char *out, size_t size, int number)
{
    snprintf(out, size, "Game%03d.scn", number);
}

static int16_t word(const uint8_t *bytes) { return int16_t(bytes[0] | bytes[1] << 8); }

static uint8_t *putWord(uint8_t *out, int16_t value)
{
    out[0] = uint8_t(uint16_t(value) & 0xff);
    out[1] = uint8_t(uint16_t(value) >> 8);
    return out + 2;
}

// ---- loading ---------------------------------------------------------------

static UnitSlot readUnitRecord(const uint8_t *record, int category)
{
    UnitSlot slot = {};
    slot.equipment = word(record);
    slot.transport = word(record + 2);
    slot.country = record[4];
    slot.auxTransport = word(record + 5);
    slot.x = word(record + 7);
    slot.y = word(record + 9);
    slot.strength = record[11];
    slot.entrenchment = record[12];
    slot.experience = record[13];
    slot.category = category;
    return slot;
}

// Fills the unit table with the records from records on, core, aux, allied.
static void readUnits(const uint8_t *records, const int32_t counts[3])
{
    unitTable.unitCount = 0;
    for (int category = CategoryCore; category <= CategoryAllied; category++)
        for (int i = 0; i < counts[category]; i++) {
            appendUnit(readUnitRecord(records, category));
            records += UnitRecordSize;
        }
}

static void referenceFromHex(const UnitSlot &slot, int index)
{
    HexCell &cell = cellAt(slot.x, slot.y);
    (equipmentLayer(slot.equipment) == LayerAir ? cell.airUnit : cell.groundUnit) = int16_t(index);
}

int PlaceUnitsOnMap()
{
    for (int i = 0; i < unitTable.unitCount; i++) {
        const UnitSlot &slot = unitAt(i);
        if (!isOnMap(slot.x, slot.y))
            return i;
        referenceFromHex(slot, i);
    }
    return -1;
}

void PlaceUnitsOnHex(int column, int row)
{
    if (!isOnMap(column, row))
        return;
    cellAt(column, row).airUnit = cellAt(column, row).groundUnit = -1;
    HexRange hex = {column, column, row, row};
    for (int i = 0; i < usedUnitSlots(); i++)
        if (unitStandsIn(unitAt(i), hex))
            referenceFromHex(unitAt(i), i);
}

// Only the low bytes of the entries count; x above 70 is an empty entry.
static void readVictoryList()
{
    for (int i = 0; i < MaxVictoryHexes; i++) {
        int x = ScenarioImage[HeaderVictoryHexes + 4 * i];
        int y = ScenarioImage[HeaderVictoryHexes + 4 * i + 2];
        VictoryHex &entry = VictoryHexList[i];
        if (x > 70) {
            entry.x = entry.y = -1;
            continue;
        }
        entry.x = int16_t(x);
        entry.y = int16_t(y);
        entry.owner = isOnMap(x, y) ? cellAt(x, y).ownerCountry : 0;
    }
    for (int i = 0; i < MaxVictoryHexes && VictoryHexList[i].x >= 0; i++)
        if (isOnMap(VictoryHexList[i].x, VictoryHexList[i].y))
            cellAt(VictoryHexList[i].x, VictoryHexList[i].y).isVictory = 1;
}

static void readDeploymentList(const uint8_t *entries, int count)
{
    for (int j = 0; j < count; j++) {
        int x = entries[EntrySize * j];
        int y = entries[EntrySize * j + 2];
        if (isOnMap(x, y))
            cellAt(x, y).isDeployment = 1;
    }
}

ScenarioLayout LayoutOfScenarioFile(const uint8_t *bytes, size_t size)
{
    ScenarioLayout layout = {};
    if (size <= HeaderDeploymentCount)
        return layout;
    layout.unitCounts[CategoryCore] = bytes[HeaderCoreUnitCount];
    layout.unitCounts[CategoryAux] = bytes[HeaderAuxUnitCount];
    layout.unitCounts[CategoryAllied] = bytes[HeaderAlliedUnitCount];
    layout.deploymentEntries = bytes[HeaderDeploymentCount];
    return layout;
}

// Reads a scenario of that layout from its size bytes (named name in
// messages), the header already in ScenarioImage: the units on their hexes,
// the victory and deployment hexes, the resource block.
static int readScenarioLayout(const uint8_t *bytes, size_t size, const ScenarioLayout &layout, const char *name)
{
    const int32_t *counts = layout.unitCounts;
    int64_t unitCount = int64_t(counts[0]) + counts[1] + counts[2];
    bool countsPossible = counts[0] >= 0 && counts[1] >= 0 && counts[2] >= 0 && unitCount <= MaxUnits &&
                          layout.deploymentEntries >= 0 && layout.deploymentEntries <= MaxMapColumns * MaxMapRows + 1;
    size_t resources = DeploymentEntries + size_t(EntrySize) * size_t(countsPossible ? layout.deploymentEntries : 0);
    size_t units = resources + ResourceBlockSize;
    size_t needed = units + size_t(UnitRecordSize) * size_t(countsPossible ? unitCount : 0);
    if (needed > size || !countsPossible) {
        setReaderFailure(name, "damaged: its counts need %zu bytes, it has %zu", needed, size);
        setReaderMessage("Scenario file %s is damaged: its counts need %zu bytes, it has %zu\n", name, needed,
                         size);
        printReaderMessage();
        return ScenarioTruncated;
    }

    readUnits(bytes + units, counts);
    int offMap = PlaceUnitsOnMap();
    if (offMap >= 0) {
        setReaderFailure(name, "unit %d at %d,%d is off the %d x %d map", offMap, unitAt(offMap).x, unitAt(offMap).y,
                         mapGrid.width, mapGrid.height);
        setReaderMessage("Unit %d of %s stands off the map at (%d, %d)", offMap, name, unitAt(offMap).x,
                         unitAt(offMap).y);
        return ScenarioUnitOffMap;
    }
    readVictoryList();
    readDeploymentList(bytes + DeploymentEntries, layout.deploymentEntries);
    memcpy(ResourceBlock, bytes + resources, ResourceBlockSize);
    return 0;
}

// Reads the size bytes of the file image in ScenarioImage, named name in
// messages.
static int readScenarioImage(const char *name, size_t size)
{
    scenarioFileSize = size;
    if (size >= ScenarioImageSize) {
        setReaderFailure(name, "%d bytes or more, more than a scenario file may hold", int(ScenarioImageSize));
        setReaderMessage("Scenario file %s is too large (5000 bytes or more)", name);
        return ScenarioTooLarge;
    }
    // The count bytes as the image holds them, whatever the file's length:
    // a file too short for what they promise is refused as damaged.
    return readScenarioLayout(ScenarioImage, size, LayoutOfScenarioFile(ScenarioImage, sizeof ScenarioImage), name);
}


int LoadScenario()
{
    ReaderMessage[0] = '\0';
    char name[32];
    scenarioFileName(name, sizeof name, ScenarioNumber);
    GameFile scenario(name);
    if (!scenario) {
        setOpenFailure(name);
        setReaderMessage("Couldn't open scenario file\n");
        printReaderMessage();
        return ScenarioMissing;
    }
    return readScenarioImage(name, fread(ScenarioImage, 1, sizeof ScenarioImage, scenario.file));
}


// ---- saving ----------------------------------------------------------------

// The first 20 victory hexes of the map, column by column; the rest of the
// list empty (-1, -1).
static void collectVictoryHexes(VictoryHex *list)
{
    for (int i = 0; i < MaxVictoryHexes; i++)
        list[i].x = list[i].y = -1;
    int filled = 0;
    for (int column = 0; column < mapColumns(); column++)
        for (int row = 0; row < mapRows() && filled < MaxVictoryHexes; row++) {
            const HexCell &cell = cellAt(column, row);
            if (!cell.isVictory)
                continue;
            list[filled].x = int16_t(column);
            list[filled].y = int16_t(row);
            list[filled].owner = cell.ownerCountry;
            filled++;
        }
}

void RebuildVictoryHexList() { collectVictoryHexes(VictoryHexList); }

void WriteUnitRecord(uint8_t *out, const UnitSlot &slot)
{
    out = putWord(out, slot.equipment);
    out = putWord(out, slot.transport);
    *out++ = slot.country;
    out = putWord(out, slot.auxTransport);
    out = putWord(out, slot.x);
    out = putWord(out, slot.y);
    *out++ = slot.strength;
    *out++ = slot.entrenchment;
    *out = slot.experience;
}

// The length of the file SAVE would write with that many deployment hexes:
// the header, the deployment count, hexes and closing entry, the resource
// block and a record for every unit of the three categories.
static int savedScenarioSize(int deploymentHexes)
{
    int units = CountCoreUnits() + CountAuxUnits() + CountAlliedUnits();
    return ScenarioHeaderSize + 2 + EntrySize * (deploymentHexes + 1) + ResourceBlockSize + UnitRecordSize * units;
}

const char *scenarioUnsavableReason()
{
    if (CountCoreUnits() > MaxUnitsPerCategory)
        return "more than 255 core units";
    if (CountAuxUnits() > MaxUnitsPerCategory)
        return "more than 255 auxiliary units";
    if (CountAlliedUnits() > MaxUnitsPerCategory)
        return "more than 255 allied units";
    if (countDeploymentHexes() > MaxDeploymentHexes)
        return "more than 254 deployment hexes";
    // The reader (the game's and the editor's) takes no file this long: a
    // save would replace a scenario that loads with one that does not. Where
    // the units alone would fit, the deployment hexes are what is too many.
    if (savedScenarioSize(countDeploymentHexes()) < ScenarioImageSize)
        return nullptr;
    if (savedScenarioSize(0) >= ScenarioImageSize)
        return "too many units: the file\nwould pass 4999 bytes";
    static char reason[96];
    snprintf(reason, sizeof reason, "too many deployment\nhexes for %d units:\nthe file would pass\n4999 bytes",
             CountCoreUnits() + CountAuxUnits() + CountAlliedUnits());
    return reason;
}

// The parts of the header that follow from the map and the units: the unit
// counts and the victory list.
static void putDerivedHeader(uint8_t *header)
{
    header[HeaderCoreUnitCount] = uint8_t(CountCoreUnits());
    header[HeaderAuxUnitCount] = uint8_t(CountAuxUnits());
    header[HeaderAlliedUnitCount] = uint8_t(CountAlliedUnits());
    VictoryHex list[MaxVictoryHexes];
    collectVictoryHexes(list);
    for (int i = 0; i < MaxVictoryHexes; i++)
        putWord(putWord(header + HeaderVictoryHexes + 4 * i, list[i].x), list[i].y);
}

// Deployment entries row by row, then the closing entry.
static uint8_t *putDeploymentList(uint8_t *out)
{
    int hexes = countDeploymentHexes();
    *out++ = uint8_t(hexes + 1);
    *out++ = 0;
    for (int row = 0; row < mapRows(); row++)
        for (int column = 0; column < mapColumns(); column++) {
            if (!cellAt(column, row).isDeployment)
                continue;
            *out++ = uint8_t(column);
            *out++ = 0;
            *out++ = uint8_t(row);
            *out++ = 0;
        }
    memset(out, 0xff, EntrySize);
    return out + EntrySize;
}

// The records regrouped by category, keeping table order within each group.
static uint8_t *putUnits(uint8_t *out)
{
    for (int category = CategoryCore; category <= CategoryAllied; category++)
        for (int i = 0; i < unitTable.unitCount && i < MaxUnits; i++)
            if (unitAt(i).category == category) {
                WriteUnitRecord(out, unitAt(i));
                out += UnitRecordSize;
            }
    return out;
}

// The scenario laid out as a save lays it out, for whatever the model
// holds (bytes has room for a WholeScenario's); returns its length.
static size_t putScenarioLayout(uint8_t *bytes)
{
    memcpy(bytes, ScenarioImage, ScenarioHeaderSize);
    putDerivedHeader(bytes);
    uint8_t *out = putDeploymentList(bytes + ScenarioHeaderSize);
    memcpy(out, ResourceBlock, ResourceBlockSize);
    out = putUnits(out + ResourceBlockSize);
    return size_t(out - bytes);
}

size_t putScenarioBytes(uint8_t *bytes)
{
    // The buffer holds what the format can hold, and no more.
    if (scenarioUnsavableReason())
        return 0;
    return putScenarioLayout(bytes);
}

// The live header is brought up to date too: the scenario dialog and the
// victory list show what was saved.
SavedBytes buildScenarioBytes()
{
    size_t size = putScenarioBytes(ScenarioFileBytes);
    if (size == 0)
        return {nullptr, 0};
    memcpy(ScenarioImage, ScenarioFileBytes, ScenarioHeaderSize);
    RebuildVictoryHexList();
    return {ScenarioFileBytes, size};
}

bool SaveScenarioFiles(int number)
{
    if (scenarioUnsavableReason())
        return false;
    char scenarioName[32], stmName[32], setName[32];
    scenarioFileName(scenarioName, sizeof scenarioName, number);
    mapFileName(stmName, sizeof stmName, number, "stm");
    mapFileName(setName, sizeof setName, number, "set");
    SavedBytes scenario = buildScenarioBytes(), stm = buildMapStmBytes(), set = buildMapSetBytes();
    const GameFileBytes files[] = {{scenarioName, scenario.data, scenario.size},
                                   {stmName, stm.data, stm.size},
                                   {setName, set.data, set.size}};
    return writeGameFileGroup(files, 3);
}

// ---- the whole scenario ------------------------------------------------------

static bool sameBytes(const uint8_t *a, size_t aSize, const uint8_t *b, size_t bSize)
{
    return aSize == bSize && memcmp(a, b, aSize) == 0;
}

void BuildWholeScenario(WholeScenario &whole)
{
    whole.scenarioSize = putScenarioLayout(whole.scenario);
    whole.layout.unitCounts[CategoryCore] = CountCoreUnits();
    whole.layout.unitCounts[CategoryAux] = CountAuxUnits();
    whole.layout.unitCounts[CategoryAllied] = CountAlliedUnits();
    whole.layout.deploymentEntries = countDeploymentHexes() + 1;
    whole.setSize = putMapSetBytes(whole.set);
    whole.stmSize = putMapStmBytes(whole.stm);
}

bool SameWholeScenario(const WholeScenario &a, const WholeScenario &b)
{
    return sameBytes(a.scenario, a.scenarioSize, b.scenario, b.scenarioSize) &&
           memcmp(&a.layout, &b.layout, sizeof a.layout) == 0 && sameBytes(a.set, a.setSize, b.set, b.setSize) &&
           sameBytes(a.stm, a.stmSize, b.stm, b.stmSize);
}

// As LOAD reads, the grid cleared first, then the map and the scenario on
// it, with the layout the scenario carries: the image takes the header and
// what else fits, the rest is read from the bytes themselves.
int ReadWholeScenario(const WholeScenario &whole, const char *source)
{
    clearGrid();
    if (int status = ReadMapBytes(whole.set, whole.setSize, whole.stm, whole.stmSize, source))
        return status;
    char name[TextBufferSize];
    snprintf(name, sizeof name, "Game000.scn of %s", source);
    ReaderMessage[0] = '\0';
    size_t size = std::min(whole.scenarioSize, size_t(WholeScenarioCapacity));
    memcpy(ScenarioImage, whole.scenario, size < sizeof ScenarioImage ? size : sizeof ScenarioImage);
    scenarioFileSize = size;
    return readScenarioLayout(whole.scenario, size, whole.layout, name);
}
