// The recent units: which units the list keeps and in what order, the
// place tool noting what it places and picks up, and the list kept in the
// state folder from one run to the next, a damaged file ignored.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/files.h"
#include "model/model.h"
#include "tests/test_support.h"
#include "tools/tools.h"
#include "view/view.h"

namespace {

UnitSlot unitOf(int equipment, int transport = 0, int country = 8, int category = CategoryCore, int aux = 0)
{
    UnitSlot slot{};
    slot.equipment = int16_t(equipment);
    slot.transport = int16_t(transport);
    slot.auxTransport = int16_t(aux);
    slot.country = uint8_t(country);
    slot.category = category;
    return slot;
}

std::vector<int> listedEquipment()
{
    std::vector<int> listed;
    for (int i = 0; i < RecentUnits.count; i++)
        listed.push_back(RecentUnits.units[i].equipment);
    return listed;
}

// The state folder of a scratch folder, for the runs of one test.
class RecentUnitsTest : public ::testing::Test {
protected:
    ScratchFolder scratch;
    std::string previousState;
    bool hadState = false;

    void SetUp() override
    {
        if (const char *state = getenv("XDG_STATE_HOME")) {
            previousState = state;
            hadState = true;
        }
        setenv("XDG_STATE_HOME", (scratch.path + "/state").c_str(), 1);
        RecentUnits.count = 0;
    }
    void TearDown() override
    {
        if (hadState)
            setenv("XDG_STATE_HOME", previousState.c_str(), 1);
        else
            unsetenv("XDG_STATE_HOME");
        RecentUnits.count = 0;
    }
    std::string listFile() const { return scratch.path + "/state/thessedit/recent-units"; }
};

}  // namespace

TEST_F(RecentUnitsTest, NewestFirstEachOnceTwelveAtMost)
{
    struct Step {
        UnitSlot unit;
        std::vector<int> listed;
    };
    const Step steps[] = {
        {unitOf(5), {5}},
        {unitOf(7), {7, 5}},
        {unitOf(7), {7, 5}},                          // the newest again changes nothing
        {unitOf(5), {5, 7}},                          // an older one comes first, once
        {unitOf(5, 12), {5, 5, 7}},                   // another transport is another unit
        {unitOf(5, 0, 13), {5, 5, 5, 7}},             // another country
        {unitOf(5, 0, 8, CategoryAux), {5, 5, 5, 5, 7}},  // another category
        {unitOf(5, 0, 8, CategoryCore, 40), {5, 5, 5, 5, 5, 7}},  // another auxiliary transport
        {unitOf(7), {7, 5, 5, 5, 5, 5}},
    };
    for (const Step &step : steps) {
        NoteRecentUnit(step.unit);
        EXPECT_EQ(listedEquipment(), step.listed) << "after " << step.unit.equipment;
    }
    EXPECT_EQ(RecentUnits.units[1].equipment, 5);
    EXPECT_EQ(RecentUnits.units[1].auxTransport, 40);
    EXPECT_EQ(RecentUnits.units[5].category, CategoryCore);
    EXPECT_EQ(RecentUnits.units[5].transport, 0);

    RecentUnits.count = 0;
    for (int e = 1; e <= 14; e++)
        NoteRecentUnit(unitOf(e));
    EXPECT_EQ(listedEquipment(), (std::vector<int>{14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3}));
    NoteRecentUnit(unitOf(3));  // the oldest comes first; none leaves
    EXPECT_EQ(listedEquipment(), (std::vector<int>{3, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4}));
    NoteRecentUnit(unitOf(1));  // a new one: the oldest leaves
    EXPECT_EQ(listedEquipment(), (std::vector<int>{1, 3, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5}));
}

// PLACE notes the unit it puts down as it is placed (an air unit without
// an auxiliary transport) and the unit its right click picks up.
TEST_F(RecentUnitsTest, PlacingAndPickingUpNoteTheUnit)
{
    MemoryScreen display;
    freshMap(10, 10);
    memset(EquipmentTable, 0, sizeof EquipmentTable);
    equipmentCount = 5;
    EquipmentTable[2].layer = 1;
    CurrentUnit = UnitToPlace{3, 4, 9, 13, 10, 0, 0, CategoryAux};
    MapLayer = LayerGround;
    HoverHex = {1, 1};
    mouse_b = 1;
    PlaceUnitClick();
    CurrentUnit.equipment = 2;
    MapLayer = LayerAir;
    for (int column : {2, 3, 4}) {  // a drag: the same unit on three hexes
        HoverHex = {column, 2};
        PlaceUnitClick();
    }
    mouse_b = 0;
    ASSERT_EQ(unitTable.unitCount, 4);
    ASSERT_EQ(RecentUnits.count, 2);
    EXPECT_EQ(RecentUnits.units[0].equipment, 2);
    EXPECT_EQ(RecentUnits.units[0].auxTransport, 0);
    EXPECT_EQ(RecentUnits.units[1].equipment, 3);
    EXPECT_EQ(RecentUnits.units[1].auxTransport, 9);
    EXPECT_EQ(RecentUnits.units[1].country, 13);
    EXPECT_EQ(RecentUnits.units[1].category, CategoryAux);

    // The ground unit picked up comes first again.
    MapLayer = LayerGround;
    HoverHex = {1, 1};
    mouse_b = 2;
    PlaceUnitClick();
    mouse_b = 0;
    EXPECT_EQ(unitTable.unitCount, 3);
    EXPECT_EQ(listedEquipment(), (std::vector<int>{3, 2}));
    MapLayer = LayerGround;
}

TEST_F(RecentUnitsTest, KeptFromOneRunToTheNext)
{
    LoadRecentUnits();  // a first run: no list yet
    EXPECT_EQ(RecentUnits.count, 0);
    NoteRecentUnit(unitOf(-32768, 32767, 255, CategoryAllied, -1));
    NoteRecentUnit(unitOf(12, 3, 8, CategoryAux, 40));
    NoteRecentUnit(unitOf(7));
    const RecentUnitList kept = RecentUnits;
    KeepRecentUnits();

    RecentUnits.count = 0;
    LoadRecentUnits();  // the next run
    ASSERT_EQ(RecentUnits.count, 3);
    for (int i = 0; i < 3; i++) {
        const RecentUnit &a = RecentUnits.units[i], &b = kept.units[i];
        EXPECT_TRUE(a.equipment == b.equipment && a.transport == b.transport && a.auxTransport == b.auxTransport &&
                    a.country == b.country && a.category == b.category)
            << i;
    }

    // A damaged file is as good as none, and the next keep replaces it.
    ASSERT_TRUE(writeBytes(listFile(), {'t', 'h', 'e', 's', 's', '\n', 0xff, 0}));
    LoadRecentUnits();
    EXPECT_EQ(RecentUnits.count, 0);
    NoteRecentUnit(unitOf(9));
    KeepRecentUnits();
    RecentUnits.count = 0;
    LoadRecentUnits();
    EXPECT_EQ(listedEquipment(), std::vector<int>{9});
}

TEST_F(RecentUnitsTest, OnlyAWholeListIsRead)
{
    const std::string first = "thessedit recent units 1\n";
    struct Case {
        std::string bytes;
        int count;  // -1: refused
    };
    std::string twelve = first, thirteen;
    for (int e = 1; e <= 12; e++)
        twelve += std::to_string(e) + " 0 0 8 0\n";
    thirteen = twelve + "13 0 0 8 0\n";
    const Case cases[] = {
        {first, 0},
        {first + "5 0 0 8 0\n-32768 32767 -1 255 2\n", 2},
        {twelve, 12},
        {thirteen, -1},                           // more than a list holds
        {"", -1},
        {"thessedit recent units 2\n", -1},       // another format
        {first + "5 0 0 8 0", -1},                // a line cut short
        {first + "5 0 0 8\n", -1},
        {first + "5 0 0 8 0 1\n", -1},
        {first + "5  0 0 8 0\n", -1},
        {first + "5 0 0 256 0\n", -1},            // beyond the field
        {first + "32768 0 0 8 0\n", -1},
        {first + "5 0 0 8 3\n", -1},               // no such category
        {first + "5 0 0 8 0\n5 0 0 8 0\n", -1},   // a unit twice
        {first + "5 0 0 8 0\r\n", -1},
        {first + "0x5 0 0 8 0\n", -1},
        {first + "1234567 0 0 8 0\n", -1},
    };
    for (const Case &c : cases) {
        RecentUnitList list = {};
        list.count = 7;
        const bool read = DecodeRecentUnits(c.bytes.data(), c.bytes.size(), list);
        EXPECT_EQ(read, c.count >= 0) << c.bytes;
        EXPECT_EQ(list.count, c.count >= 0 ? c.count : 0) << c.bytes;
    }
    // What is written reads back as it was.
    RecentUnitList list = {};
    ASSERT_TRUE(DecodeRecentUnits(twelve.data(), twelve.size(), list));
    char bytes[512];
    const size_t size = EncodeRecentUnits(list, bytes, sizeof bytes);
    EXPECT_EQ(std::string(bytes, size), twelve);
    EXPECT_EQ(EncodeRecentUnits(list, bytes, 40), 0u);
}
