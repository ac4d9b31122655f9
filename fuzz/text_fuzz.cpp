// Fuzzes the reader of the scenario's text form (thessedit-build's): any
// input is either refused with errors that name their lines, or makes files
// that the editor's readers take and that read back to the same model,
// whose dump reads again without a word of complaint to that model once more.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/cli.h"
#include "files/files.h"
#include "fuzz/fuzz_support.h"
#include "model/model.h"
#include "platform/platform.h"
#include "tests/test_support.h"

struct Model {
    MapGrid grid;
    UnitTable units;
    uint8_t header[ScenarioHeaderSize];
    uint8_t resources[ResourceBlockSize];
};
static Model built, loaded;

static void keep(Model &model)
{
    model.grid = mapGrid;
    model.units = unitTable;
    memcpy(model.header, ScenarioImage, sizeof model.header);
    memcpy(model.resources, ResourceBlock, sizeof model.resources);
}

static bool same(const Model &a, const Model &b)
{
    return sameGrid(a.grid, b.grid) && sameUnits(a.units, b.units) &&
           memcmp(a.header, b.header, sizeof a.header) == 0 && memcmp(a.resources, b.resources, sizeof a.resources) == 0;
}

[[noreturn]] static void fail(const char *what)
{
    fprintf(stderr, "%s\n", what);
    abort();
}

// A few records and names, so that names are checked against something.
static void useSmallTables()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const char *const names[] = {"None", "Rifles", "Tank", "Fighter", "Truck"};
    equipmentCount = 5;
    for (int i = 0; i < 5; i++) {
        snprintf(EquipmentTable[i].name, sizeof EquipmentTable[i].name, "%s", names[i]);
        EquipmentTable[i].layer = i == 3;
    }
    hexNameCount = 3;
    snprintf(HexNameTable[1], sizeof HexNameTable[1], "Alpha");
    snprintf(HexNameTable[2], sizeof HexNameTable[2], "Bravo");
}

// Every message reads "fuzz:LINE: ..." with a line from 1; returns whether
// one of them is an error.
static bool checkMessages(char *messages)
{
    bool anError = false;
    for (char *line = strtok(messages, "\n"); line; line = strtok(nullptr, "\n")) {
        int number = 0, length = 0;
        if (sscanf(line, "fuzz:%d: %n", &number, &length) != 1 || number < 1 || length == 0)
            fail("a message without its line");
        anError = anError || strncmp(line + length, "warning: ", 9) != 0;
    }
    return anError;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    enterFuzzFolder();
    useSmallTables();
    char *messages = nullptr;
    size_t messagesSize = 0;
    FILE *out = open_memstream(&messages, &messagesSize);
    int errors = ReadScenarioText(reinterpret_cast<const char *>(data), size, "fuzz", out);
    fclose(out);
    bool reportedError = checkMessages(messages);
    free(messages);
    if (errors > 0) {
        if (!reportedError)
            fail("errors counted but none reported");
        return 0;
    }
    if (reportedError)
        fail("an error reported but not counted");

    // Built as thessedit-build builds it, and read back as LOAD reads it.
    ScenarioNumber = 1;
    SavedBytes scenario = buildScenarioBytes(), stm = buildMapStmBytes(), set = buildMapSetBytes();
    if (!scenario.data)
        fail("a text the format cannot hold was taken");
    if (scenario.size >= ScenarioImageSize)
        fail("a scenario file the reader refuses was built");
    keep(built);
    const GameFileBytes files[] = {{"Game001.scn", scenario.data, scenario.size},
                                   {"Map01.stm", stm.data, stm.size},
                                   {"Map01.set", set.data, set.size}};
    if (!writeGameFileGroup(files, 3))
        fail("the files could not be written");
    clearGrid();
    unitTable = UnitTable{};
    if (loadMap(1) != 0 || LoadScenario() != 0)
        fail("the built files do not load");
    keep(loaded);
    if (!same(built, loaded))
        fail("the built files read back to another model");

    // The dump of what was read reads again, without complaint, to the same.
    char *dump = nullptr;
    size_t dumpSize = 0;
    out = open_memstream(&dump, &dumpSize);
    DumpScenario(out);
    fclose(out);
    messages = nullptr;
    out = open_memstream(&messages, &messagesSize);
    errors = ReadScenarioText(dump, dumpSize, "fuzz", out);
    fclose(out);
    bool complaint = messagesSize > 0;
    free(messages);
    free(dump);
    if (errors > 0 || complaint)
        fail("the dump of the built files does not read back cleanly");
    RebuildVictoryHexList();
    ScenarioNumber = 1;
    buildScenarioBytes();  // the header's counts and victory list, as the files have them
    keep(built);
    if (!same(built, loaded))
        fail("the dump reads back to another model");
    return 0;
}
