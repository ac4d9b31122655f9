// The demo data set: every file the editor reads is written, loads with the
// editor's own readers, and holds what a demonstration needs (hexagonal
// tiles, an icon for every class, both flag forms, a scenario that uses
// all three categories on both layers, markers, owners and sides).
#include <gtest/gtest.h>

#include <allegro.h>

#include <set>

#include "demo/demo.h"
#include "files/files.h"
#include "model/model.h"
#include "tests/test_support.h"

namespace {

// The hexagon within the 60 x 50 box, corners (0,24), (15,0), (45,0),
// (59,24), (45,49), (15,49); a pixel this far outside it must be clear.
bool clearlyOutsideHexagon(int x, int y)
{
    // The edges are straight lines between the corners. At y = 12 left is 7.5 and right is 52, so
    // with the margin of one pixel x up to 6 and from 54 on count as outside.
    double left = y <= 24 ? 15.0 - 15.0 * y / 24.0 : 15.0 * (y - 24) / 25.0;
    double right = y <= 24 ? 45.0 + 14.0 * y / 24.0 : 59.0 - 14.0 * (y - 24) / 25.0;
    return x < left - 1.0 || x > right + 1.0;
}

// Allegro's getpixel gives -1 outside a bitmap, which would count as drawn here, so the bitmap
// must cover the whole shape box.
int drawnPixels(BITMAP *bitmap)
{
    int count = 0;
    for (int y = 0; y < ShapeHeight; y++)
        for (int x = 0; x < ShapeWidth; x++)
            count += getpixel(bitmap, x, y) != 0;
    return count;
}

bool isAirClass(int unitClass)
{
    return unitClass == ClassFighter || unitClass == ClassTacticalBomber || unitClass == ClassLevelBomber ||
           unitClass == ClassAirTransport;
}

bool isShipClass(int unitClass)
{
    // The range test relies on the ship classes from submarine to aircraft carrier having
    // consecutive numbers. The sea transport lies outside that run and is named by itself.
    return (unitClass >= ClassSubmarine && unitClass <= ClassAircraftCarrier) || unitClass == ClassSeaTransport;
}

const int SeaTerrainType = 9;

// The tests only read the shared globals, since nothing is loaded again between them. LargestData
// fills the same tables, but googletest runs the tests of one suite together, so the two sets do
// not mix.
class DemoData : public ::testing::Test {
protected:
    // Written and read once: every test looks at the same loaded set.
    static void SetUpTestSuite()
    {
        initAllegroWithoutDisplay();
        folder = new ScratchFolder;
        // The readers below are given no path, so the folder must exist and hold the files before
        // the first of them runs.
        written = demo::writeDemoData(folder->path);
        status[0] = loadTiles();
        status[1] = loadUnitIcons();
        status[2] = loadEquipment();
        status[3] = loadFlags();
        status[4] = loadHexNames();
        // LoadScenario takes no argument and depends on this number. The grid and the unit table
        // are emptied first, so that nothing left by an earlier test can pass for loaded data.
        ScenarioNumber = 1;
        clearGrid();
        unitTable = UnitTable{};
        status[5] = loadMap(1);
        status[6] = LoadScenario();
    }
    // Only the folder goes. The loaded tables stay in their globals until something else fills
    // them.
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }

    static ScratchFolder *folder;
    static bool written;
    // One result per reader, 0 for success, in the order of the calls in SetUpTestSuite. The names
    // in the first test follow the same order, and later tests use 5 for the map and 6 for the
    // scenario.
    static int status[7];
};

ScratchFolder *DemoData::folder;
bool DemoData::written;
int DemoData::status[7];

TEST_F(DemoData, EveryFileIsWrittenAndReadByTheEditor)
{
    ASSERT_TRUE(written);
    const char *steps[] = {"tiles", "unit icons", "equipment", "flags", "hex names", "map 1", "scenario 1"};
    for (int i = 0; i < 7; i++)
        EXPECT_EQ(status[i], 0) << steps[i];
    // Tiles and icons have lower bounds, so the demo set may grow. The flag count is exact: 24
    // countries in two forms.
    EXPECT_GE(tileCount, 30);
    EXPECT_GE(unitIconCount, 18);
    EXPECT_EQ(flagCount, 48);
    // Larger than the 13 x 8 hexes of the window, so both scroll bars move.
    EXPECT_EQ(mapGrid.width, 40);
    EXPECT_EQ(mapGrid.height, 30);
}

TEST_F(DemoData, TilesFillTheHexagonAndNothingOutsideIt)
{
    // Without this an empty tile table would skip the loop and pass.
    ASSERT_GT(tileCount, 0);
    // The six corners moved one pixel or so inwards, then a point in the middle, so that rounding
    // along an edge does not matter.
    const int corners[][2] = {{1, 24}, {16, 1}, {44, 1}, {58, 24}, {44, 48}, {16, 48}, {30, 25}};
    for (int t = 0; t < tileCount; t++) {
        BITMAP *tile = TileBitmaps[t];
        ASSERT_NE(tile, nullptr);
        for (auto &c : corners)
            EXPECT_NE(getpixel(tile, c[0], c[1]), 0) << "tile " << t << " at " << c[0] << "," << c[1];
        for (int y = 0; y < ShapeHeight; y++)
            for (int x = 0; x < ShapeWidth; x++)
                if (clearlyOutsideHexagon(x, y)) {
                    // An ASSERT, so that a badly drawn tile reports its first stray pixel and not
                    // hundreds of them.
                    ASSERT_EQ(getpixel(tile, x, y), 0) << "tile " << t << " at " << x << "," << y;
                }
    }
}

TEST_F(DemoData, EquipmentCoversEveryClassWithItsOwnIcon)
{
    std::set<int> classes;
    bool fighterBomber = false;
    for (int e = 1; e < equipmentCount; e++) {
        const EquipmentRecord &r = EquipmentTable[e];
        SCOPED_TRACE(r.name);
        EXPECT_GT(strlen(r.name), 0u);
        // Bounding the class here is what gives the size of the set its meaning after the loop.
        ASSERT_LT(r.unitClass, UnitClassCount);
        classes.insert(r.unitClass);
        EXPECT_EQ(r.layer, isAirClass(r.unitClass) ? 1 : 0);
        EXPECT_GE(r.availMonth, 1);
        EXPECT_LE(r.availMonth, 12);
        EXPECT_GE(r.availYear, 38);
        EXPECT_LE(r.availYear, 45);
        // Equal years are allowed: a record may be available in a single year.
        EXPECT_LE(r.availYear, r.endYear);
        // Must stop the test on failure, because the next line uses the index to fetch the bitmap.
        ASSERT_LT(r.iconIndex, unitIconCount);
        EXPECT_GT(drawnPixels(UnitIconBitmaps[r.iconIndex]), 60);
        // A fighter-bomber is a tactical bomber with role 0. One such record anywhere in the table
        // is enough.
        if (r.unitClass == ClassTacticalBomber && r.bomberRole == 0)
            fighterBomber = true;
    }
    // The set drops duplicates and holds only numbers below UnitClassCount, so this size means
    // that no class is missing.
    EXPECT_EQ(classes.size(), size_t(UnitClassCount));
    EXPECT_TRUE(fighterBomber);
    // Record 0 means "no equipment" and is offered in no class list.
    EXPECT_GE(EquipmentTable[0].unitClass, UnitClassCount);
}

TEST_F(DemoData, FlagsLeaveTheTerrainVisibleAndMarkVictoryHexes)
{
    ASSERT_EQ(flagCount, 48);
    for (int country = 1; country <= 24; country++) {
        // The plain flags come first, then the victory flags in the same country order: country 1
        // uses entries 0 and 24, country 24 uses 23 and 47. The count asserted above keeps both
        // within the table.
        BITMAP *plain = FlagBitmaps[country - 1], *victory = FlagBitmaps[country + 23];
        int plainPixels = drawnPixels(plain), victoryPixels = drawnPixels(victory);
        EXPECT_GT(plainPixels, 100) << country;
        // At most a quarter of the box may be covered, which is 750 of the 3000 pixels of a 60 x
        // 50 shape.
        EXPECT_LT(plainPixels, ShapeWidth * ShapeHeight / 4) << country;
        EXPECT_GT(victoryPixels, plainPixels + 50) << country;
    }
}

TEST_F(DemoData, ScenarioUsesEveryCategoryOnBothLayers)
{
    ASSERT_EQ(status[6], 0);
    bool seen[3][2] = {};
    int bothLayers = 0;
    for (int i = 0; i < unitTable.unitCount; i++) {
        const UnitSlot &u = unitTable.slots[i];
        const EquipmentRecord &r = equipmentAt(u.equipment);
        SCOPED_TRACE(r.name);
        ASSERT_GE(u.equipment, 1);
        ASSERT_LT(u.equipment, equipmentCount);
        // The category is an index into seen, so a value outside 0 to 2 has to end the test before
        // it is used.
        ASSERT_GE(u.category, 0);
        ASSERT_LE(u.category, 2);
        seen[u.category][r.layer] = true;
        const HexCell &hex = cellAt(u.x, u.y);
        // A hex keeps one unit index per layer. If two units claim the same place, at most one of
        // them finds its own index there and the other fails.
        EXPECT_EQ(r.layer ? hex.airUnit : hex.groundUnit, i) << "two units share a hex and layer";
        // Zero means that the unit has no transport.
        if (u.transport) {
            EXPECT_EQ(equipmentAt(u.transport).unitClass, ClassLandTransport);
        }
        EXPECT_GE(u.country, 1);
        EXPECT_LE(u.country, 24);
        // Aircraft fall through both branches, as they may be over land or sea.
        if (isShipClass(r.unitClass)) {
            EXPECT_EQ(hex.terrainType, SeaTerrainType) << "a ship on land";
        } else if (!r.layer) {
            EXPECT_NE(hex.terrainType, SeaTerrainType) << "a land unit at sea";
        }
    }
    for (int c = 0; c < mapGrid.width; c++)
        for (int r = 0; r < mapGrid.height; r++)
            bothLayers += cellAt(c, r).airUnit >= 0 && cellAt(c, r).groundUnit >= 0;
    for (int category = 0; category < 3; category++)
        for (int layer = 0; layer < 2; layer++)
            EXPECT_TRUE(seen[category][layer]) << "category " << category << " layer " << layer;
    EXPECT_GE(bothLayers, 2);
}

TEST_F(DemoData, MapHasMarkersOwnersSidesRoadsAndNames)
{
    ASSERT_EQ(status[5], 0);
    std::set<int> sides;
    int owned = 0, roads = 0, named = 0;
    for (int c = 0; c < mapGrid.width; c++)
        for (int r = 0; r < mapGrid.height; r++) {
            const HexCell &hex = cellAt(c, r);
            ASSERT_GE(hex.tileIndex, 0);
            ASSERT_LT(hex.tileIndex, tileCount);
            ASSERT_GE(hex.nameIndex, 0);
            // Checked before hexName is called with the index further down.
            ASSERT_LT(hex.nameIndex, MaxHexNames);
            sides.insert(hex.side);
            owned += hex.ownerCountry != 0;
            roads += hex.roads != 0;
            // Index 0 stands for no name, and an index whose text is empty does not count either.
            named += hex.nameIndex != 0 && hexName(hex.nameIndex)[0] != 0;
            if (hex.isVictory) {
                EXPECT_NE(hex.ownerCountry, 0) << c << "," << r;
            }
            EXPECT_LE(hex.ownerCountry, 24);
        }
    // Comparing whole sets catches a side that is missing as well as a value that is none of the
    // three.
    EXPECT_EQ(sides, (std::set<int>{SideAxis, SideAllied, SideNeutral}));
    EXPECT_GE(owned, 10);
    EXPECT_GE(roads, 40);
    EXPECT_GE(named, 14);
    EXPECT_GE(countVictoryHexes(), 3);
    EXPECT_LE(countVictoryHexes(), MaxVictoryHexes);
    EXPECT_GE(countDeploymentHexes(), 5);
}

TEST_F(DemoData, ScenarioHeaderIsPlausible)
{
    ASSERT_EQ(status[6], 0);
    EXPECT_NE(ScenarioImage[HeaderCountries], 0);
    EXPECT_NE(ScenarioImage[HeaderCountries + 1], 0);
    EXPECT_GE(ScenarioImage[HeaderScenarioMonth], 1);
    EXPECT_LE(ScenarioImage[HeaderScenarioMonth], 12);
    EXPECT_GE(ScenarioImage[HeaderScenarioYear], 39);
    EXPECT_LE(ScenarioImage[HeaderScenarioYear], 45);
    EXPECT_GT(ScenarioImage[HeaderTurns], 0);
    // The limits in the header must leave room for the units the scenario already places, counted
    // per category.
    EXPECT_GE(ScenarioImage[HeaderMaxCoreUnits], CountCoreUnits());
    EXPECT_GE(ScenarioImage[HeaderMaxAuxUnits], CountAuxUnits());
    EXPECT_GE(ScenarioImage[HeaderMaxAlliedUnits], CountAlliedUnits());
    // Two-byte values are stored low byte first: the bytes 0x2C, 0x01 give 0x012C, which is 300.
    auto word = [](int offset) { return ResourceBlock[offset] | ResourceBlock[offset + 1] << 8; };
    EXPECT_GT(word(ResourceAxisStartPrestige), 0);
    // The transport types are equipment indexes, so each is looked up to see that it leads to a
    // record of the right class.
    EXPECT_EQ(equipmentAt(word(ResourceAxisAirTransportType)).unitClass, ClassAirTransport);
    EXPECT_EQ(equipmentAt(word(ResourceAlliedAirTransportType)).unitClass, ClassAirTransport);
    EXPECT_EQ(equipmentAt(word(ResourceAxisSeaTransportType)).unitClass, ClassSeaTransport);
    EXPECT_EQ(equipmentAt(word(ResourceAlliedSeaTransportType)).unitClass, ClassSeaTransport);
}

// The set the benchmarks measure holds every table at its full size, and
// everything on the map has a picture, so drawing it leaves nothing out.
TEST(LargestData, EveryReaderTakesItAtFullSize)
{
    initAllegroWithoutDisplay();
    ScratchFolder folder;
    ASSERT_TRUE(demo::writeLargestData(folder.path));
    EXPECT_EQ(readBytes("Game001.scn").size(), 4999u);
    ASSERT_EQ(loadTiles(), 0);
    ASSERT_EQ(loadUnitIcons(), 0);
    ASSERT_EQ(loadEquipment(), 0);
    ASSERT_EQ(loadFlags(), 0);
    ASSERT_EQ(loadHexNames(), 0);
    ScenarioNumber = 1;
    clearGrid();
    ASSERT_EQ(loadMap(1), 0);
    ASSERT_EQ(LoadScenario(), 0);
    EXPECT_EQ(tileCount, MaxTiles);
    EXPECT_EQ(unitIconCount, MaxUnitIcons);
    EXPECT_EQ(flagCount, 48);
    EXPECT_EQ(equipmentCount, MaxEquipment);
    // The last name slot being filled shows that the names reach the end of their table.
    EXPECT_STRNE(hexName(MaxHexNames - 1), "");
    EXPECT_EQ(mapGrid.width, MaxMapColumns);
    EXPECT_EQ(mapGrid.height, MaxMapRows);
    EXPECT_EQ(unitTable.unitCount, 340);
    EXPECT_EQ(countVictoryHexes(), MaxVictoryHexes);
    for (int c = 0; c < mapGrid.width; c++)
        for (int r = 0; r < mapGrid.height; r++)
            ASSERT_LT(cellAt(c, r).tileIndex, tileCount);
    for (int i = 0; i < unitTable.unitCount; i++) {
        const UnitSlot &u = unitTable.slots[i];
        ASSERT_LT(equipmentAt(u.equipment).iconIndex, unitIconCount);
        const HexCell &hex = cellAt(u.x, u.y);
        // The hex must point back at the unit, on the layer its equipment belongs to, or the unit
        // would be listed but not found on the map.
        EXPECT_EQ(equipmentAt(u.equipment).layer ? hex.airUnit : hex.groundUnit, i) << "unit " << i;
    }
}

}  // namespace
