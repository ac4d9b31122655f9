// The text form of a scenario and its map, for reading and for version
// control: every line stands for itself (a field and its value, a hex, a
// unit, a row of a map plane), in a fixed order, so the same data give the
// same bytes and one changed field changes one line, or two when a second
// line shows the same value (the owner or place name of a marked hex).
#include "cli/cli.h"

#include "dialogs/dialogs.h"
#include "files/files.h"
#include "model/model.h"

namespace {

struct Field {
    const char *name;
    int offset;
    int size;  // 1: unsigned byte; 2: signed 16-bit, little-endian
};

// The header's fields by name, in file order, besides the ten countries and
// the bytes the game leaves uninterpreted (10, 11 and 36), which dumpHeader
// writes around them; the victory entries show as the victory hexes.
const Field HeaderFields[] = {
    {"axisIconDirection", HeaderAxisIconDirection, 2},
    {"axisStance", HeaderAxisStance, 1},
    {"alliedStance", HeaderAlliedStance, 1},
    {"weatherFront", HeaderWeatherFront, 1},
    {"scenarioLocale", HeaderScenarioLocale, 1},
    {"maxCoreUnits", HeaderMaxCoreUnits, 1},
    {"maxAuxUnits", HeaderMaxAuxUnits, 1},
    {"maxAlliedUnits", HeaderMaxAlliedUnits, 1},
    {"turns", HeaderTurns, 1},
    {"scenarioDay", HeaderScenarioDay, 1},
    {"scenarioMonth", HeaderScenarioMonth, 1},
    {"scenarioYear", HeaderScenarioYear, 1},
    {"turnsPerDay", HeaderTurnsPerDay, 1},
    {"daysPerTurn", HeaderDaysPerTurn, 1},
    {"axisAiPrestigeAmount", HeaderAxisAiPrestigeAmount, 2},
    {"alliedAiPrestigeAmount", HeaderAlliedAiPrestigeAmount, 2},
    {"axisAiPrestigeTurns", HeaderAxisAiPrestigeTurns, 1},
    {"alliedAiPrestigeTurns", HeaderAlliedAiPrestigeTurns, 1},
    {"coreUnitCount", HeaderCoreUnitCount, 1},
    {"alliedUnitCount", HeaderAlliedUnitCount, 1},
    {"auxUnitCount", HeaderAuxUnitCount, 1},
};

const Field ResourceFields[] = {
    {"axisStartPrestige", ResourceAxisStartPrestige, 2},
    {"alliedStartPrestige", ResourceAlliedStartPrestige, 2},
    {"axisAirTransportNumber", ResourceAxisAirTransportNumber, 1},
    {"alliedAirTransportNumber", ResourceAlliedAirTransportNumber, 1},
    {"axisSeaTransportNumber", ResourceAxisSeaTransportNumber, 1},
    {"alliedSeaTransportNumber", ResourceAlliedSeaTransportNumber, 1},
    {"axisAirTransportType", ResourceAxisAirTransportType, 2},
    {"alliedAirTransportType", ResourceAlliedAirTransportType, 2},
    {"axisSeaTransportType", ResourceAxisSeaTransportType, 2},
    {"alliedSeaTransportType", ResourceAlliedSeaTransportType, 2},
};

enum { HeaderUnusedPair = 10, HeaderUnusedByte = 36, CountryCodes = 10 };

int fieldValue(const uint8_t *bytes, const Field &field)
{
    if (field.size == 1)
        return bytes[field.offset];
    return int16_t(bytes[field.offset] | bytes[field.offset + 1] << 8);
}

void dumpFields(FILE *out, const uint8_t *bytes, const Field *fields, size_t count)
{
    for (size_t i = 0; i < count; i++)
        fprintf(out, "%s %d\n", fields[i].name, fieldValue(bytes, fields[i]));
}

void dumpHeader(FILE *out)
{
    fprintf(out, "\n[header]\ncountries");
    for (int i = 0; i < CountryCodes; i++)
        fprintf(out, " %d", ScenarioImage[HeaderCountries + i]);
    fprintf(out, "\nunused10 %d %d\n", ScenarioImage[HeaderUnusedPair], ScenarioImage[HeaderUnusedPair + 1]);
    dumpFields(out, ScenarioImage, HeaderFields, sizeof HeaderFields / sizeof HeaderFields[0]);
    fprintf(out, "unused36 %d\n", ScenarioImage[HeaderUnusedByte]);
    fprintf(out, "deploymentCount %d\n",
            ScenarioImage[HeaderDeploymentCount] | ScenarioImage[HeaderDeploymentCount + 1] << 8);
    fprintf(out, "\n[resources]\n");
    dumpFields(out, ResourceBlock, ResourceFields, sizeof ResourceFields / sizeof ResourceFields[0]);
}

// The index, and the record's name when the index names one.
void printEquipment(FILE *out, const char *role, int index)
{
    fprintf(out, " %s %d", role, index);
    if (index >= 1 && index < equipmentCount && index < MaxEquipment) {
        char name[4 * NameSize + 3];
        fprintf(out, " %s", QuotedName(equipmentName(index), name, sizeof name));
    }
}

// The hex's place name, when it has one.
void printHexName(FILE *out, const HexCell &cell)
{
    const char *text = hexName(cell.nameIndex);
    char name[4 * NameSize + 3];
    if (*text)
        fprintf(out, " %s", QuotedName(text, name, sizeof name));
}

// The markers as the editor holds them, in the order a save writes them:
// victory hexes by column, deployment hexes by row.
void dumpMarkers(FILE *out)
{
    fprintf(out, "\n[victory hexes]\n");
    for (int column = 0; column < mapColumns(); column++)
        for (int row = 0; row < mapRows(); row++) {
            const HexCell &cell = cellAt(column, row);
            if (!cell.isVictory)
                continue;
            fprintf(out, "victory %d,%d owner %d", column, row, cell.ownerCountry);
            printHexName(out, cell);
            fputc('\n', out);
        }
    fprintf(out, "\n[deployment hexes]\n");
    for (int row = 0; row < mapRows(); row++)
        for (int column = 0; column < mapColumns(); column++) {
            const HexCell &cell = cellAt(column, row);
            if (!cell.isDeployment)
                continue;
            fprintf(out, "deployment %d,%d", column, row);
            printHexName(out, cell);
            fputc('\n', out);
        }
}

void dumpUnit(FILE *out, int i)
{
    const UnitSlot &slot = unitAt(i);
    fprintf(out, "unit %d at %d,%d", i, slot.x, slot.y);
    printEquipment(out, "equipment", slot.equipment);
    printEquipment(out, "transport", slot.transport);
    printEquipment(out, "auxTransport", slot.auxTransport);
    char name[4 * CountryNameSize + 3];
    fprintf(out, " country %d %s strength %d entrenchment %d experience %d\n", slot.country,
            QuotedName(countryName(slot.country), name, sizeof name), slot.strength, slot.entrenchment,
            slot.experience);
}

void dumpUnits(FILE *out)
{
    static const char *const sections[3] = {"core units", "auxiliary units", "allied units"};
    for (int category = CategoryCore; category <= CategoryAllied; category++) {
        fprintf(out, "\n[%s]\n", sections[category]);
        for (int i = 0; i < unitTable.unitCount && i < MaxUnits; i++)
            if (unitAt(i).category == category)
                dumpUnit(out, i);
    }
}

// One line per row of a plane, every value with a fixed minimum width so
// that the columns line up.
template <typename Value>
void dumpPlane(FILE *out, const char *name, Value HexCell::*field, int width)
{
    fprintf(out, "\n[%s]\n", name);
    for (int row = 0; row < mapRows(); row++) {
        fprintf(out, "%s %2d:", name, row);
        for (int column = 0; column < mapColumns(); column++)
            fprintf(out, " %*d", width, int(cellAt(column, row).*field));
        fputc('\n', out);
    }
}

// The planes in the order the map files hold them: the .set file's five,
// then the .stm file's terrain types.
void dumpMap(FILE *out)
{
    dumpPlane(out, "nameIndex", &HexCell::nameIndex, 4);
    dumpPlane(out, "roads", &HexCell::roads, 3);
    dumpPlane(out, "ownerCountry", &HexCell::ownerCountry, 2);
    dumpPlane(out, "side", &HexCell::side, 1);
    dumpPlane(out, "tileIndex", &HexCell::tileIndex, 3);
    dumpPlane(out, "terrainType", &HexCell::terrainType, 3);
}

}  // namespace

void DumpScenario(FILE *out)
{
    fprintf(out, "scenario %d\nmap %d x %d\n", ScenarioNumber, mapGrid.width, mapGrid.height);
    dumpHeader(out);
    dumpMarkers(out);
    dumpUnits(out);
    dumpMap(out);
}
