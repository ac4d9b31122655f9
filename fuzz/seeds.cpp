// thessfuzzseeds FOLDER: writes the fuzzers' seed inputs into FOLDER/shapes,
// FOLDER/equipment, FOLDER/names, FOLDER/map and FOLDER/scenario: the files
// of the demo data set, and a small file of each format, which mutates
// faster.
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
    std::string demoFolder = top + "/demo-data";
    mkdir(top.c_str(), 0777);
    mkdir(demoFolder.c_str(), 0777);
    if (!demo::writeDemoData(demoFolder)) {
        fprintf(stderr, "could not write the demo data into %s\n", demoFolder.c_str());
        return 1;
    }
    auto demoFile = [&](const char *name) { return readBytes(demoFolder + "/" + name); };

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
        {"shapes", "small",
         demo::shapeFileBytes({smallImage(2, 0, 1, {4, 7, 1, 3, 5, 0, 9, 0, 6, 8, 0}),
                               smallImage(-4, -2, 3, {5, 1, 2, 3, 0, 1, 9, 0, 254, 4, 0, 2})})},
        {"equipment", "demo", demoFile("thesequp.eqp")},
        {"equipment", "small", demo::equipmentFileBytes(std::vector<demo::Equipment>(3))},
        {"names", "demo", demoFile("Mapnames.str")},
        {"names", "small", demo::hexNameFileBytes({"Alpha", "Twenty characters!!!", "", "Omega"})},
        {"map", "demo", mapInput(demoFile("Map01.set"), demoFile("Map01.stm"))},
        {"map", "small", mapInput(demo::mapSetBytes(map, 0), demo::mapStmBytes(map))},
        {"scenario", "demo",
         scenarioInput(40, 30, airLayers(demoFile("thesequp.eqp")), demoFile("Game001.scn"))},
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
