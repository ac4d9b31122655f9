// Damaged game files: every truncation of a small file of each format and
// seeded random byte changes. Nothing may crash or reach outside a table
// (the sanitizer build runs this too), the codes are the stated ones, and
// the model keeps its invariants.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cerrno>
#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "demo/demo.h"
#include "files/files.h"
#include "model/model.h"
#include "tests/test_support.h"

namespace {

// Feeds damaged variants of well-formed files to the loaders and checks the status and the global
// model after each one. forEachDamage produces the variants and tells the check whether a file was
// cut or randomly changed, because the accepted statuses differ. Each check writes the variant,
// loads it and tests the table limits or calls expectModelInvariants. Since the model is global,
// checks reset the parts whose earlier content would blur the result.
const int RandomRounds = 300;

// Each round changes one to four bytes of the file to random values.
std::vector<uint8_t> damaged(const std::vector<uint8_t> &bytes, std::mt19937 &random)
{
    std::vector<uint8_t> copy = bytes;
    int changes = 1 + int(random() % 4);
    // The guard keeps the remainder from dividing by zero. Positions are drawn independently, so
    // two changes can hit the same byte, and a new value can equal the old one.
    for (int i = 0; i < changes && !copy.empty(); i++)
        copy[random() % copy.size()] = uint8_t(random());
    return copy;
}

// Every truncation, then the random rounds; check gets each variant.
template <typename Check>
void forEachDamage(const std::vector<uint8_t> &bytes, unsigned seed, Check check)
{
    // Runs from the empty file to one byte short of the whole; the complete file is not among the
    // variants.
    for (size_t length = 0; length < bytes.size(); length++) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        check(std::vector<uint8_t>(bytes.begin(), bytes.begin() + length), true);
    }
    // A fixed seed gives the same sequence on every run, so the round number in a failure message
    // is enough to find the variant again.
    std::mt19937 random(seed);
    for (int round = 0; round < RandomRounds; round++) {
        SCOPED_TRACE("random round " + std::to_string(round));
        // Each round starts from the intact bytes, so damage does not pile up from round to round.
        check(damaged(bytes, random), false);
    }
}

// Checks that counts are within their tables and that hexes and units agree. The assertions leave
// only this function when they fail, so the caller carries on with its next variant.
void expectModelInvariants()
{
    ASSERT_GE(unitTable.unitCount, 0);
    ASSERT_LE(unitTable.unitCount, MaxUnits);
    ASSERT_LE(mapGrid.width, MaxMapColumns);
    ASSERT_LE(mapGrid.height, MaxMapRows);
    for (int column = 0; column < mapColumns(); column++)
        for (int row = 0; row < mapRows(); row++) {
            const HexCell &cell = cellAt(column, row);
            // -1 stands for no unit. Any other reference must be below the unit count, which also
            // keeps the slot lookup that follows inside the table.
            for (int reference : {int(cell.airUnit), int(cell.groundUnit)}) {
                ASSERT_GE(reference, -1);
                ASSERT_LT(reference, unitTable.unitCount);
                if (reference >= 0) {
                    // The link has to hold in both directions: a unit named by a hex must itself
                    // give that hex as its position.
                    ASSERT_EQ(unitTable.slots[reference].x, column);
                    ASSERT_EQ(unitTable.slots[reference].y, row);
                }
            }
        }
}

class DamagedFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No display is needed: without a system driver Allegro still provides memory bitmaps, and
        // the colour depth makes them one byte per pixel.
        install_allegro(SYSTEM_NONE, &errno, atexit);
        set_color_depth(8);
    }
    ScratchFolder folder;
};

TEST_F(DamagedFiles, ShapeFiles)
{
    demo::Picture picture;
    for (int y = 5; y < 45; y++)
        for (int x = 3; x < 57; x++)
            picture.pixels[y][x] = uint8_t((x + y) % 7 == 0 ? 0 : (x * y) % 250 + 1);
    // Built by hand with box edges below zero, so the loaders meet negative coordinates even in
    // the undamaged part.
    demo::ShapeImage odd;
    odd.boxLeft = -4;
    odd.boxTop = -2;
    odd.boxBottom = 3;
    odd.codes = {5, 1, 2, 3, 0, 1, 9, 0, 254, 4, 0, 2};
    std::vector<uint8_t> bytes = demo::shapeFileBytes({demo::encodePicture(picture), odd});
    // Keep the fixture small enough for every truncation: the second image
    // and the table are what matter most.
    ASSERT_LT(bytes.size(), 4000u);
    // Pairs each loader with its own count, limit and code so that one loop covers all three.
    struct Loader {
        const char *file;
        int (*load)();
        int limitCode;
        int *count;
        int limit;
    };
    const Loader loaders[] = {{"tacmap.shp", loadTiles, 11, &tileCount, MaxTiles},
                              {"tacicons.shp", loadUnitIcons, 21, &unitIconCount, MaxUnitIcons},
                              {"flags.shp", loadFlags, 51, &flagCount, MaxFlags}};
    for (const Loader &loader : loaders) {
        SCOPED_TRACE(loader.file);
        forEachDamage(bytes, 1234, [&](const std::vector<uint8_t> &variant, bool truncated) {
            writeBytes(loader.file, variant);
            // Keeps the loaders' messages out of the test's output, where thousands of variants
            // would bury a failure.
            testing::internal::CaptureStdout();
            int status = loader.load();
            testing::internal::GetCapturedStdout();
            if (truncated) {
                // A cut shape file still has to load; only a random change may lead to the
                // over-limit code.
                EXPECT_EQ(status, 0);
            } else {
                EXPECT_TRUE(status == 0 || status == loader.limitCode) << status;
            }
            EXPECT_GE(*loader.count, 0);
            EXPECT_LE(*loader.count, loader.limit);
            // Allegro has to be installed again before the next variant is loaded.
            if (status)
                SetUp();  // the failing loader called allegro_exit
        });
    }
}

TEST_F(DamagedFiles, EquipmentAndNames)
{
    std::vector<demo::Equipment> records(4);
    for (size_t i = 0; i < records.size(); i++) {
        records[i].name = "Equipment number " + std::to_string(i);
        records[i].iconIndex = uint16_t(i * 100);
        records[i].layer = uint8_t(i % 2);
    }
    forEachDamage(demo::equipmentFileBytes(records), 99, [](const std::vector<uint8_t> &variant, bool truncated) {
        writeBytes("thesequp.eqp", variant);
        testing::internal::CaptureStdout();
        int status = loadEquipment();
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(status == 0 || (!truncated && status == 31)) << status;
        EXPECT_LE(equipmentCount, MaxEquipment);
        // Goes through the whole table and not just the loaded records, because a name without its
        // end mark would make strlen run on into what follows.
        for (int i = 0; i < MaxEquipment; i++)
            ASSERT_LE(strlen(equipmentName(i)), size_t(NameSize));
    });
    // Covers a name of 20 characters and an empty one between ordinary names.
    std::vector<std::string> names = {"Alpha", "Twenty characters!!!", "", "Omega"};
    forEachDamage(demo::hexNameFileBytes(names), 7, [](const std::vector<uint8_t> &variant, bool) {
        writeBytes("Mapnames.str", variant);
        EXPECT_EQ(loadHexNames(), 0);
        for (int i = 0; i < MaxHexNames; i++)
            ASSERT_LE(strlen(hexName(i)), size_t(NameSize));
    });
}

demo::Map smallMap()
{
    demo::Map map;
    map.resize(5, 4);
    for (int i = 0; i < 20; i++) {
        // Many values lie outside any sensible table even before damage: the last hex, i = 19, has
        // name 9, tile 19000 and terrain -19, while the first has name -10.
        map.nameIndex[i] = int16_t(i - 10);
        map.tileIndex[i] = int16_t(i * 1000);
        map.terrainType[i] = int16_t(-i);
        map.roads[i] = uint8_t(i);
        map.ownerCountry[i] = uint8_t(i + 1);
        map.side[i] = uint8_t(i % 4);
    }
    return map;
}

TEST_F(DamagedFiles, MapFiles)
{
    demo::Map map = smallMap();
    std::vector<uint8_t> set = demo::mapSetBytes(map, 0), stm = demo::mapStmBytes(map);
    writeBytes("Map00.stm", stm);
    forEachDamage(set, 5, [](const std::vector<uint8_t> &variant, bool truncated) {
        writeBytes("Map00.set", variant);
        clearGrid();
        // With the size at zero beforehand, a refused load can be told from one that had already
        // stored a new size.
        mapGrid.width = mapGrid.height = 0;
        int status = loadMap(0);
        if (truncated) {
            // The first 105 bytes are required: a cut at 104 gives 20, and one at 105 loads
            // although the rest is missing.
            EXPECT_EQ(status, variant.size() < 105 ? 20 : 0);
        } else {
            EXPECT_TRUE(status == 0 || status == MapTooLarge) << status;
        }
        if (status) {
            EXPECT_EQ(mapGrid.width, 0) << "a refused map changes nothing";
        }
        expectModelInvariants();
    });
    // The loop above left its last damaged variant in place, so the intact file is written back
    // before the other one is damaged.
    writeBytes("Map00.set", set);
    forEachDamage(stm, 6, [](const std::vector<uint8_t> &variant, bool) {
        writeBytes("Map00.stm", variant);
        EXPECT_EQ(loadMap(0), 0);
        expectModelInvariants();
    });
}

TEST_F(DamagedFiles, ScenarioFiles)
{
    std::vector<demo::Equipment> records(3);
    // Puts one record on the other layer, so that units of both layers can be loaded.
    records[2].layer = 1;
    writeBytes("thesequp.eqp", demo::equipmentFileBytes(records));
    ASSERT_EQ(loadEquipment(), 0);
    demo::Map map = smallMap();
    writeBytes("Map00.set", demo::mapSetBytes(map, 0));
    writeBytes("Map00.stm", demo::mapStmBytes(map));

    demo::Scenario s;
    s.victory = {{0, 0}, {4, 3}, {2, 1}};
    s.deployment = {{1, 1}, {3, 2}};
    s.core = {demo::Unit{1, 0, 3, 0, 1, 1, 10, 0, 0}, demo::Unit{2, 0, 3, 0, 1, 1, 10, 0, 0}};
    s.aux = {demo::Unit{1, 0, 4, 0, 2, 3, 10, 0, 0}};
    s.allied = {demo::Unit{2, 0, 5, 0, 4, 0, 10, 0, 0}, demo::Unit{1, 0, 5, 0, 4, 0, 10, 0, 0}};
    std::vector<uint8_t> bytes = demo::scenarioFileBytes(s);
    // LoadScenario takes no number; this global makes it read Game000.scn, the file each variant
    // is written to.
    ScenarioNumber = 0;
    forEachDamage(bytes, 77, [](const std::vector<uint8_t> &variant, bool truncated) {
        writeBytes("Game000.scn", variant);
        clearGrid();
        // A scenario puts units and marked hexes into the grid, so each variant starts from a
        // cleared and newly loaded map.
        ASSERT_EQ(loadMap(0), 0);
        unitTable.unitCount = 0;
        testing::internal::CaptureStdout();
        int status = LoadScenario();
        testing::internal::GetCapturedStdout();
        if (truncated) {
            EXPECT_EQ(status, ScenarioTruncated);
            // A cut file is refused as a whole: no unit and no marked hex from the part that could
            // be read may remain.
            EXPECT_EQ(unitTable.unitCount, 0);
            EXPECT_EQ(countVictoryHexes() + countDeploymentHexes(), 0);
        } else {
            // A random change can leave the file acceptable, make it ask for more than it holds,
            // or move a unit off the map. Being static, the set is built once and needs no
            // capture.
            static const std::set<int> stated = {0, ScenarioTruncated, ScenarioUnitOffMap};
            EXPECT_TRUE(stated.count(status)) << status;
        }
        if (status) {
            EXPECT_NE(ReaderMessage[0], '\0');
        }
        expectModelInvariants();
    });
}

}  // namespace
