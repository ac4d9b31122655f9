// The text form of a scenario and its map, for reading, for version control
// and for thessedit-build: every line stands for itself (a field and its
// value, a hex, a unit, a row of a map plane), in a fixed order, so the same
// data give the same bytes and one changed field changes one line, or two
// when a second line shows the same value (the owner or place name of a
// marked hex). Settings show as the scenario dialog shows them, the number
// first; the date as month/day/year.
#include "cli/cli.h"

#include "files/files.h"
#include "model/model.h"

namespace {

// A field's value, with the dialog's words for it where it has them.
void dumpField(FILE *out, const uint8_t *bytes, const TextField &field)
{
    if (field.size == FieldDate) {
        char date[16];
        FormatScenarioDate(date, sizeof date, bytes[HeaderScenarioMonth], bytes[HeaderScenarioDay],
                           bytes[HeaderScenarioYear]);
        fprintf(out, "%s %s\n", field.name, date);
        return;
    }
    int value = TextFieldValue(bytes, field);
    const char *label = field.label ? field.label(value) : nullptr;
    if (label)
        fprintf(out, "%s %d \"%s\"\n", field.name, value, label);
    else
        fprintf(out, "%s %d\n", field.name, value);
}

void dumpHeader(FILE *out)
{
    fprintf(out, "\n[header]\ncountries");
    for (int i = 0; i < CountryCodes; i++)
        fprintf(out, " %d", ScenarioImage[HeaderCountries + i]);
    fprintf(out, "\nunused10 %d %d\n", ScenarioImage[HeaderUnusedPair], ScenarioImage[HeaderUnusedPair + 1]);
    for (int i = 0; i < HeaderTextFieldCount; i++)
        dumpField(out, ScenarioImage, HeaderTextFields[i]);
    fprintf(out, "deploymentCount %d\n",
            ScenarioImage[HeaderDeploymentCount] | ScenarioImage[HeaderDeploymentCount + 1] << 8);
    fprintf(out, "\n[resources]\n");
    for (int i = 0; i < ResourceTextFieldCount; i++)
        dumpField(out, ResourceBlock, ResourceTextFields[i]);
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
    fprintf(out, "# thessedit scenario text, version %d: thessedit-build N FILE makes scenario N of it\n",
            int(ScenarioTextVersion));
    fprintf(out, "scenario %d\nmap %d x %d\n", ScenarioNumber, mapGrid.width, mapGrid.height);
    dumpHeader(out);
    dumpMarkers(out);
    dumpUnits(out);
    dumpMap(out);
}
