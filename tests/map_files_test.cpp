// The map files: planes read into the right fields, byte-for-byte round
// trips, the header template and its patches, oversized maps refused without
// any change, missing and short files, scroll limits and failed saves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "files/files.h"
#include "model/model.h"
#include "platform/platform.h"
#include "tests/test_support.h"
#include "view/view.h"

namespace {

// Every plane holds values that tell the hex and the plane apart, the
// 16-bit planes negative ones too.
demo::Map distinctMap(int width, int height)
{
    demo::Map map;
    map.resize(width, height);
    for (int row = 0; row < height; row++)
        for (int column = 0; column < width; column++) {
            // The plane index runs row by row, as the short-file test shows with column = i % 5
            // and row = i / 5, while the grid is addressed by column and row.
            int i = map.at(column, row);
            map.nameIndex[i] = int16_t(i * 3 - 200);
            // From hex 128 on the cast wraps: -1 - 128 * 257 is -32897, stored as 32639, so a
            // large map puts both signs in this plane.
            map.tileIndex[i] = int16_t(-1 - i * 257);
            // Hex 3 gets -3 and hex 4 gets 1004, so neighbouring hexes differ in sign as well as
            // in value.
            map.terrainType[i] = int16_t(i % 2 ? -i : i + 1000);
            map.roads[i] = uint8_t(i * 5 + 1);
            map.ownerCountry[i] = uint8_t(i % 25);
            map.side[i] = uint8_t(i % 4);
        }
    return map;
}

// Writes the pair of files a load needs. A setName replaces the name of the .set only; the .stm is
// still named from the number, which also goes into the header bytes.
void writeMap(int number, const demo::Map &map, const char *setName = nullptr)
{
    char name[32];
    snprintf(name, sizeof name, "Map%02d.set", number);
    writeBytes(setName ? setName : name, demo::mapSetBytes(map, number));
    snprintf(name, sizeof name, "Map%02d.stm", number);
    writeBytes(name, demo::mapStmBytes(map));
}

// Walks the size of the expected map, not of mapGrid, so callers check the grid's size themselves.
// A failed ASSERT leaves only this helper, at the first wrong hex, and the calling test carries
// on.
void expectCellsMatch(const demo::Map &map)
{
    for (int row = 0; row < map.height; row++)
        for (int column = 0; column < map.width; column++) {
            const HexCell &cell = cellAt(column, row);
            int i = map.at(column, row);
            ASSERT_EQ(cell.nameIndex, map.nameIndex[i]) << column << "," << row;
            ASSERT_EQ(cell.tileIndex, map.tileIndex[i]) << column << "," << row;
            ASSERT_EQ(cell.terrainType, map.terrainType[i]) << column << "," << row;
            ASSERT_EQ(cell.roads, map.roads[i]) << column << "," << row;
            ASSERT_EQ(cell.ownerCountry, map.ownerCountry[i]) << column << "," << row;
            ASSERT_EQ(cell.side, map.side[i]) << column << "," << row;
        }
}

// A grid full of a recognisable pattern, to see what a load leaves alone.
void fillGrid(uint8_t byte)
{
    // Every byte is set, so a 16-bit field reads as the byte twice: 0x11 shows up as 0x1111.
    memset(mapGrid.cells, byte, sizeof mapGrid.cells);
}

class MapFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The grid, its size and the scenario number are globals that outlive a test, so each test
        // starts by resetting them.
        clearGrid();
        mapGrid.width = mapGrid.height = 0;
        ScenarioNumber = 0;
    }
    ScratchFolder folder;
};

TEST_F(MapFiles, LoadsEveryPlaneAndSavesItBackByteForByte)
{
    // 71 x 54 is the largest size that loads, and 13 x 8 is the size at which both scroll limits
    // come out as 0.
    for (auto [width, height] : {std::pair{7, 5}, {71, 54}, {1, 1}, {13, 8}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        demo::Map map = distinctMap(width, height);
        writeMap(3, map);
        ScenarioNumber = 3;
        clearGrid();
        ASSERT_EQ(loadMap(3), 0);
        EXPECT_EQ(mapGrid.width, width);
        EXPECT_EQ(mapGrid.height, height);
        EXPECT_STREQ(ReaderMessage, "");
        expectCellsMatch(map);
        // The limit is not clamped: a map 7 wide gives -6.
        EXPECT_EQ(maxLeft, width - 13);
        EXPECT_EQ(maxTop, height - 8);
        EXPECT_EQ(cellAt(width - 1, height - 1).groundUnit, -1);
        EXPECT_EQ(cellAt(width - 1, height - 1).airUnit, -1);
        // A map of full width has no column to its right, and cellAt(width, 0) would then lie
        // outside the array.
        if (width < MaxMapColumns) {
            EXPECT_EQ(cellAt(width, 0).groundUnit, 0) << "outside the map untouched";
        }

        ASSERT_TRUE(SaveScenarioFiles(0));
        // The file is named for slot 0, but its header carries ScenarioNumber, hence the 3 in the
        // expected bytes.
        EXPECT_EQ(readBytes("Map00.set"), demo::mapSetBytes(map, 3));
        EXPECT_EQ(readBytes("Map00.stm"), demo::mapStmBytes(map));
        // Each hex takes 7 bytes here: two each for name and tile, one each for roads, owner and
        // side. A 7 x 5 map makes 123 + 245 = 368; terrainType is in the .stm.
        EXPECT_EQ(readBytes("Map00.set").size(), size_t(123 + 7 * width * height));
    }
}

TEST_F(MapFiles, TheHeaderIsTheTemplateWithTheNumbersDigitsAndTheSize)
{
    demo::Map map = distinctMap(4, 3);
    writeMap(1, map);
    ASSERT_EQ(loadMap(1), 0);
    // Only the first two characters of the printed number fit, so 123 leaves "12" and -7 leaves
    // "-7".
    for (auto [number, digits] : {std::pair{0, "00"}, {5, "05"}, {123, "12"}, {-7, "-7"}}) {
        SCOPED_TRACE(number);
        ScenarioNumber = number;
        ASSERT_TRUE(SaveScenarioFiles(0));
        std::vector<uint8_t> bytes = readBytes("Map00.set");
        ASSERT_GE(bytes.size(), 123u);
        std::vector<uint8_t> expected = demo::mapSetBytes(map, 0);
        // The number stands in the header twice, at bytes 51 and 52 and again at 84 and 85.
        expected[51] = expected[84] = uint8_t(digits[0]);
        expected[52] = expected[85] = uint8_t(digits[1]);
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 123),
                  std::vector<uint8_t>(expected.begin(), expected.begin() + 123));
        EXPECT_EQ(0, memcmp(SetHeaderTemplate, bytes.data(), 123)) << "the patches stay in the template";
    }
    // The loaded header is not kept: a foreign header is replaced.
    std::vector<uint8_t> foreign = demo::mapSetBytes(map, 9);
    // Stops short of byte 101, where the dimensions begin, so the file still loads with its proper
    // size.
    for (int i = 0; i < 101; i++)
        foreign[i] = 0xab;
    writeBytes("Map09.set", foreign);
    // There is no Map09.stm, hence 25, but the planes of the .set are in by then and can be saved.
    ASSERT_EQ(loadMap(9), 25);
    ScenarioNumber = 9;
    ASSERT_TRUE(SaveScenarioFiles(0));
    EXPECT_EQ(readBytes("Map00.set"), demo::mapSetBytes(map, 9));
    EXPECT_EQ(readBytes("Map09.set"), foreign) << "the file that was read is left alone";
}

TEST_F(MapFiles, AnEmptyMapSavesTheBareHeaderWhichLoadsAsTooLarge)
{
    ASSERT_TRUE(SaveScenarioFiles(0));
    std::vector<uint8_t> bytes = readBytes("Map00.set");
    ASSERT_EQ(bytes.size(), 123u);
    // A size of zero by zero leaves these bytes behind, and the loader refuses them as too large
    // instead of reading an empty map.
    EXPECT_EQ(bytes[101], 255);
    EXPECT_EQ(bytes[102], 0);
    EXPECT_EQ(bytes[103], 255);
    EXPECT_EQ(readBytes("Map00.stm").size(), 0u);
    testing::internal::CaptureStdout();
    EXPECT_EQ(loadMap(0), MapTooLarge);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(MapFiles, OversizedMapsChangeNothing)
{
    demo::Map small = distinctMap(5, 4);
    writeMap(2, small);
    ASSERT_EQ(loadMap(2), 0);
    HexCell before[MaxMapColumns][MaxMapRows];
    memcpy(before, mapGrid.cells, sizeof before);
    int leftBefore = maxLeft, topBefore = maxTop;
    // The first two sizes break one limit each by a single hex. The third has a width that would
    // turn into 0 if cut to 16 bits.
    for (auto [width, height] : {std::pair{72, 54}, {71, 55}, {65536, 1}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        demo::Map big;
        big.resize(width, height);
        writeMap(4, big);
        testing::internal::CaptureStdout();
        EXPECT_EQ(loadMap(4), MapTooLarge);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_NE(ReaderMessage[0], '\0');
        EXPECT_EQ(mapGrid.width, 5);
        EXPECT_EQ(mapGrid.height, 4);
        EXPECT_EQ(0, memcmp(before, mapGrid.cells, sizeof before));
        EXPECT_EQ(maxLeft, leftBefore);
        EXPECT_EQ(maxTop, topBefore);
    }
}

TEST_F(MapFiles, MissingFiles)
{
    fillGrid(0x11);
    mapGrid.width = 3;
    mapGrid.height = 3;
    testing::internal::CaptureStdout();
    EXPECT_EQ(loadMap(7), 20);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_STREQ(ReaderMessage, "Couldn't open map file Map07.set");
    EXPECT_EQ(mapGrid.width, 3);
    EXPECT_EQ(cellAt(0, 0).tileIndex, 0x1111);

    // Without the .stm everything of the .set is in, terrainType is not.
    demo::Map map = distinctMap(6, 4);
    // The grid still holds the 0x11 pattern, so a field this load doesn't reach reads 0x1111.
    writeBytes("Map07.set", demo::mapSetBytes(map, 7));
    testing::internal::CaptureStdout();
    EXPECT_EQ(loadMap(7), 25);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Couldn't open stm file\n");
    EXPECT_STREQ(ReaderMessage, "Couldn't open stm file\n");
    EXPECT_EQ(mapGrid.width, 6);
    EXPECT_EQ(cellAt(5, 3).tileIndex, map.tileIndex[map.at(5, 3)]);
    EXPECT_EQ(cellAt(5, 3).terrainType, 0x1111);
    // The unit references are cleared and the scroll limits set even though the load reports an
    // error.
    EXPECT_EQ(cellAt(5, 3).airUnit, -1);
    EXPECT_EQ(maxLeft, 6 - 13);

    // A .set too short to hold its dimensions is not a map at all.
    writeBytes("Map07.set", std::vector<uint8_t>(104, 0));
    // The result is the same as for a missing file, and the width of 6 from the load before stays.
    EXPECT_EQ(loadMap(7), 20);
    EXPECT_EQ(mapGrid.width, 6);
}

TEST_F(MapFiles, ShortFilesKeepTheFieldsTheyCannotSupply)
{
    demo::Map map = distinctMap(5, 3);
    std::vector<uint8_t> set = demo::mapSetBytes(map, 1);
    std::vector<uint8_t> stm = demo::mapStmBytes(map);
    // The .set ends inside plane 4 (side) at hex 7; the .stm after hex 2
    // and one byte of hex 3.
    const size_t n = 15;
    // The names take 2n bytes and roads and owners n each, so side starts 4n = 60 bytes after the
    // header. The file ends at 190 bytes, before any of the tile plane, which comes last.
    set.resize(123 + 4 * n + 7);
    stm.resize(2 * 3 + 1);
    writeBytes("Map01.set", set);
    writeBytes("Map01.stm", stm);
    fillGrid(0x22);
    ASSERT_EQ(loadMap(1), 0);
    for (int i = 0; i < int(n); i++) {
        int column = i % 5, row = i / 5;
        const HexCell &cell = cellAt(column, row);
        SCOPED_TRACE(i);
        EXPECT_EQ(cell.nameIndex, map.nameIndex[i]);
        EXPECT_EQ(cell.roads, map.roads[i]);
        EXPECT_EQ(cell.ownerCountry, map.ownerCountry[i]);
        EXPECT_EQ(cell.side, i < 7 ? map.side[i] : 0x22);
        EXPECT_EQ(cell.tileIndex, 0x2222);
        // The single byte left for hex 3 is not used: the field keeps both of its old bytes.
        EXPECT_EQ(cell.terrainType, i < 3 ? map.terrainType[i] : 0x2222);
    }
}

TEST_F(MapFiles, NamesMatchWithoutRegardToCaseAndSavesReplaceTheSameFile)
{
    demo::Map map = distinctMap(3, 2);
    writeMap(0, map, "MAP00.SET");
    ASSERT_EQ(loadMap(0), 0);
    expectCellsMatch(map);
    cellAt(0, 0).roads = 99;
    ASSERT_TRUE(SaveScenarioFiles(0));
    EXPECT_TRUE(readBytes("Map00.set").empty()) << "no second file";
    // Roads follow the header and six two-byte names, so hex 0 has its roads at byte 135.
    EXPECT_EQ(readBytes("MAP00.SET")[123 + 2 * 6], 99);
}

TEST_F(MapFiles, AFailedSaveLeavesTheOldFilesAsTheyWere)
{
    demo::Map map = distinctMap(4, 4);
    writeMap(0, map);
    ASSERT_EQ(loadMap(0), 0);
    std::vector<uint8_t> oldSet = readBytes("Map00.set"), oldStm = readBytes("Map00.stm");
    // One change for each file, terrainType for the .stm and side for the .set, so that either one
    // being replaced would show: hex 5 held -5 and 1 before.
    cellAt(1, 1).terrainType = 5;
    cellAt(1, 1).side = 3;
    failNextGameFileWrites(1, 2);  // the .set file, written last
    EXPECT_FALSE(SaveScenarioFiles(0));
    failNextGameFileWrites(0);
    EXPECT_EQ(readBytes("Map00.set"), oldSet);
    // The .stm has its turn before the write that fails, yet it too must keep its old bytes, so
    // the pair stays consistent.
    EXPECT_EQ(readBytes("Map00.stm"), oldStm);
}

}  // namespace
