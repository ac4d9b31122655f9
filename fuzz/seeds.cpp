// thessfuzzseeds FOLDER: writes the fuzzers' seed inputs into FOLDER/shapes,
// FOLDER/equipment, FOLDER/names, FOLDER/map, FOLDER/scenario, FOLDER/text
// and FOLDER/recovery: the files of the demo data set (for text, its dump;
// for recovery, a copy of its scenario in either version), a small
// file of each format, which mutates faster, and the largest file of each
// format, at and past its limits, so that the fuzzers start from every size
// the readers must handle.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "cli/cli.h"
#include "demo/demo.h"
#include "files/files.h"
#include "shell/shell.h"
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

// Scenario 1 of a data set's folder as text, as thessedit-dump writes it.
static std::vector<uint8_t> dumpText(const std::string &folder)
{
    std::vector<uint8_t> text;
    char previous[4096];
    if (!getcwd(previous, sizeof previous) || chdir(folder.c_str()) != 0)
        return text;
    if (ReadDataFiles("1") == 0) {
        FILE *out = fopen("demo.txt", "wb");
        if (out) {
            DumpScenario(out);
            fclose(out);
            text = readBytes("demo.txt");
        }
    }
    if (chdir(previous) != 0)
        text.clear();
    return text;
}

// A recovery fuzzer's input for scenario 1 of a data set's folder: its first
// byte asks for the version (odd for 1), then the copy's body.
static std::vector<uint8_t> recoveryInput(const std::string &folder, int version)
{
    std::vector<uint8_t> input;
    char previous[4096];
    if (!getcwd(previous, sizeof previous) || chdir(folder.c_str()) != 0)
        return input;
    static RecoveryCopy copy;
    static uint8_t bytes[RecoveryCopyCapacity];
    if (ReadDataFiles("1") == 0) {
        copy = RecoveryCopy{};
        snprintf(copy.writer, sizeof copy.writer, "pid 1");
        BuildWholeScenario(copy.scenario);
        size_t size = EncodeRecoveryCopy(copy, bytes, sizeof bytes);
        const uint8_t *body = static_cast<const uint8_t *>(memchr(bytes, '\n', size));
        if (size && body) {
            std::string text(reinterpret_cast<const char *>(body + 1), bytes + size - body - 1);
            if (version == 1) {  // the first version had no nanoseconds and no layout lines
                for (const char *line : {"nanoseconds ", "core ", "auxiliary ", "allied ", "deployment "}) {
                    size_t at = text.find(std::string("\n") + line);
                    text.erase(at + 1, text.find('\n', at + 1) - at);
                }
            }
            input.push_back(uint8_t(version == 1));
            input.insert(input.end(), text.begin(), text.end());
        }
    }
    if (chdir(previous) != 0)
        input.clear();
    return input;
}

// A small text with what people write: comments, a unit without a number or
// names, a wrong name, lines out of order.
static std::vector<uint8_t> smallText()
{
    const char text[] = "# a 3 x 2 map\nmap 3 x 2\n[header]\ncountries 8 23 0 0 0 0 0 0 0 0\nunused10 0 0\n"
                        "axisIconDirection 1 \"-->\"\naxisStance 1\nalliedStance 0\nweatherFront 1 \"Yes\"\n"
                        "scenarioLocale 2\nmaxCoreUnits 5\nmaxAuxUnits 2\nmaxAlliedUnits 3\nturns 20\n"
                        "scenarioDate 05/10/40\nturnsPerDay 1\ndaysPerTurn 1\naxisAiPrestigeAmount 300\n"
                        "alliedAiPrestigeAmount -1\naxisAiPrestigeTurns 3\nalliedAiPrestigeTurns 3\nunused36 0\n"
                        "[resources]\naxisStartPrestige 100\nalliedStartPrestige 50\naxisAirTransportNumber 1\n"
                        "alliedAirTransportNumber 0\naxisSeaTransportNumber 0\nalliedSeaTransportNumber 0\n"
                        "axisAirTransportType 0\nalliedAirTransportType 0\naxisSeaTransportType 0\n"
                        "alliedSeaTransportType 0\n[victory hexes]\nvictory 2,1 owner 8 \"Alpha\"\n"
                        "victory 0,0\n[deployment hexes]\ndeployment 1,1\n[core units]\n"
                        "unit at 0,1 equipment 1 \"Rifles\" transport 4 country 8 strength 12\n"
                        "unit 1 at 0,1 equipment 3 country 8 experience 2\n[allied units]\n"
                        "unit at 2,0 equipment 2 \"Medium Tank\" country 23 entrenchment 4\n"
                        "[nameIndex]\nnameIndex 1: 0 2 1\nnameIndex 0: 1 0 0\n[roads]\nroads 0: 0 9 0\nroads 1: 0 0 0\n"
                        "[ownerCountry]\nownerCountry 0: 8 8 23\nownerCountry 1: 8 23 23\n[side]\nside 0: 0 0 1\n"
                        "side 1: 0 1 3\n[tileIndex]\ntileIndex 0: 1 2 3\ntileIndex 1: 4 5 -1\n[terrainType]\n"
                        "terrainType 0: 0 1 2\nterrainType 1: -300 7 32767\n";
    return std::vector<uint8_t>(text, text + sizeof text - 1);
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
        {"text", "demo", dumpText(demoFolder)},
        {"text", "largest", dumpText(largestFolder)},
        {"text", "small", smallText()},
        {"recovery", "demo", recoveryInput(demoFolder, 2)},
        {"recovery", "demo-version-1", recoveryInput(demoFolder, 1)},
        {"recovery", "largest", recoveryInput(largestFolder, 2)},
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
