// The scenario file: every part read into its model and written back, the
// size limits, the deployment count's low byte, the victory list rules,
// regrouping by category, damaged files refused without changes, saves the
// format cannot hold, and failed saves that leave the old file alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "files/files.h"
#include "model/model.h"
#include "platform/platform.h"
#include "tests/test_support.h"

namespace {

// Equipment numbers, used as indices into the four-record table that SetUp writes. The loader
// takes a unit's layer from its record, so the number alone decides whether a unit lands in
// groundUnit or airUnit.
enum { Ground = 1, Air = 2, OddLayer = 3 };

// The negative transports and the experience above 127 are there to catch a field read with the
// wrong width or sign: -300 has to come back from two bytes as -300, and 250 from one byte as 250.
// The category is not set here, since it follows from the list a unit is put in.
demo::Unit unit(int equipment, int x, int y, int country = 4)
{
    demo::Unit u;
    u.equipment = int16_t(equipment);
    u.transport = -2;
    u.country = uint8_t(country);
    u.auxTransport = -300;
    u.x = int16_t(x);
    u.y = int16_t(y);
    u.strength = 10;
    u.entrenchment = 3;
    u.experience = 250;
    return u;
}

// Victory entries in column order and deployment entries in row order, as
// the writer orders them, so a load and save reproduce the file exactly.
demo::Scenario richScenario()
{
    demo::Scenario s;
    // The pattern wraps at 256 and gives neighbouring bytes different values, so a header byte
    // that is shifted or dropped shows up in a comparison.
    for (int i = 0; i < 117; i++)
        s.header[i] = uint8_t(i * 7 + 3);
    s.header[36] = 0x5c;  // not interpreted, kept
    s.victory = {{0, 1}, {2, 0}, {2, 3}, {7, 4}};
    s.deployment = {{3, 0}, {1, 2}, {4, 2}, {0, 4}};
    for (int i = 0; i < 16; i++)
        s.resources[i] = uint8_t(0xf0 + i);  // negative 16-bit values
    s.core = {unit(Ground, 1, 1), unit(Air, 1, 1, 7)};
    // The second unit is the one whose layer is neither 0 nor 1. It stands alone on its hex, so a
    // test can tell from that hex which layer it was given.
    s.aux = {unit(Ground, 5, 4), unit(OddLayer, 6, 0)};
    s.allied = {unit(Ground, 7, 4, 12)};
    return s;
}

// Number 2 gives "Game002.scn", the name LoadScenario looks for when ScenarioNumber is 2. A test
// that writes one number and loads another gets a missing file.
void writeScenario(int number, const std::vector<uint8_t> &bytes)
{
    char name[32];
    snprintf(name, sizeof name, "Game%03d.scn", number);
    writeBytes(name, bytes);
}

class ScenarioFile : public ::testing::Test {
protected:
    ScratchFolder folder;

    void SetUp() override
    {
        // The equipment has to be loaded before any scenario, because placing a unit needs its
        // layer. Records 0 and 1 keep the default layer, which makes Ground a ground unit.
        std::vector<demo::Equipment> records(4);
        records[Air].layer = 1;
        records[OddLayer].layer = 2;  // any nonzero layer is air for the loader
        writeBytes("thesequp.eqp", demo::equipmentFileBytes(records));
        ASSERT_EQ(loadEquipment(), 0);
        freshMap(8, 5);
        // Tests load number 1 and save as number 0, so a save does not overwrite the file it came
        // from.
        ScenarioNumber = 1;
        memset(ResourceBlock, 0, sizeof ResourceBlock);
        unitTable.unitCount = 0;
        setStatusText("%s", "");
    }

    // What the map reader leaves behind: size set, no units, no markers.
    void freshMap(int width, int height)
    {
        clearGrid();
        mapGrid.width = width;
        mapGrid.height = height;
        // On the 8 by 5 map this gives each hex its own owner, for example 23 for column 2, row 3,
        // so an expected owner also proves which hex was looked up. On the 71 by 54 map the values
        // wrap and repeat.
        for (int column = 0; column < width; column++)
            for (int row = 0; row < height; row++)
                cellAt(column, row).ownerCountry = uint8_t(column * 10 + row);
        // This leaves unitTable.unitCount as it was: SizeLimits still expects 347 after a fresh
        // map. Tests that append to an empty table after an earlier fill must zero the count
        // themselves.
        resetUnitSlots();
    }

    // Works only while ScenarioNumber is 1, because the file is written under that number and
    // LoadScenario picks its file by the global.
    int load(const demo::Scenario &s)
    {
        writeScenario(1, demo::scenarioFileBytes(s));
        return LoadScenario();
    }
};

// The checks are EXPECTs, so one wrong field does not hide the others, and the trace adds the slot
// index to each failure. Check unitCount first, since a slot past the count may hold old data.
void expectSlot(int index, const demo::Unit &u, int category)
{
    SCOPED_TRACE(index);
    const UnitSlot &slot = unitTable.slots[index];
    EXPECT_EQ(slot.equipment, u.equipment);
    EXPECT_EQ(slot.transport, u.transport);
    EXPECT_EQ(slot.country, u.country);
    EXPECT_EQ(slot.auxTransport, u.auxTransport);
    EXPECT_EQ(slot.x, u.x);
    EXPECT_EQ(slot.y, u.y);
    EXPECT_EQ(slot.strength, u.strength);
    EXPECT_EQ(slot.entrenchment, u.entrenchment);
    EXPECT_EQ(slot.experience, u.experience);
    EXPECT_EQ(slot.category, category);
}

TEST_F(ScenarioFile, LoadsEveryPartIntoItsModel)
{
    demo::Scenario s = richScenario();
    ASSERT_EQ(load(s), 0);
    EXPECT_STREQ(ReaderMessage, "");
    ASSERT_EQ(unitTable.unitCount, 5);
    expectSlot(0, s.core[0], CategoryCore);
    expectSlot(1, s.core[1], CategoryCore);
    expectSlot(2, s.aux[0], CategoryAux);
    expectSlot(3, s.aux[1], CategoryAux);
    expectSlot(4, s.allied[0], CategoryAllied);
    // The grid cells hold slot indices, with -1 for none. The first two core units share hex (1,1)
    // without conflict because one is ground and the other air.
    EXPECT_EQ(cellAt(1, 1).groundUnit, 0);
    EXPECT_EQ(cellAt(1, 1).airUnit, 1);
    EXPECT_EQ(cellAt(5, 4).groundUnit, 2);
    EXPECT_EQ(cellAt(6, 0).airUnit, 3);
    EXPECT_EQ(cellAt(6, 0).groundUnit, -1);
    EXPECT_EQ(cellAt(7, 4).groundUnit, 4);

    EXPECT_EQ(countVictoryHexes(), 4);
    EXPECT_EQ(countDeploymentHexes(), 4);
    for (auto [x, y] : s.victory)
        EXPECT_EQ(cellAt(x, y).isVictory, 1) << x << "," << y;
    for (auto [x, y] : s.deployment)
        EXPECT_EQ(cellAt(x, y).isDeployment, 1) << x << "," << y;
    EXPECT_EQ(VictoryHexList[2].x, 2);
    EXPECT_EQ(VictoryHexList[2].y, 3);
    // The file entry carries only a position; 23 is the owner freshMap gave to column 2, row 3 (2
    // * 10 + 3).
    EXPECT_EQ(VictoryHexList[2].owner, 23);
    // Four entries were loaded, so index 4 is the first unused one, and x = -1 marks it as empty.
    EXPECT_EQ(VictoryHexList[4].x, -1);
    EXPECT_EQ(0, memcmp(ResourceBlock, s.resources, 16));
    EXPECT_EQ(ScenarioImage[36], 0x5c);
}

TEST_F(ScenarioFile, LoadAndSaveReproduceTheFileWithoutTrailingBytes)
{
    demo::Scenario s = richScenario();
    std::vector<uint8_t> bytes = demo::scenarioFileBytes(s);
    std::vector<uint8_t> withTail = bytes;
    // The loader accepts bytes after the last unit record, and the save does not carry them over,
    // so the result is compared with the file without its tail.
    withTail.insert(withTail.end(), {1, 2, 3});
    writeScenario(1, withTail);
    ASSERT_EQ(LoadScenario(), 0);
    ASSERT_TRUE(SaveScenarioFiles(0));
    EXPECT_EQ(readBytes("Game000.scn"), bytes);
}

TEST_F(ScenarioFile, DeploymentCountUsesItsLowByteOnly)
{
    // D = 1: only the closing entry; resources at 123, units at 139.
    demo::Scenario s;
    // The marker in the first resource byte shows where the loader took the block from. The
    // entries start at 119 with 4 bytes each, so one entry puts the resources at 123, and 16 bytes
    // later the units start at 139.
    s.resources[0] = 0x77;
    s.core = {unit(Ground, 2, 2)};
    std::vector<uint8_t> bytes = demo::scenarioFileBytes(s);
    ASSERT_EQ(bytes[117], 1);
    ASSERT_EQ(bytes[123], 0x77);
    ASSERT_EQ(bytes.size(), 139u + 14);
    writeScenario(1, bytes);
    ASSERT_EQ(LoadScenario(), 0);
    EXPECT_EQ(countDeploymentHexes(), 0);
    EXPECT_EQ(ResourceBlock[0], 0x77);
    EXPECT_EQ(cellAt(2, 2).groundUnit, 0);

    // 0x0102 is two entries.
    freshMap(8, 5);
    s.deployment = {{3, 3}};
    bytes = demo::scenarioFileBytes(s);
    // The count bytes are now 2 and 1. Read as a 16-bit number they would mean 258 entries and
    // reach far past the end of this small file; the low byte alone gives 2 and puts the resources
    // at 127, where 0x77 is found.
    bytes[118] = 1;
    writeScenario(1, bytes);
    ASSERT_EQ(LoadScenario(), 0);
    EXPECT_EQ(countDeploymentHexes(), 1);
    EXPECT_EQ(cellAt(3, 3).isDeployment, 1);
    EXPECT_EQ(ResourceBlock[0], 0x77);

    // Deployment entries only count their low bytes and off-map ones mark nothing.
    freshMap(8, 5);
    // The first entry reduces to (2,4) by its low bytes and is on the map. Column 9 and row 200
    // lie outside the 8 by 5 map, so one marker remains.
    s.deployment = {{0x0102, 0x0304}, {9, 1}, {1, 200}};
    ASSERT_EQ(load(s), 0);
    EXPECT_EQ(countDeploymentHexes(), 1);
    EXPECT_EQ(cellAt(2, 4).isDeployment, 1);
}

TEST_F(ScenarioFile, VictoryListRules)
{
    struct Case {
        const char *what;
        std::vector<std::pair<int, int>> entries;  // x -1: FF FF FF FF
        int marked;
    };
    std::vector<std::pair<int, int>> twenty;
    // Fills rows 0 and 1 and the first four hexes of row 2. The positions are all different, so
    // twenty entries must give twenty markers.
    for (int i = 0; i < 20; i++)
        twenty.push_back({i % 8, i / 8});
    // The last case has to stay last, because the checks after the loop read the VictoryHexList it
    // leaves behind. An x of 71 ends the list, while a y of 30, though also off the map, only
    // skips its own entry.
    const Case cases[] = {
        {"twenty entries mark twenty hexes", twenty, 20},
        {"the first empty entry ends the list", {{1, 1}, {2, 1}, {-1, -1}, {3, 1}}, 2},
        {"x of 71 is empty", {{1, 1}, {71, 1}, {3, 1}}, 1},
        {"only the low byte of x counts", {{0x0101, 1}}, 1},
        {"an entry off the map marks nothing but goes on", {{1, 30}, {2, 2}}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        freshMap(8, 5);
        demo::Scenario s;
        s.victory = c.entries;
        std::vector<uint8_t> bytes = demo::scenarioFileBytes(s);
        // An empty entry is four 0xff bytes, so entries given as -1 are overwritten in the
        // finished file. The list starts at byte 37: the third entry, index 2, covers bytes 45 to
        // 48.
        for (size_t i = 0; i < c.entries.size(); i++)
            if (c.entries[i].first < 0)
                memset(&bytes[37 + 4 * i], 0xff, 4);
        writeScenario(1, bytes);
        ASSERT_EQ(LoadScenario(), 0);
        EXPECT_EQ(countVictoryHexes(), c.marked);
    }
    // The owner comes from the hex; an entry off the map gets owner 0.
    EXPECT_EQ(VictoryHexList[0].x, 1);
    EXPECT_EQ(VictoryHexList[0].y, 30);
    EXPECT_EQ(VictoryHexList[0].owner, 0);
    EXPECT_EQ(VictoryHexList[1].owner, 22);
    EXPECT_EQ(VictoryHexList[2].x, -1);
}

TEST_F(ScenarioFile, SavingRegroupsCategoriesAndKeepsTwentyVictoryHexesInColumnOrder)
{
    // Appended allied, core, aux, core, as the unit tool would.
    const int categories[] = {CategoryAllied, CategoryCore, CategoryAux, CategoryCore};
    for (int i = 0; i < 4; i++) {
        UnitSlot slot = {};
        slot.equipment = int16_t(Ground);
        slot.x = int16_t(i);
        slot.y = 1;
        // The strength doubles as a tag: slot i has strength i + 1, which lets the written records
        // be traced back to their slots.
        slot.strength = uint8_t(i + 1);
        slot.category = categories[i];
        ASSERT_EQ(appendUnit(slot), i);
    }
    // The columns are marked from right to left, so the expected order in the file can come only
    // from the writer's own walk over the grid.
    for (int column = 7; column >= 0; column--)
        for (int row = 0; row < 3; row++)
            cellAt(column, row).isVictory = 1;  // 24 markers
    ASSERT_TRUE(SaveScenarioFiles(0));
    std::vector<uint8_t> bytes = readBytes("Game000.scn");
    EXPECT_EQ(bytes[33], 2);  // core
    EXPECT_EQ(bytes[34], 1);  // allied
    EXPECT_EQ(bytes[35], 1);  // aux
    // With no deployment hexes the count is still 1, for the closing entry of four 0xff bytes.
    ASSERT_EQ(bytes[117], 1);
    EXPECT_EQ(bytes[118], 0);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 119, bytes.begin() + 123), std::vector<uint8_t>(4, 0xff));
    const size_t units = 139;
    ASSERT_EQ(bytes.size(), units + 4 * 14);
    // Slots in the order core (1 and 3), aux (2), allied (0), with the table order kept within a
    // category. Strength is byte 11 of a 14-byte record, so the four bytes read are 2, 4, 3 and 1.
    const int writtenOrder[] = {1, 3, 2, 0};
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(bytes[units + 14 * k + 11], writtenOrder[k] + 1) << k;
    // Column by column, then row by row: columns 0 to 5 and two of column 6.
    for (int i = 0; i < 20; i++) {
        // The last entry, i = 19, is column 6, row 1. Hex (6,2) and the three of column 7 are the
        // four markers that do not fit.
        EXPECT_EQ(bytes[37 + 4 * i], i / 3) << i;
        EXPECT_EQ(bytes[39 + 4 * i], i % 3) << i;
        EXPECT_EQ(VictoryHexList[i].owner, cellAt(i / 3, i % 3).ownerCountry);
    }
    EXPECT_EQ(unitTable.unitCount, 4) << "the table is left as it was";
    EXPECT_EQ(unitTable.slots[0].category, CategoryAllied);
}

TEST_F(ScenarioFile, TwoUnitsOnOneHexAndLayerBothStayAndTheLaterIsReferenced)
{
    demo::Scenario s;
    s.core = {unit(Ground, 3, 3), unit(Ground, 3, 3, 9)};
    std::vector<uint8_t> bytes = demo::scenarioFileBytes(s);
    writeScenario(1, bytes);
    ASSERT_EQ(LoadScenario(), 0);
    EXPECT_EQ(unitTable.unitCount, 2);
    // The cell can refer to one unit only, and slot 1 replaces slot 0 there. The save below still
    // writes both, so it must go by the unit table and not by the cells.
    EXPECT_EQ(cellAt(3, 3).groundUnit, 1);
    ASSERT_TRUE(SaveScenarioFiles(0));
    EXPECT_EQ(readBytes("Game000.scn"), bytes);
}

TEST_F(ScenarioFile, SizeLimits)
{
    // 347 records with D = 1 and two trailing bytes make 4999 bytes.
    demo::Scenario s;
    // One category can hold at most 255 units because its count is one byte, so the other 92 go to
    // a second category.
    s.core.assign(255, unit(Ground, 1, 1));
    s.aux.assign(92, unit(Air, 2, 2));
    std::vector<uint8_t> bytes = demo::scenarioFileBytes(s);
    bytes.insert(bytes.end(), {0, 0});
    ASSERT_EQ(bytes.size(), 4999u);
    writeScenario(1, bytes);
    ASSERT_EQ(LoadScenario(), 0);
    EXPECT_EQ(unitTable.unitCount, 347);

    // This is byte number 5000, one over the limit. It is expected at ScenarioImage[4999], so the
    // file is read into the image before it is refused.
    bytes.push_back(0xaa);
    writeScenario(1, bytes);
    freshMap(8, 5);
    testing::internal::CaptureStdout();
    EXPECT_EQ(LoadScenario(), ScenarioTooLarge);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(ReaderMessage[0], '\0');
    EXPECT_EQ(ScenarioImage[4999], 0xaa);
    EXPECT_EQ(unitTable.unitCount, 347) << "nothing parsed";
    EXPECT_EQ(cellAt(1, 1).groundUnit, -1);

    // A save writes no file that no reader would take again: one unit more
    // than fits is refused, and the 347 that fit are saved and load again.
    UnitSlot extra = {};
    extra.equipment = Ground;
    extra.category = CategoryAllied;
    // With 348 units the file would take 139 + 14 * 348 = 5011 bytes.
    appendUnit(extra);
    EXPECT_FALSE(SaveScenarioFiles(0));
    EXPECT_STREQ(scenarioUnsavableReason(), "too many units: the file\nwould pass 4999 bytes");
    EXPECT_TRUE(readBytes("Game000.scn").empty());
    unitTable.unitCount = 347;
    // The units fit; a deployment hex takes the file past 4999 bytes, and
    // it is what the refusal names.
    cellAt(0, 1).isDeployment = 1;
    // The 347 units alone take 4997 bytes; one deployment entry adds 4 and makes 5001.
    EXPECT_FALSE(SaveScenarioFiles(0));
    EXPECT_STREQ(scenarioUnsavableReason(),
                 "too many deployment\nhexes for 347 units:\nthe file would pass\n4999 bytes");
    cellAt(0, 1).isDeployment = 0;
    ASSERT_TRUE(SaveScenarioFiles(0));
    EXPECT_EQ(readBytes("Game000.scn").size(), 139u + 14 * 347);
    ScenarioNumber = 0;
    EXPECT_EQ(LoadScenario(), 0);
}

TEST_F(ScenarioFile, UnitOffTheMapStopsPlacing)
{
    demo::Scenario s = richScenario();
    // This is slot 2, so slots 0 and 1 are already on the grid when placing stops. The count of 5
    // shows that the records are all read before the first is placed.
    s.aux[0].x = 8;  // width is 8
    s.allied[0].y = -1;
    memset(ResourceBlock, 0x33, sizeof ResourceBlock);
    testing::internal::CaptureStdout();
    EXPECT_EQ(load(s), ScenarioUnitOffMap);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(ReaderMessage[0], '\0');
    EXPECT_EQ(unitTable.unitCount, 5);
    EXPECT_EQ(cellAt(1, 1).groundUnit, 0);
    EXPECT_EQ(cellAt(1, 1).airUnit, 1);
    EXPECT_EQ(cellAt(6, 0).airUnit, -1) << "units after the failing one are not placed";
    EXPECT_EQ(countVictoryHexes(), 0);
    EXPECT_EQ(countDeploymentHexes(), 0);
    // The value set before the load is still there: resources and markers are taken over only
    // after the units have been placed.
    EXPECT_EQ(ResourceBlock[0], 0x33);
}

TEST_F(ScenarioFile, MissingAndDamagedFilesChangeNothingButTheImage)
{
    demo::Scenario old = richScenario();
    ASSERT_EQ(load(old), 0);
    static UnitTable tableBefore;
    static MapGrid gridBefore;
    memcpy(&tableBefore, &unitTable, sizeof unitTable);
    memcpy(&gridBefore, &mapGrid, sizeof mapGrid);
    uint8_t resourcesBefore[16];
    memcpy(resourcesBefore, ResourceBlock, 16);
    VictoryHex victoryBefore[MaxVictoryHexes];
    memcpy(victoryBefore, VictoryHexList, sizeof victoryBefore);
    // Compares the whole unit table, grid, resources and victory list with the copies above.
    // ScenarioImage is left out, because a refused file may already have been read into it.
    auto unchanged = [&] {
        EXPECT_EQ(0, memcmp(&tableBefore, &unitTable, sizeof unitTable));
        EXPECT_EQ(0, memcmp(&gridBefore, &mapGrid, sizeof mapGrid));
        EXPECT_EQ(0, memcmp(resourcesBefore, ResourceBlock, 16));
        EXPECT_EQ(0, memcmp(victoryBefore, VictoryHexList, sizeof victoryBefore));
    };

    ScenarioNumber = 2;
    testing::internal::CaptureStdout();
    EXPECT_EQ(LoadScenario(), ScenarioMissing);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Couldn't open scenario file\n");
    EXPECT_STREQ(ReaderMessage, "Couldn't open scenario file\n");
    unchanged();

    // Cut inside the last unit record, inside the resource block, inside the
    // deployment entries, and a header alone.
    demo::Scenario s = richScenario();
    std::vector<uint8_t> full = demo::scenarioFileBytes(s);
    // The full file has 119 + 4 * 5 + 16 + 14 * 5 = 225 bytes. Length 142 ends 3 bytes into the
    // resource block at 139, and 125 ends inside the second deployment entry.
    for (size_t length : {full.size() - 1, size_t(119 + 4 * 5 + 3), size_t(125), size_t(117), size_t(0)}) {
        SCOPED_TRACE(length);
        writeBytes("Game002.scn", std::vector<uint8_t>(full.begin(), full.begin() + length));
        testing::internal::CaptureStdout();
        EXPECT_EQ(LoadScenario(), ScenarioTruncated);
        std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(printed, ReaderMessage);
        EXPECT_NE(printed.find("Game002.scn"), std::string::npos);
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1);
        unchanged();
    }
}

TEST_F(ScenarioFile, SavesTheFormatCannotHoldAreRefused)
{
    writeBytes("Game000.scn", {1, 2, 3});
    struct Case {
        int category;
        int units;
        int deployment;
        const char *reason;
    };
    // Each case stays well below 4999 bytes (256 units take 139 + 14 * 256 = 3723), so the refusal
    // comes from the one-byte counts. For deployment the limit is 254 because the closing entry is
    // counted too.
    const Case cases[] = {
        {CategoryCore, 256, 0, "more than 255 core units"},
        {CategoryAux, 256, 0, "more than 255 auxiliary units"},
        {CategoryAllied, 256, 0, "more than 255 allied units"},
        {CategoryCore, 0, 255, "more than 254 deployment hexes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reason);
        // The larger map is needed for the 255 separate deployment hexes; 8 by 5 has only 40.
        freshMap(71, 54);
        unitTable.unitCount = 0;
        UnitSlot slot = {};
        slot.equipment = Ground;
        slot.category = c.category;
        for (int i = 0; i < c.units; i++)
            appendUnit(slot);
        for (int i = 0; i < c.deployment; i++)
            cellAt(i % 71, i / 71).isDeployment = 1;
        EXPECT_FALSE(SaveScenarioFiles(0));
        EXPECT_STREQ(scenarioUnsavableReason(), c.reason);
        EXPECT_EQ(readBytes("Game000.scn"), std::vector<uint8_t>({1, 2, 3}));
    }
    // 255 of a kind and 254 deployment hexes still fit.
    freshMap(71, 54);
    unitTable.unitCount = 0;
    UnitSlot slot = {};
    // The category stays 0, and byte 33 below shows that the units are counted as core.
    slot.equipment = Ground;
    for (int i = 0; i < 255; i++)
        appendUnit(slot);
    for (int i = 0; i < 254; i++)
        cellAt(i % 71, i / 71).isDeployment = 1;
    ASSERT_TRUE(SaveScenarioFiles(0));
    std::vector<uint8_t> bytes = readBytes("Game000.scn");
    EXPECT_EQ(bytes[33], 255);
    EXPECT_EQ(bytes[117], 255);
    EXPECT_EQ(bytes.size(), size_t(119 + 4 * 255 + 16 + 14 * 255));
    // The second row starts after 71 entries: column 0, row 1.
    EXPECT_EQ(bytes[119 + 4 * 71], 0);
    EXPECT_EQ(bytes[121 + 4 * 71], 1);
}

TEST_F(ScenarioFile, FailedSavesKeepTheOldFileAndCaseInsensitiveNamesAreReplaced)
{
    ASSERT_EQ(load(richScenario()), 0);
    writeBytes("GAME000.SCN", {9, 9, 9});
    // Makes one write fail; the call with 0 afterwards clears the setting so that the next save
    // can succeed.
    failNextGameFileWrites(1);
    EXPECT_FALSE(SaveScenarioFiles(0));
    failNextGameFileWrites(0);
    EXPECT_STREQ(fileFailureReason(), "Game000.scn: Input/output error");
    EXPECT_EQ(readBytes("GAME000.SCN"), std::vector<uint8_t>({9, 9, 9}));

    ASSERT_TRUE(SaveScenarioFiles(0));
    // The save asked for "Game000.scn" but has to replace the existing file under its own
    // spelling, so nothing may appear under the requested one.
    EXPECT_TRUE(readBytes("Game000.scn").empty()) << "no second file";
    EXPECT_EQ(readBytes("GAME000.SCN"), demo::scenarioFileBytes(richScenario()));
    // And found for reading the same way.
    ScenarioNumber = 0;
    freshMap(8, 5);
    EXPECT_EQ(LoadScenario(), 0);
    EXPECT_EQ(unitTable.unitCount, 5);
}

TEST_F(ScenarioFile, WriteUnitRecordLaysOutFourteenBytes)
{
    UnitSlot slot = {};
    slot.equipment = 0x0201;
    slot.transport = -2;
    slot.country = 5;
    slot.auxTransport = 0x0706;
    slot.x = 0x0908;
    slot.y = -32768;
    slot.strength = 12;
    slot.entrenchment = 13;
    slot.experience = 14;
    // One byte longer than a record: the last 0xcc must survive, which shows that nothing is
    // written past the fourteenth byte.
    uint8_t out[15];
    memset(out, 0xcc, sizeof out);
    WriteUnitRecord(out, slot);
    // The 16-bit fields are stored low byte first, so 0x0201 becomes 1, 2 and -32768 (0x8000)
    // becomes 0, 0x80.
    const uint8_t expected[15] = {1, 2, 0xfe, 0xff, 5, 6, 7, 8, 9, 0, 0x80, 12, 13, 14, 0xcc};
    EXPECT_EQ(0, memcmp(out, expected, sizeof out));
}

}  // namespace
