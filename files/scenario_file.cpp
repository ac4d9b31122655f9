// The scenario file GameNNN.scn: a 117-byte header edited in place in
// ScenarioImage, the deployment list, the 16-byte resource block and the unit
// records, core first, then auxiliary, then allied. The header keeps the
// counts in the order core (33), allied (34), auxiliary (35).
#include "files/files.h"

#include <cstring>

#include "platform/platform.h"

uint8_t ScenarioImage[ScenarioImageSize];
size_t scenarioFileSize;
uint8_t ResourceBlock[ResourceBlockSize];
VictoryHex VictoryHexList[MaxVictoryHexes];

enum {
    DeploymentEntries = HeaderDeploymentCount + 2,  // offset of the first entry
    EntrySize = 4,
    // The largest file a save writes: header, count, every deployment hex
    // and the closing entry, the resource block and every unit.
    ScenarioFileCapacity = DeploymentEntries + EntrySize * (MaxDeploymentHexes + 1) + ResourceBlockSize +
                           UnitRecordSize * MaxUnits,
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

// Fills the unit table with the records at offset, core, aux, allied.
static void readUnits(size_t offset, const int counts[3])
{
    unitTable.unitCount = 0;
    for (int category = CategoryCore; category <= CategoryAllied; category++)
        for (int i = 0; i < counts[category]; i++) {
            appendUnit(readUnitRecord(ScenarioImage + offset, category));
            offset += UnitRecordSize;
        }
}

int PlaceUnitsOnMap()
{
    for (int i = 0; i < unitTable.unitCount; i++) {
        const UnitSlot &slot = unitAt(i);
        if (!isOnMap(slot.x, slot.y))
            return i;
        HexCell &cell = cellAt(slot.x, slot.y);
        if (equipmentAt(slot.equipment).layer != 0)
            cell.airUnit = int16_t(i);
        else
            cell.groundUnit = int16_t(i);
    }
    return -1;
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

static void readDeploymentList(int entries)
{
    for (int j = 0; j < entries; j++) {
        int x = ScenarioImage[DeploymentEntries + EntrySize * j];
        int y = ScenarioImage[DeploymentEntries + EntrySize * j + 2];
        if (isOnMap(x, y))
            cellAt(x, y).isDeployment = 1;
    }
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
    size_t size = fread(ScenarioImage, 1, sizeof ScenarioImage, scenario.file);
    scenarioFileSize = size;
    if (size >= ScenarioImageSize) {
        setReaderFailure(name, "%d bytes or more, more than a scenario file may hold", int(ScenarioImageSize));
        setReaderMessage("Scenario file %s is too large (5000 bytes or more)", name);
        return ScenarioTooLarge;
    }

    int counts[3] = {ScenarioImage[HeaderCoreUnitCount], ScenarioImage[HeaderAuxUnitCount],
                     ScenarioImage[HeaderAlliedUnitCount]};
    int deployment = ScenarioImage[HeaderDeploymentCount];
    size_t resources = DeploymentEntries + size_t(EntrySize) * deployment;
    size_t units = resources + ResourceBlockSize;
    size_t needed = units + size_t(UnitRecordSize) * (counts[0] + counts[1] + counts[2]);
    if (needed > size || counts[0] + counts[1] + counts[2] > MaxUnits) {
        setReaderFailure(name, "damaged: its counts need %zu bytes, it has %zu", needed, size);
        setReaderMessage("Scenario file %s is damaged: its counts need %zu bytes, it has %zu\n", name, needed,
                         size);
        printReaderMessage();
        return ScenarioTruncated;
    }

    readUnits(units, counts);
    int offMap = PlaceUnitsOnMap();
    if (offMap >= 0) {
        setReaderFailure(name, "unit %d at %d,%d is off the %d x %d map", offMap, unitAt(offMap).x, unitAt(offMap).y,
                         mapGrid.width, mapGrid.height);
        setReaderMessage("Unit %d of %s stands off the map at (%d, %d)", offMap, name, unitAt(offMap).x,
                         unitAt(offMap).y);
        return ScenarioUnitOffMap;
    }
    readVictoryList();
    readDeploymentList(deployment);
    memcpy(ResourceBlock, ScenarioImage + resources, ResourceBlockSize);
    return 0;
}

// ---- saving ----------------------------------------------------------------

void RebuildVictoryHexList()
{
    for (VictoryHex &entry : VictoryHexList)
        entry.x = entry.y = -1;
    int filled = 0;
    for (int column = 0; column < mapColumns(); column++)
        for (int row = 0; row < mapRows() && filled < MaxVictoryHexes; row++) {
            const HexCell &cell = cellAt(column, row);
            if (!cell.isVictory)
                continue;
            VictoryHexList[filled].x = int16_t(column);
            VictoryHexList[filled].y = int16_t(row);
            VictoryHexList[filled].owner = cell.ownerCountry;
            filled++;
        }
}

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
    return nullptr;
}

// Steps that change the live header: the unit counts and the victory list.
static void updateHeader()
{
    ScenarioImage[HeaderCoreUnitCount] = uint8_t(CountCoreUnits());
    ScenarioImage[HeaderAuxUnitCount] = uint8_t(CountAuxUnits());
    ScenarioImage[HeaderAlliedUnitCount] = uint8_t(CountAlliedUnits());
    RebuildVictoryHexList();
    for (int i = 0; i < MaxVictoryHexes; i++) {
        uint8_t *entry = ScenarioImage + HeaderVictoryHexes + 4 * i;
        putWord(putWord(entry, VictoryHexList[i].x), VictoryHexList[i].y);
    }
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

SavedBytes buildScenarioBytes()
{
    // The buffer holds what the format can hold, and no more.
    if (scenarioUnsavableReason())
        return {nullptr, 0};
    updateHeader();
    memcpy(ScenarioFileBytes, ScenarioImage, ScenarioHeaderSize);
    uint8_t *out = putDeploymentList(ScenarioFileBytes + ScenarioHeaderSize);
    memcpy(out, ResourceBlock, ResourceBlockSize);
    out = putUnits(out + ResourceBlockSize);
    return {ScenarioFileBytes, size_t(out - ScenarioFileBytes)};
}

int SaveScenario(int number)
{
    char name[32];
    scenarioFileName(name, sizeof name, number);
    if (const char *reason = scenarioUnsavableReason()) {
        setStatusText("Save of %s FAILED\n%s", name, reason);
        return 1;
    }
    SavedBytes scenario = buildScenarioBytes();
    if (!writeGameFile(name, scenario.data, scenario.size)) {
        setStatusText("Save of %s FAILED", name);
        return 1;
    }
    setStatusText("%s Saved", name);
    return 0;
}
