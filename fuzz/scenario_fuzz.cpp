// Fuzzes the scenario reader on a fixed 9 x 7 map with one air and one
// ground equipment, then saves what it read.
#include <cstring>

#include "files/files.h"
#include "fuzz/fuzz_support.h"
#include "model/model.h"

static void prepareMapAndEquipment()
{
    uint8_t equipment[2 + 3 * EquipmentRecordSize] = {3, 0};
    equipment[2 + 2 * EquipmentRecordSize + 34] = 1;  // record 2 is an air unit
    writeInput("thesequp.eqp", equipment, sizeof equipment);
    loadEquipment();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    enterFuzzFolder();
    static bool prepared = false;
    if (!prepared) {
        prepareMapAndEquipment();
        prepared = true;
    }
    writeInput("Game001.scn", data, size);
    clearGrid();
    mapGrid.width = 9;
    mapGrid.height = 7;
    resetUnitSlots();
    ScenarioNumber = 1;
    if (LoadScenario() == 0)
        SaveScenario(0);
    return 0;
}
