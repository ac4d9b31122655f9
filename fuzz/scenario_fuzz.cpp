// Fuzzes the scenario reader on a map of any size with any equipment table
// (the input layout is ScenarioInput's). A scenario that loads is saved, and
// reading the saved file must give the same model again.
#include <cstdio>
#include <cstring>

#include "files/files.h"
#include "fuzz/fuzz_support.h"
#include "model/model.h"
#include "tests/test_support.h"

// What a load and a save leave, to compare with the second read.
struct ScenarioModel {
    MapGrid grid;
    UnitTable units;
    uint8_t header[ScenarioHeaderSize];
    uint8_t resources[ResourceBlockSize];
    VictoryHex victory[MaxVictoryHexes];
};
static ScenarioModel saved;

static void keepModel(ScenarioModel &model)
{
    model.grid = mapGrid;
    model.units = unitTable;
    memcpy(model.header, ScenarioImage, sizeof model.header);
    memcpy(model.resources, ResourceBlock, sizeof model.resources);
    memcpy(model.victory, VictoryHexList, sizeof model.victory);
}

// An empty entry's owner is not part of the file.
static bool sameVictoryList(const VictoryHex *a, const VictoryHex *b)
{
    for (int i = 0; i < MaxVictoryHexes; i++)
        if (a[i].x != b[i].x || a[i].y != b[i].y || (a[i].x >= 0 && a[i].owner != b[i].owner))
            return false;
    return true;
}

static const char *differenceFromSaved()
{
    if (!sameGrid(mapGrid, saved.grid))
        return "grid";
    if (!sameUnits(unitTable, saved.units))
        return "unit table";
    if (memcmp(ScenarioImage, saved.header, sizeof saved.header) != 0)
        return "header";
    if (memcmp(ResourceBlock, saved.resources, sizeof saved.resources) != 0)
        return "resource block";
    if (!sameVictoryList(VictoryHexList, saved.victory))
        return "victory list";
    return nullptr;
}

// The map as LOAD leaves it before the scenario is read.
static void emptyMap(int width, int height)
{
    clearGrid();
    mapGrid.width = width;
    mapGrid.height = height;
    resetUnitSlots();
    unitTable = UnitTable{};
    memset(ResourceBlock, 0, sizeof ResourceBlock);
}

static void useEquipment(const std::vector<bool> &airLayer)
{
    memset(EquipmentTable, 0, sizeof EquipmentTable);
    equipmentCount = int32_t(airLayer.size());
    for (size_t i = 0; i < airLayer.size(); i++)
        EquipmentTable[i].layer = airLayer[i];
}

static long fileSize(const char *name)
{
    FILE *file = fopen(name, "rb");
    if (!file)
        return -1;
    fseek(file, 0, SEEK_END);
    long size = ftell(file);
    fclose(file);
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    enterFuzzFolder();
    ScenarioInput input;
    if (!parseScenarioInput(data, size, input))
        return 0;
    useEquipment(input.airLayer);
    writeInput("Game001.scn", input.scenario, input.scenarioSize);
    emptyMap(input.width, input.height);
    ScenarioNumber = 1;
    if (LoadScenario() != 0)
        return 0;
    // The format's limits may refuse the save; a file of 5000 bytes or more
    // is refused by the reader: both are stated outcomes.
    if (!SaveScenarioFiles(0) || fileSize("Game000.scn") >= ScenarioImageSize)
        return 0;
    keepModel(saved);
    emptyMap(input.width, input.height);
    ScenarioNumber = 0;
    int status = LoadScenario();
    if (status != 0) {
        fprintf(stderr, "the saved scenario does not load again: status %d\n", status);
        abort();
    }
    if (const char *difference = differenceFromSaved()) {
        fprintf(stderr, "the saved scenario reads back with another %s\n", difference);
        abort();
    }
    return 0;
}
