// Fuzzes the map reader (the input layout is mapInput's). A map that loads
// is saved as both files, and reading the saved files must give the same
// grid again.
#include <cstdio>

#include "files/files.h"
#include "fuzz/fuzz_support.h"
#include "model/model.h"
#include "tests/test_support.h"

static MapGrid firstRead;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    enterFuzzFolder();
    if (size < 2)
        return 0;
    size_t setSize = size_t(data[0] | data[1] << 8);
    data += 2;
    size -= 2;
    if (setSize > size)
        setSize = size;
    writeInput("Map01.set", data, setSize);
    writeInput("Map01.stm", data + setSize, size - setSize);
    clearGrid();
    mapGrid.width = mapGrid.height = 0;
    if (loadMap(1) != 0)
        return 0;
    if (!SaveScenarioFiles(0)) {
        fprintf(stderr, "a map that loaded could not be saved\n");
        abort();
    }
    firstRead = mapGrid;
    clearGrid();
    if (loadMap(0) != 0 || !sameGrid(mapGrid, firstRead)) {
        fprintf(stderr, "the saved map reads back differently\n");
        abort();
    }
    return 0;
}
