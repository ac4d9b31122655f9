// The scenario check: what the game's limits or common sense forbid in the
// map and scenario the editor's readers loaded, one finding a line, naming
// the hex as C,R and, for a unit, its number in the unit table. Units come
// first in table order, then the limits of the scenario and the game, then
// the hexes row by row. Units off the map never get this far: the scenario
// reader refuses them, and the tool lists them on their own.
#include "cli/cli.h"

#include <cstdarg>

#include "dialogs/dialogs.h"
#include "files/files.h"
#include "model/model.h"

namespace {

// The limits the editor's marking tools show.
enum { VictoryHexLimit = 20, DeploymentHexLimit = 80 };

struct Hex {
    int column, row;
};

struct Report {
    FILE *out;
    int count;
};

void vfinding(Report &report, const char *prefix, const char *format, va_list arguments)
{
    fputs(prefix, report.out);
    vfprintf(report.out, format, arguments);
    fputc('\n', report.out);
    report.count++;
}

void unitFinding(Report &report, int i, const char *format, ...) PRINTF_LIKE(3, 4);
void unitFinding(Report &report, int i, const char *format, ...)
{
    char prefix[48];
    snprintf(prefix, sizeof prefix, "unit %d at %d,%d: ", i, unitAt(i).x, unitAt(i).y);
    va_list arguments;
    va_start(arguments, format);
    vfinding(report, prefix, format, arguments);
    va_end(arguments);
}

void hexFinding(Report &report, int column, int row, const char *format, ...) PRINTF_LIKE(4, 5);
void hexFinding(Report &report, int column, int row, const char *format, ...)
{
    char prefix[32];
    snprintf(prefix, sizeof prefix, "hex %d,%d: ", column, row);
    va_list arguments;
    va_start(arguments, format);
    vfinding(report, prefix, format, arguments);
    va_end(arguments);
}

const char *const CategoryNames[3] = {"core", "auxiliary", "allied"};
const char *const LayerNames[2] = {"ground", "air"};

bool isEquipment(int index) { return index >= 1 && index < equipmentCount && index < MaxEquipment; }

// Transports: 0 is none.
bool isTransportOrNone(int index) { return index == 0 || isEquipment(index); }

// The scenario reader puts a unit on the air layer for any nonzero layer byte.
int readerLayer(const UnitSlot &slot) { return equipmentAt(slot.equipment).layer != 0 ? LayerAir : LayerGround; }

void checkIndexes(Report &report, int i)
{
    const UnitSlot &slot = unitAt(i);
    if (slot.equipment < 1)
        unitFinding(report, i, "no equipment (equipment %d)", slot.equipment);
    else if (!isEquipment(slot.equipment))
        unitFinding(report, i, "equipment %d outside the %d equipment records", slot.equipment, equipmentCount);
    if (!isTransportOrNone(slot.transport))
        unitFinding(report, i, "transport %d outside the %d equipment records", slot.transport, equipmentCount);
    if (!isTransportOrNone(slot.auxTransport))
        unitFinding(report, i, "auxiliary transport %d outside the %d equipment records", slot.auxTransport,
                     equipmentCount);
    if (slot.country >= CountryCount)
        unitFinding(report, i, "country %d outside the %d countries", slot.country, int(CountryCount));
}

// The reader and the unit tools agree on layer bytes 0 (ground) and 1 (air)
// only; a unit of any other is on the air layer, where the tools will not
// let it be placed again.
void checkLayer(Report &report, int i)
{
    const UnitSlot &slot = unitAt(i);
    if (!isEquipment(slot.equipment))
        return;
    int layer = equipmentAt(slot.equipment).layer;
    if (layer > 1)
        unitFinding(report, i, "on the air layer, but its equipment's layer is %d, not 1 (air)", layer);
}

// Of two units of one layer on one hex, the hex shows the later one.
void checkHidden(Report &report, int i)
{
    const UnitSlot &slot = unitAt(i);
    if (!isOnMap(slot.x, slot.y))
        return;
    const HexCell &cell = cellAt(slot.x, slot.y);
    int layer = readerLayer(slot);
    int shown = layer == LayerAir ? cell.airUnit : cell.groundUnit;
    if (shown != i)
        unitFinding(report, i, "a second %s unit on the hex, hidden by unit %d", LayerNames[layer], shown);
}

void checkDate(Report &report, int i, const char *role, int equipment)
{
    if (!isEquipment(equipment))
        return;
    const EquipmentRecord &record = equipmentAt(equipment);
    int day = ScenarioImage[HeaderScenarioDay], month = ScenarioImage[HeaderScenarioMonth],
        year = ScenarioImage[HeaderScenarioYear];
    if (availableAt(record, month, year))
        return;
    char name[4 * NameSize + 3];
    QuotedName(record.name, name, sizeof name);
    bool early = 12 * year + month < 12 * record.availYear + record.availMonth;
    if (early)
        unitFinding(report, i, "%s%s not available before %02d/%02d, the scenario's date is %02d/%02d/%02d", role,
                     name, record.availMonth, record.availYear, day, month, year);
    else
        unitFinding(report, i, "%s%s no longer available after %02d, the scenario's date is %02d/%02d/%02d", role,
                     name, record.endYear, day, month, year);
}

void checkUnits(Report &report)
{
    for (int i = 0; i < unitTable.unitCount && i < MaxUnits; i++) {
        checkIndexes(report, i);
        checkLayer(report, i);
        checkHidden(report, i);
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
                unitFinding(report, i, "%s unit %d of %d, beyond the scenario's maximum of %d",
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
    Hex first = {-1, -1};
    for (int a = 0; a < outer; a++)
        for (int b = 0; b < inner; b++) {
            Hex hex = byColumn ? Hex{a, b} : Hex{b, a};
            if (cellAt(hex.column, hex.row).*marker && ++total == limit + 1)
                first = hex;
        }
    if (total > limit)
        hexFinding(report, first.column, first.row, "%s hex %d of %d, beyond the game's limit of %d", what,
                   limit + 1, total, limit);
}

void checkHexes(Report &report)
{
    for (int row = 0; row < mapRows(); row++)
        for (int column = 0; column < mapColumns(); column++) {
            const HexCell &cell = cellAt(column, row);
            if (cell.tileIndex < 0 || cell.tileIndex >= tileCount)
                hexFinding(report, column, row, "tile %d outside the %d tiles", cell.tileIndex, tileCount);
            if (cell.nameIndex < 0 || cell.nameIndex >= hexNameCount)
                hexFinding(report, column, row, "name %d outside the %d hex names", cell.nameIndex, hexNameCount);
            if (cell.ownerCountry >= CountryCount)
                hexFinding(report, column, row, "owner %d outside the %d countries", cell.ownerCountry,
                            int(CountryCount));
        }
}

}  // namespace

int CheckScenario(FILE *out)
{
    Report report = {out, 0};
    checkUnits(report);
    checkCategoryMaximums(report);
    checkMarkerLimit(report, "victory", &HexCell::isVictory, VictoryHexLimit, true);
    checkMarkerLimit(report, "deployment", &HexCell::isDeployment, DeploymentHexLimit, false);
    checkHexes(report);
    return report.count;
}

int ReportUnitsOffMap(FILE *out)
{
    Report report = {out, 0};
    for (int i = 0; i < unitTable.unitCount && i < MaxUnits; i++)
        if (!isOnMap(unitAt(i).x, unitAt(i).y))
            unitFinding(report, i, "off the %d x %d map", mapGrid.width, mapGrid.height);
    return report.count;
}
