// Fuzzes the three shape file loaders with one input as all three files.
#include <initializer_list>

#include "files/files.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    enterFuzzFolder();
    for (const char *name : {"tacmap.shp", "tacicons.shp", "flags.shp"})
        writeInput(name, data, size);
    libraryWithoutDisplay();
    loadTiles();
    libraryWithoutDisplay();
    loadUnitIcons();
    libraryWithoutDisplay();
    loadFlags();
    return 0;
}
