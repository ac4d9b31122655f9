// Fuzzes the equipment and hex-name readers and the lookups behind them.
#include <cstring>

#include "files/files.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    enterFuzzFolder();
    writeInput("thesequp.eqp", data, size);
    writeInput("Mapnames.str", data, size);
    loadEquipment();
    loadHexNames();
    // Every lookup, inside and outside the tables, must stay in bounds.
    static volatile size_t sink;
    for (int i = -1; i <= MaxHexNames; i++)
        sink = sink + strlen(equipmentName(i)) + strlen(hexName(i));
    return 0;
}
