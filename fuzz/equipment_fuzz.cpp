// Fuzzes the equipment reader and the lookups behind it.
#include <cstring>

#include "files/files.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    enterFuzzFolder();
    writeInput("thesequp.eqp", data, size);
    loadEquipment();
    // Every lookup, inside and outside the table, must stay in bounds.
    static volatile size_t sink;
    for (int i = -1; i <= MaxEquipment; i++)
        sink = sink + strlen(equipmentName(i)) + equipmentAt(i).layer;
    return 0;
}
