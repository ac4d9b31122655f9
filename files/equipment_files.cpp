// The equipment database "thesequp.eqp" and the hex names "Mapnames.str":
// a 16-bit count, then 50-byte records or 20-byte names. What the file does
// not supply stays zero; no index outside the tables reaches memory.
#include "files/files.h"

#include <cstring>

#include "platform/platform.h"

EquipmentRecord EquipmentTable[MaxEquipment];
int32_t equipmentCount;
char HexNameTable[MaxHexNames][NameSize + 1];
int hexNameCount = 0;

enum {
    EquipmentFileCapacity = 2 + MaxEquipment * EquipmentRecordSize,
    NameFileCapacity = 2 + MaxHexNames * NameSize,
};

// The files are read whole into these (bytes past the end read as 0).
static uint8_t EquipmentFileBytes[EquipmentFileCapacity];
static uint8_t NameFileBytes[NameFileCapacity];

static size_t readWhole(FILE *file, uint8_t *buffer, size_t capacity)
{
    memset(buffer, 0, capacity);
    return fread(buffer, 1, capacity, file);
}

// A name fills all 20 bytes when it has no zero; the table keeps a 21st.
static void copyName(char *out, const uint8_t *bytes)
{
    memcpy(out, bytes, NameSize);
    out[NameSize] = '\0';
}

void parseEquipmentRecord(const uint8_t *bytes, EquipmentRecord &record)
{
    copyName(record.name, bytes);
    record.unitClass = bytes[20];
    record.softAttack = bytes[21];
    record.hardAttack = bytes[22];
    record.airAttack = bytes[23];
    record.navalAttack = bytes[24];
    record.groundDefence = bytes[25];
    record.airDefence = bytes[26];
    record.closeDefence = bytes[27];
    record.bomberRole = bytes[29];
    record.initiative = bytes[31];
    record.range = bytes[32];
    record.spotting = bytes[33];
    record.layer = bytes[34];
    record.movementType = bytes[35];
    record.movement = bytes[36];
    record.fuel = bytes[37];
    record.ammo = bytes[38];
    record.cost = bytes[41];
    record.iconIndex = uint16_t(bytes[42] | bytes[43] << 8);
    record.availMonth = bytes[46];
    record.availYear = bytes[47];
    record.endYear = bytes[48];
}

int loadEquipment()
{
    ReaderMessage[0] = '\0';
    GameFile equipment("thesequp.eqp");
    if (!equipment) {
        setOpenFailure("thesequp.eqp");
        setReaderMessage("Could not load equipment file\n");
        printReaderMessage();
        return 30;
    }
    readWhole(equipment.file, EquipmentFileBytes, sizeof EquipmentFileBytes);
    int count = EquipmentFileBytes[0] | EquipmentFileBytes[1] << 8;
    if (count > MaxEquipment) {
        // Refused before any record is read: the table stays as it was.
        setReaderFailure("thesequp.eqp", "%d records, more than %d", count, int(MaxEquipment));
        setReaderMessage("Could not load equipment file\n");
        printReaderMessage();
        return 31;
    }
    memset(EquipmentTable, 0, sizeof EquipmentTable);
    equipmentCount = count;
    for (int i = 0; i < count; i++)
        parseEquipmentRecord(EquipmentFileBytes + 2 + i * EquipmentRecordSize, EquipmentTable[i]);
    return 0;
}

int loadHexNames()
{
    ReaderMessage[0] = '\0';
    GameFile names("Mapnames.str");
    if (!names) {
        setOpenFailure("Mapnames.str");
        setReaderMessage("Could not open names file\n");
        printReaderMessage();
        return 70;
    }
    readWhole(names.file, NameFileBytes, sizeof NameFileBytes);
    int count = NameFileBytes[0] | NameFileBytes[1] << 8;
    if (count > MaxHexNames)
        count = MaxHexNames;
    memset(HexNameTable, 0, sizeof HexNameTable);
    hexNameCount = count;
    for (int i = 0; i < count; i++)
        copyName(HexNameTable[i], NameFileBytes + 2 + i * NameSize);
    return 0;
}

const EquipmentRecord &equipmentAt(int index)
{
    static const EquipmentRecord none = {};
    return index >= 0 && index < MaxEquipment ? EquipmentTable[index] : none;
}

const char *equipmentName(int index) { return equipmentAt(index).name; }

int equipmentLayer(int index) { return equipmentAt(index).layer != 0 ? LayerAir : LayerGround; }

bool availableAt(const EquipmentRecord &record, int month, int year)
{
    // Months counted from year 0, so that dates compare as plain numbers.
    int date = 12 * year + month - 1;
    return 12 * record.availYear + record.availMonth - 1 <= date && date <= 12 * record.endYear + 12;
}

const char *hexName(int index) { return index >= 0 && index < MaxHexNames ? HexNameTable[index] : ""; }
