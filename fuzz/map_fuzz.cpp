// Fuzzes the map reader: the first two input bytes give the length of the
// .set part, the rest is the .stm file. A load is followed by both saves.
#include "files/files.h"
#include "fuzz/fuzz_support.h"
#include "model/model.h"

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
    if (loadMap(1) == 0) {
        saveMapSet(0);
        saveMapStm(0);
    }
    return 0;
}
