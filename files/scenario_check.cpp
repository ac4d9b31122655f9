// The scenario check: what the game's limits or common sense forbid in the
// map and scenario the editor's readers loaded or the editor holds, one
// finding a line, naming the hex as C,R and, for a unit, its slot in the
// unit table. Units come first in table order, then the limits of the
// scenario and the game, then the scenario's own settings and the lists as
// the file holds them, then the hexes row by row. Units off the map never
// get this far: the scenario reader refuses them, and the tool lists them on
// their own. thessedit-check prints the findings, thessedit-build warns of
// them and the editor lists them (F7).
#include "files/files.h"

#include <cstdarg>
#include <cstdio>

#include "model/model.h"

namespace {

// The limits the editor's marking tools show.
enum { VictoryHexLimit = 20, DeploymentHexLimit = 80 };
// What the unit tools keep a value within.
enum { MinStrength = 1, MaxStrength = 15, MaxExperience = 5, MaxEntrenchment = 9 };

struct Hex {
    int column, row;
};
const Hex NoHex = {-1, -1};

struct Report {
    FindingSink sink;
    void *context;
    int count;
};

void vfinding(Report &report, const char *kind, int unit, Hex hex, const char *prefix, const char *format,
              va_list arguments)
{
    char message[FindingMessageSize];
    int used = snprintf(message, sizeof message, "%s", prefix);
    vsnprintf(message + used, sizeof message - used, format, arguments);
    report.count++;
    report.sink({kind, unit, {hex.column, hex.row}, message}, report.context);
}

#define FINDING_FORMAT(f) PRINTF_LIKE(f, f + 1)

void unitFinding(Report &report, const char *kind, int i, const char *format, ...) FINDING_FORMAT(4);
void unitFinding(Report &report, const char *kind, int i, const char *format, ...)
{
    char prefix[48];
    snprintf(prefix, sizeof prefix, "unit %d at %d,%d: ", i, unitAt(i).x, unitAt(i).y);
    va_list arguments;
    va_start(arguments, format);
    vfinding(report, kind, i, {unitAt(i).x, unitAt(i).y}, prefix, format, arguments);
    va_end(arguments);
}

void hexFinding(Report &report, const char *kind, Hex hex, const char *format, ...) FINDING_FORMAT(4);
void hexFinding(Report &report, const char *kind, Hex hex, const char *format, ...)
{
    char prefix[32];
    snprintf(prefix, sizeof prefix, "hex %d,%d: ", hex.column, hex.row);
    va_list arguments;
    va_start(arguments, format);
    vfinding(report, kind, -1, hex, prefix, format, arguments);
    va_end(arguments);
}

// A finding about the scenario as a whole or an entry of one of its lists;
// the prefix says which.
void scenarioFinding(Report &report, const char *kind, Hex hex, const char *prefix, const char *format, ...)
    FINDING_FORMAT(5);
void scenarioFinding(Report &report, const char *kind, Hex hex, const char *prefix, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    vfinding(report, kind, -1, hex, prefix, format, arguments);
    va_end(arguments);
}

const char *const CategoryNames[3] = {"core", "auxiliary", "allied"};
const char *const LayerNames[2] = {"ground", "air"};

bool isEquipment(int index) { return index >= 1 && index < equipmentCount && index < MaxEquipment; }

// Transports: 0 is none.
bool isTransportOrNone(int index) { return index == 0 || isEquipment(index); }


const char *quoted(const char *name, char *out, size_t size) { return QuotedName(name, out, size); }

void checkIndexes(Report &report, int i)
{
    const UnitSlot &slot = unitAt(i);
    if (slot.equipment < 1)
        unitFinding(report, "no-equipment", i, "no equipment (equipment %d)", slot.equipment);
    else if (!isEquipment(slot.equipment))
        unitFinding(report, "equipment-outside-table", i, "equipment %d outside the %d equipment records",
                    slot.equipment, equipmentCount);
    if (!isTransportOrNone(slot.transport))
        unitFinding(report, "transport-outside-table", i, "transport %d outside the %d equipment records",
                    slot.transport, equipmentCount);
    if (!isTransportOrNone(slot.auxTransport))
        unitFinding(report, "transport-outside-table", i,
                    "auxiliary transport %d outside the %d equipment records", slot.auxTransport, equipmentCount);
    if (slot.country >= CountryCount)
        unitFinding(report, "country-outside-table", i, "country %d outside the %d countries", slot.country,
                    int(CountryCount));
}

// A unit belongs to one of the ten countries the scenario's header names;
// country 0 is "None".
void checkCountry(Report &report, int i)
{
    int country = unitAt(i).country;
    if (country >= CountryCount)
        return;
    char name[4 * CountryNameSize + 3];
    quoted(countryName(country), name, sizeof name);
    if (country == 0) {
        unitFinding(report, "country-none", i, "country 0 %s: the unit belongs to no country", name);
        return;
    }
    for (int c = 0; c < CountryCodes; c++)
        if (ScenarioImage[HeaderCountries + c] == country)
            return;
    unitFinding(report, "country-not-in-scenario", i, "country %d %s is none of the scenario's ten countries",
                country, name);
}

bool isAircraft(const EquipmentRecord &record)
{
    return record.layer != 0 || (record.unitClass >= ClassFighter && record.unitClass <= ClassLevelBomber) ||
           record.unitClass == ClassAirTransport;
}

bool isShip(const EquipmentRecord &record)
{
    return (record.unitClass >= ClassSubmarine && record.unitClass <= ClassAircraftCarrier) ||
           record.unitClass == ClassSeaTransport;
}

// The unit picker gives a unit a land transport as its transport and an
// air or sea transport as its auxiliary transport; aircraft and ships ride
// on no truck.
void checkTransports(Report &report, int i)
{
    const UnitSlot &slot = unitAt(i);
    char name[4 * NameSize + 3];
    if (isEquipment(slot.transport)) {
        const EquipmentRecord &transport = equipmentAt(slot.transport);
        quoted(transport.name, name, sizeof name);
        if (transport.unitClass != ClassLandTransport)
            unitFinding(report, "not-a-transport", i, "transport %d %s is no land transport", slot.transport, name);
        else if (isEquipment(slot.equipment) &&
                 (isAircraft(equipmentAt(slot.equipment)) || isShip(equipmentAt(slot.equipment))))
            unitFinding(report, "transport-not-allowed", i, "transport %d %s for %s, which no land transport carries",
                        slot.transport, name, isShip(equipmentAt(slot.equipment)) ? "a ship" : "an aircraft");
    }
    if (isEquipment(slot.auxTransport)) {
        const EquipmentRecord &transport = equipmentAt(slot.auxTransport);
        if (transport.unitClass != ClassAirTransport && transport.unitClass != ClassSeaTransport)
            unitFinding(report, "not-a-transport", i, "auxiliary transport %d %s is no air or sea transport",
                        slot.auxTransport, quoted(transport.name, name, sizeof name));
    }
}

// Layer bytes other than 0 (ground) and 1 (air) put a unit on the air
// layer too, but are no value the equipment file is meant to hold.
void checkLayer(Report &report, int i)
{
    const UnitSlot &slot = unitAt(i);
    if (!isEquipment(slot.equipment))
        return;
    int layer = equipmentAt(slot.equipment).layer;
    if (layer > 1)
        unitFinding(report, "layer", i, "on the air layer, but its equipment's layer is %d, not 1 (air)", layer);
}

// Of two units of one layer on one hex, the hex shows the later one.
void checkHidden(Report &report, int i)
{
    const UnitSlot &slot = unitAt(i);
    if (!isOnMap(slot.x, slot.y))
        return;
    const HexCell &cell = cellAt(slot.x, slot.y);
    int layer = equipmentLayer(slot.equipment);
    int shown = layer == LayerAir ? cell.airUnit : cell.groundUnit;
    if (shown != i)
        unitFinding(report, "hidden-unit", i, "a second %s unit on the hex, hidden by unit %d", LayerNames[layer],
                    shown);
}

void checkValues(Report &report, int i)
{
    const UnitSlot &slot = unitAt(i);
    if (slot.strength < MinStrength || slot.strength > MaxStrength)
        unitFinding(report, "strength", i, "strength %d outside the %d to %d the strength tool keeps", slot.strength,
                    int(MinStrength), int(MaxStrength));
    if (slot.experience > MaxExperience)
        unitFinding(report, "experience", i, "experience %d outside the 0 to %d the experience tool keeps",
                    slot.experience, int(MaxExperience));
    if (slot.entrenchment > MaxEntrenchment)
        unitFinding(report, "entrenchment", i, "entrenchment %d outside the 0 to %d the entrenchment tool keeps",
                    slot.entrenchment, int(MaxEntrenchment));
}

// The scenario's date as the dialog shows it.
const char *scenarioDate(char *out, size_t size)
{
    FormatScenarioDate(out, size, ScenarioImage[HeaderScenarioMonth], ScenarioImage[HeaderScenarioDay],
                       ScenarioImage[HeaderScenarioYear]);
    return out;
}

int daysInMonth(int month, int year)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int fullYear = 1900 + year;
    bool leap = fullYear % 4 == 0 && (fullYear % 100 != 0 || fullYear % 400 == 0);
    return month == 2 && leap ? 29 : days[month - 1];
}

bool monthIsValid() { return ScenarioImage[HeaderScenarioMonth] >= 1 && ScenarioImage[HeaderScenarioMonth] <= 12; }

void checkDate(Report &report, int i, const char *role, int equipment)
{
    if (!isEquipment(equipment) || !monthIsValid())
        return;
    const EquipmentRecord &record = equipmentAt(equipment);
    int month = ScenarioImage[HeaderScenarioMonth], year = ScenarioImage[HeaderScenarioYear];
    if (availableAt(record, month, year))
        return;
    char name[4 * NameSize + 3], date[16];
    quoted(record.name, name, sizeof name);
    scenarioDate(date, sizeof date);
    bool early = 12 * year + month < 12 * record.availYear + record.availMonth;
    if (early)
        unitFinding(report, "not-yet-available", i, "%s%s not available before %02d/%02d, the scenario's date is %s",
                    role, name, record.availMonth, record.availYear, date);
    else
        unitFinding(report, "no-longer-available", i, "%s%s no longer available after %02d, the scenario's date is %s",
                    role, name, record.endYear, date);
}

void checkUnits(Report &report)
{
    for (int i = 0; i < unitTable.unitCount && i < MaxUnits; i++) {
        checkIndexes(report, i);
        checkCountry(report, i);
        checkTransports(report, i);
        checkLayer(report, i);
        checkHidden(report, i);
        checkValues(report, i);
        checkDate(report, i, "", unitAt(i).equipment);
        checkDate(report, i, "transport ", unitAt(i).transport);
        checkDate(report, i, "auxiliary transport ", unitAt(i).auxTransport);
    }
}

// The header's maximum of each category against the units of it, naming
// the first unit beyond the maximum.
void checkCategoryMaximums(Report &report)
{
    const int maximums[3] = {ScenarioImage[HeaderMaxCoreUnits], ScenarioImage[HeaderMaxAuxUnits],
                             ScenarioImage[HeaderMaxAlliedUnits]};
    const int totals[3] = {CountCoreUnits(), CountAuxUnits(), CountAlliedUnits()};
    for (int category = CategoryCore; category <= CategoryAllied; category++) {
        if (totals[category] <= maximums[category])
            continue;
        int seen = 0;
        for (int i = 0; i < unitTable.unitCount && i < MaxUnits; i++)
            if (unitAt(i).category == category && ++seen == maximums[category] + 1) {
                unitFinding(report, "over-maximum", i, "%s unit %d of %d, beyond the scenario's maximum of %d",
                            CategoryNames[category], seen, totals[category], maximums[category]);
                break;
            }
    }
}

// Names the first marked hex beyond the game's limit, in the order a save
// lists them: victory hexes by column, deployment hexes by row.
void checkMarkerLimit(Report &report, const char *what, uint8_t HexCell::*marker, int limit, bool byColumn)
{
    int outer = byColumn ? mapColumns() : mapRows(), inner = byColumn ? mapRows() : mapColumns();
    int total = 0;
    Hex first = NoHex;
    for (int a = 0; a < outer; a++)
        for (int b = 0; b < inner; b++) {
            Hex hex = byColumn ? Hex{a, b} : Hex{b, a};
            if (cellAt(hex.column, hex.row).*marker && ++total == limit + 1)
                first = hex;
        }
    if (total > limit)
        hexFinding(report, byColumn ? "victory-limit" : "deployment-limit", first, "%s hex %d of %d, beyond the game's limit of %d", what,
                   limit + 1, total, limit);
}

// Month 13 or day 0 is no date; with no month, the equipment's dates
// cannot be compared with it, and the unit checks leave them.
void checkScenarioDate(Report &report)
{
    int month = ScenarioImage[HeaderScenarioMonth], day = ScenarioImage[HeaderScenarioDay],
        year = ScenarioImage[HeaderScenarioYear];
    char prefix[32], date[16];
    snprintf(prefix, sizeof prefix, "date %s: ", scenarioDate(date, sizeof date));
    if (!monthIsValid())
        scenarioFinding(report, "date", NoHex, prefix,
                        "month %d is no month of the year, so no equipment's dates were checked", month);
    else if (day < 1 || day > daysInMonth(month, year))
        scenarioFinding(report, "date", NoHex, prefix, "month %d has no day %d", month, day);
}

// The auxiliary transports the resource block gives each side: 0 is none.
void checkResourceTransports(Report &report)
{
    const struct {
        const char *name;
        int offset;
        int unitClass;
        const char *kind;
    } types[] = {
        {"axisAirTransportType", ResourceAxisAirTransportType, ClassAirTransport, "air"},
        {"alliedAirTransportType", ResourceAlliedAirTransportType, ClassAirTransport, "air"},
        {"axisSeaTransportType", ResourceAxisSeaTransportType, ClassSeaTransport, "sea"},
        {"alliedSeaTransportType", ResourceAlliedSeaTransportType, ClassSeaTransport, "sea"},
    };
    for (const auto &type : types) {
        int index = int16_t(ResourceBlock[type.offset] | ResourceBlock[type.offset + 1] << 8);
        char name[4 * NameSize + 3];
        if (index == 0)
            continue;
        if (!isEquipment(index))
            scenarioFinding(report, "resource-transport", NoHex, "resources: ",
                            "%s %d outside the %d equipment records", type.name, index, equipmentCount);
        else if (equipmentAt(index).unitClass != type.unitClass)
            scenarioFinding(report, "resource-transport", NoHex, "resources: ", "%s %d %s is no %s transport",
                            type.name, index, quoted(equipmentName(index), name, sizeof name), type.kind);
    }
}

// The victory entries as the file holds them: the reader stops at the first
// empty entry (x above 70), so the editor shows none of those after it.
void checkVictoryEntries(Report &report, const uint8_t *file)
{
    Hex entries[MaxVictoryHexes];
    int firstEmpty = -1;
    for (int i = 0; i < MaxVictoryHexes; i++) {
        Hex hex = {file[HeaderVictoryHexes + 4 * i], file[HeaderVictoryHexes + 4 * i + 2]};
        entries[i] = hex;
        char prefix[48];
        snprintf(prefix, sizeof prefix, "victory entry %d at %d,%d: ", i + 1, hex.column, hex.row);
        if (hex.column > 70) {
            if (firstEmpty < 0)
                firstEmpty = i;
            continue;
        }
        if (firstEmpty >= 0) {
            scenarioFinding(report, "victory-after-empty", hex, prefix,
                            "after the empty entry %d, so the editor does not show it", firstEmpty + 1);
            continue;
        }
        if (!isOnMap(hex.column, hex.row)) {
            scenarioFinding(report, "victory-off-map", hex, prefix, "off the %d x %d map", mapGrid.width,
                            mapGrid.height);
            continue;
        }
        for (int j = 0; j < i; j++)
            if (entries[j].column == hex.column && entries[j].row == hex.row) {
                scenarioFinding(report, "victory-duplicate", hex, prefix, "the same hex as entry %d", j + 1);
                break;
            }
    }
}

// The deployment entries as the file holds them; the last one is the
// closing entry FF FF FF FF.
void checkDeploymentEntries(Report &report, const uint8_t *file)
{
    enum { FirstEntry = HeaderDeploymentCount + 2 };
    int entries = file[HeaderDeploymentCount];
    for (int j = 0; j < entries; j++) {
        const uint8_t *entry = file + FirstEntry + 4 * j;
        bool closing = entry[0] == 0xff && entry[1] == 0xff && entry[2] == 0xff && entry[3] == 0xff;
        if (closing && j == entries - 1)
            break;
        Hex hex = {entry[0], entry[2]};
        char prefix[48];
        snprintf(prefix, sizeof prefix, "deployment entry %d at %d,%d: ", j + 1, hex.column, hex.row);
        if (!isOnMap(hex.column, hex.row)) {
            scenarioFinding(report, "deployment-off-map", hex, prefix, "off the %d x %d map", mapGrid.width,
                            mapGrid.height);
            continue;
        }
        for (int k = 0; k < j; k++) {
            const uint8_t *earlier = file + FirstEntry + 4 * k;
            if (earlier[0] == entry[0] && earlier[2] == entry[2]) {
                scenarioFinding(report, "deployment-duplicate", hex, prefix, "the same hex as entry %d", k + 1);
                break;
            }
        }
    }
}

// Bytes after the last unit record are not part of the scenario: the
// editor does not keep them, and a save drops them.
void checkTrailingBytes(Report &report, const ReadScenarioFile &file)
{
    const uint8_t *bytes = file.bytes;
    size_t end = HeaderDeploymentCount + 2 + 4 * size_t(bytes[HeaderDeploymentCount]) + ResourceBlockSize +
                 UnitRecordSize * size_t(bytes[HeaderCoreUnitCount] + bytes[HeaderAuxUnitCount] +
                                         bytes[HeaderAlliedUnitCount]);
    if (file.size > end)
        scenarioFinding(report, "trailing-bytes", NoHex, "file: ", "%zu bytes after the last unit record, which a save drops",
                        file.size - end);
}

void checkHexes(Report &report)
{
    for (int row = 0; row < mapRows(); row++)
        for (int column = 0; column < mapColumns(); column++) {
            const HexCell &cell = cellAt(column, row);
            Hex hex = {column, row};
            if (cell.tileIndex < 0 || cell.tileIndex >= tileCount)
                hexFinding(report, "tile-outside-table", hex, "tile %d outside the %d tiles", cell.tileIndex,
                           tileCount);
            if (cell.nameIndex < 0 || cell.nameIndex >= hexNameCount)
                hexFinding(report, "name-outside-table", hex, "name %d outside the %d hex names", cell.nameIndex,
                           hexNameCount);
            if (cell.ownerCountry >= CountryCount)
                hexFinding(report, "owner-outside-table", hex, "owner %d outside the %d countries", cell.ownerCountry,
                           int(CountryCount));
            if (cell.side != SideAxis && cell.side != SideAllied && cell.side != SideNeutral)
                hexFinding(report, "side", hex, "side %d is none of 0 (Axis), 1 (Allied) and 3 (neutral)", cell.side);
        }
}

}  // namespace

int UnitLayer(int slot)
{
    const UnitSlot &unit = unitAt(slot);
    if (isOnMap(unit.x, unit.y)) {
        const HexCell &cell = cellAt(unit.x, unit.y);
        if (cell.airUnit == slot)
            return LayerAir;
        if (cell.groundUnit == slot)
            return LayerGround;
    }
    return equipmentLayer(unit.equipment);
}

int FindScenarioProblems(const ReadScenarioFile *file, FindingSink sink, void *context)
{
    Report report = {sink, context, 0};
    checkUnits(report);
    checkCategoryMaximums(report);
    checkMarkerLimit(report, "victory", &HexCell::isVictory, VictoryHexLimit, true);
    checkMarkerLimit(report, "deployment", &HexCell::isDeployment, DeploymentHexLimit, false);
    checkScenarioDate(report);
    checkResourceTransports(report);
    if (file) {
        checkVictoryEntries(report, file->bytes);
        checkDeploymentEntries(report, file->bytes);
        checkTrailingBytes(report, *file);
    }
    checkHexes(report);
    return report.count;
}

int FindUnitsOffMap(FindingSink sink, void *context)
{
    Report report = {sink, context, 0};
    for (int i = 0; i < unitTable.unitCount && i < MaxUnits; i++)
        if (!isOnMap(unitAt(i).x, unitAt(i).y))
            unitFinding(report, "off-map", i, "off the %d x %d map", mapGrid.width, mapGrid.height);
    return report.count;
}
