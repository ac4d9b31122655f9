// The terrain type a picked tile brings: the type of most of its hexes on
// the loaded map, ties to the lower type; else of most of its hexes on the
// folder's maps, read with the map readers and read again when a file
// changed; else none, and the brush keeps its type. The status box says
// which.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "files/files.h"
#include "model/model.h"
#include "tests/test_support.h"
#include "tools/tools.h"

namespace {

struct Hexes {
    int tile;
    int type;
    int count;
};

// The hexes of a 20 x 20 map from its top-left corner on, row by row;
// every other hex is tile 0, type 0.
void paintHexes(const std::vector<Hexes> &hexes)
{
    freshMap(20, 20);
    int at = 0;
    for (const Hexes &h : hexes)
        for (int i = 0; i < h.count; i++, at++) {
            HexCell &cell = cellAt(at % 20, at / 20);
            cell.tileIndex = int16_t(h.tile);
            cell.terrainType = int16_t(h.type);
        }
}

// A map file pair of that number (and its scenario), written as SAVE writes them.
void writeMap(int number, const std::vector<Hexes> &hexes)
{
    paintHexes(hexes);
    ASSERT_TRUE(SaveScenarioFiles(number));
}

class TileTypes : public ::testing::Test {
protected:
    MemoryScreen display;
    ScratchFolder folder;

    void SetUp() override
    {
        ForgetFolderTileTypes();
        snprintf(TerrainBrush.typeText, BrushTextSize, "ab");
    }
    void TearDown() override { ForgetFolderTileTypes(); }

    static void expectChoice(int tile, TileTypeSource source, int type, int hexes)
    {
        TileTypeChoice choice = TerrainTypeOfTile(tile);
        EXPECT_EQ(choice.source, source) << "tile " << tile;
        if (source != TileTypeNowhere) {
            EXPECT_EQ(choice.type, type) << "tile " << tile;
            EXPECT_EQ(choice.hexes, hexes) << "tile " << tile;
        }
    }
};

}  // namespace

TEST_F(TileTypes, MostHexesOfTheLoadedMapTiesToTheLowerType)
{
    paintHexes({{9, 6, 3}, {9, 2, 2}, {10, 7, 2}, {10, 4, 2}, {11, 3, 2}, {11, -5, 2}, {12, 8, 1}});
    struct Case {
        int tile, type, hexes;
    };
    const Case cases[] = {{9, 6, 3}, {10, 4, 2}, {11, -5, 2}, {12, 8, 1}, {0, 0, 400 - 14}};
    for (const Case &c : cases)
        expectChoice(c.tile, TileTypeOnThisMap, c.type, c.hexes);
    // Hexes beyond the map's size are not the map's.
    mapGrid.width = 1;
    mapGrid.height = 1;
    expectChoice(9, TileTypeOnThisMap, 6, 1);
    expectChoice(10, TileTypeNowhere, 0, 0);
}

// Tiles the loaded map lacks take the type of most of their hexes on all
// the folder's maps together; a map named in any letter case counts, one
// that cannot be read does not.
TEST_F(TileTypes, WithoutAHexOnTheMapTheFolderMapsSay)
{
    writeMap(5, {{20, 4, 3}, {21, 9, 2}});
    writeMap(7, {{20, 6, 2}, {20, 4, 1}, {21, 8, 2}});
    writeMap(9, {{22, 5, 1}});
    ASSERT_EQ(rename("Map09.set", "MAP09.SET"), 0);
    ASSERT_EQ(rename("Map09.stm", "map09.Stm"), 0);
    writeMap(11, {{23, 1, 5}});
    ASSERT_TRUE(writeBytes("Map11.set", std::vector<uint8_t>(40, 0)));  // too short to hold a map
    writeMap(13, {{24, 1, 5}});
    ASSERT_EQ(remove("Map13.stm"), 0);
    ASSERT_TRUE(writeBytes("Map15.txt", {1, 2, 3}));

    paintHexes({{9, 6, 3}});
    const MapGrid before = mapGrid;
    expectChoice(9, TileTypeOnThisMap, 6, 3);
    expectChoice(20, TileTypeOnFolderMaps, 4, 4);
    expectChoice(21, TileTypeOnFolderMaps, 8, 2);
    expectChoice(22, TileTypeOnFolderMaps, 5, 1);
    expectChoice(23, TileTypeNowhere, 0, 0);
    expectChoice(24, TileTypeNowhere, 0, 0);
    expectChoice(30, TileTypeNowhere, 0, 0);
    expectChoice(-3, TileTypeNowhere, 0, 0);
    expectChoice(4000, TileTypeNowhere, 0, 0);
    EXPECT_TRUE(sameGrid(before, mapGrid)) << "reading the folder's maps changed the loaded map";
}

// What was read is kept until a file of the folder's maps changes, goes or
// comes.
TEST_F(TileTypes, TheFolderMapsAreReadAgainWhenAFileChanged)
{
    writeMap(5, {{20, 4, 3}});
    paintHexes({});
    expectChoice(20, TileTypeOnFolderMaps, 4, 3);
    writeMap(5, {{20, 2, 1}});  // same size, replaced within the same second
    paintHexes({});
    expectChoice(20, TileTypeOnFolderMaps, 2, 1);
    writeMap(6, {{20, 7, 2}});
    paintHexes({});
    expectChoice(20, TileTypeOnFolderMaps, 7, 2);
    ASSERT_EQ(remove("Map06.stm"), 0);
    expectChoice(20, TileTypeOnFolderMaps, 2, 1);
    ASSERT_EQ(remove("Map05.set"), 0);
    expectChoice(20, TileTypeNowhere, 0, 0);
}

TEST_F(TileTypes, ThePickSetsTheTypeAndSaysWhy)
{
    writeMap(5, {{20, 4, 3}});
    paintHexes({{9, 6, 212}});
    struct Case {
        int tile;
        const char *type;
        const char *status;
    };
    const Case cases[] = {
        {9, "6", "Tile 9, type 6, as on 212 hexes\nPick an Operation"},
        {20, "4", "Tile 20, type 4, as on 3 hexes of the folder's maps\nPick an Operation"},
        {30, "4", "Tile 30 is on no map:\ntype stays 4\nPick an Operation"},
        {0, "0", "Tile 0, type 0, as on 188 hexes\nPick an Operation"},
    };
    for (const Case &c : cases) {
        TakeTypeOfPickedTile(c.tile);
        EXPECT_STREQ(TerrainBrush.typeText, c.type);
        EXPECT_STREQ(StatusText, c.status);
    }
    snprintf(TerrainBrush.typeText, BrushTextSize, "ab");
    TakeTypeOfPickedTile(31);
    EXPECT_STREQ(TerrainBrush.typeText, "ab");
    EXPECT_STREQ(StatusText, "Tile 31 is on no map:\ntype stays ab\nPick an Operation");
}
