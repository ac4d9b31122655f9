// thessfuzzseeds FOLDER: writes the fuzzers' seed inputs into FOLDER/shapes,
// FOLDER/equipment, FOLDER/names, FOLDER/map and FOLDER/scenario: the files
// of the demo data set, a small file of each format, which mutates faster,
// and the largest file of each format, at and past its limits, so that the
// fuzzers start from every size the readers must handle.
#include <cstddef>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "demo/demo.h"
#include "fuzz/fuzz_support.h"
#include "tests/test_support.h"

// The layer byte of every record of an equipment file, as the input's bits.
static std::vector<bool> airLayers(const std::vector<uint8_t> &equipment)
{
    std::vector<bool> layers;
    size_t count = equipment.size() < 2 ? 0 : size_t(equipment[0] | equipment[1] << 8);
    for (size_t i = 0; i < count && 2 + 50 * i + 34 < equipment.size(); i++)
        layers.push_back(equipment[2 + 50 * i + 34] != 0);
    return layers;
}

// The shape file with a gap of zeros between its offset table and its
// images: they lie past the reader's 1 MiB window, which it then reads a
// window at a time, and one of them straddles the window's edge.
static std::vector<uint8_t> imagesMovedBy(std::vector<uint8_t> shapes, size_t gap)
{
    if (shapes.size() < 8)
        return {};
    auto get32 = [&](size_t at) {
        return uint32_t(shapes[at] | shapes[at + 1] << 8 | shapes[at + 2] << 16 | uint32_t(shapes[at + 3]) << 24);
    };
    size_t count = get32(4);
    size_t tableEnd = 8 + 8 * count;
    if (tableEnd > shapes.size())
        return {};
    for (size_t i = 0; i < count; i++) {
        uint32_t offset = get32(8 + 8 * i) + uint32_t(gap);
        for (int b = 0; b < 4; b++)
            shapes[8 + 8 * i + b] = uint8_t(offset >> (8 * b));
    }
    shapes.insert(shapes.begin() + std::ptrdiff_t(tableEnd), gap, 0);
    return shapes;
}

// A scenario file one byte past the largest the reader takes (5000 bytes
// and more are refused).
static std::vector<uint8_t> pastScenarioLimit(std::vector<uint8_t> scenario)
{
    scenario.resize(5001, 0);
    return scenario;
}

static demo::ShapeImage smallImage(int left, int top, int bottom, std::vector<uint8_t> codes)
{
    demo::ShapeImage image;
    image.boxLeft = left;
    image.boxTop = top;
    image.boxBottom = bottom;
    image.codes = std::move(codes);
    return image;
}

// Small enough for every mutation to count: a 3 x 2 map, and a scenario on
// it with markers and one unit of each category, the allied one in the air.
static demo::Map smallMap()
{
    demo::Map map;
    map.resize(3, 2);
    for (int i = 0; i < 6; i++) {
        map.tileIndex[i] = int16_t(i);
        map.terrainType[i] = int16_t(-1 - i);
        map.ownerCountry[i] = uint8_t(i);
        map.nameIndex[i] = int16_t(300 * i);
    }
    return map;
}

static demo::Scenario smallScenario()
{
    demo::Scenario s;
    s.victory = {{0, 0}, {2, 1}};
    s.deployment = {{1, 1}};
    s.core = {demo::Unit{1, 0, 3, 0, 1, 0, 10, 0, 0}};
    s.aux = {demo::Unit{1, 0, 4, 0, 2, 1, 10, 0, 0}};
    s.allied = {demo::Unit{2, 0, 5, 0, 1, 0, 10, 0, 0}};
    return s;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: thessfuzzseeds FOLDER\n");
        return 2;
    }
    std::string top = argv[1];
    std::string demoFolder = top + "/demo-data", largestFolder = top + "/largest-data";
    mkdir(top.c_str(), 0777);
    mkdir(demoFolder.c_str(), 0777);
    mkdir(largestFolder.c_str(), 0777);
    if (!demo::writeDemoData(demoFolder) || !demo::writeLargestData(largestFolder)) {
        fprintf(stderr, "could not write the demo data sets into %s\n", top.c_str());
        return 1;
    }
    auto demoFile = [&](const char *name) { return readBytes(demoFolder + "/" + name); };
    auto largestFile = [&](const char *name) { return readBytes(largestFolder + "/" + name); };
    std::vector<uint8_t> largestScenario = largestFile("Game001.scn");
    std::vector<bool> largestLayers = airLayers(largestFile("thesequp.eqp"));

    struct Seed {
        const char *target;
        const char *name;
        std::vector<uint8_t> bytes;
    };
    demo::Map map = smallMap();
    const Seed seeds[] = {
        {"shapes", "tacmap", demoFile("tacmap.shp")},
        {"shapes", "tacicons", demoFile("tacicons.shp")},
        {"shapes", "flags", demoFile("flags.shp")},
        {"shapes", "past-window", imagesMovedBy(largestFile("tacicons.shp"), 600 * 1024)},
        {"shapes", "small",
         demo::shapeFileBytes({smallImage(2, 0, 1, {4, 7, 1, 3, 5, 0, 9, 0, 6, 8, 0}),
                               smallImage(-4, -2, 3, {5, 1, 2, 3, 0, 1, 9, 0, 254, 4, 0, 2})})},
        {"equipment", "demo", demoFile("thesequp.eqp")},
        {"equipment", "largest", largestFile("thesequp.eqp")},
        {"equipment", "small", demo::equipmentFileBytes(std::vector<demo::Equipment>(3))},
        {"names", "demo", demoFile("Mapnames.str")},
        {"names", "largest", largestFile("Mapnames.str")},
        {"names", "small", demo::hexNameFileBytes({"Alpha", "Twenty characters!!!", "", "Omega"})},
        {"map", "demo", mapInput(demoFile("Map01.set"), demoFile("Map01.stm"))},
        {"map", "largest", mapInput(largestFile("Map01.set"), largestFile("Map01.stm"))},
        {"map", "small", mapInput(demo::mapSetBytes(map, 0), demo::mapStmBytes(map))},
        {"scenario", "demo",
         scenarioInput(40, 30, airLayers(demoFile("thesequp.eqp")), demoFile("Game001.scn"))},
        {"scenario", "largest", scenarioInput(71, 54, largestLayers, largestScenario)},
        {"scenario", "past-limit", scenarioInput(71, 54, largestLayers, pastScenarioLimit(largestScenario))},
        {"scenario", "small", scenarioInput(3, 2, {false, false, true}, demo::scenarioFileBytes(smallScenario()))},
    };
    bool ok = true;
    for (const Seed &seed : seeds) {
        std::string folder = top + "/" + seed.target;
        mkdir(folder.c_str(), 0777);
        ok = !seed.bytes.empty() && demo::writeFile(folder + "/" + seed.name, seed.bytes) && ok;
    }
    if (!ok)
        fprintf(stderr, "could not write every seed into %s\n", top.c_str());
    return ok ? 0 : 1;
}
