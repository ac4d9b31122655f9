// Fuzzes the hex-name reader and the lookups behind it.
#include <cstring>

#include "files/files.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    enterFuzzFolder();
    writeInput("Mapnames.str", data, size);
    loadHexNames();
    // Every lookup, inside and outside the table, must stay in bounds.
    static volatile size_t sink;
    for (int i = -1; i <= MaxHexNames; i++)
        sink = sink + strlen(hexName(i));
    return 0;
}
