// thessedit-check on fixtures with one fault each: the one line it reports
// and its exit status; a clean scenario reports nothing and ends with 0.
#include <gtest/gtest.h>

#include <functional>

#include "tests/cli_support.h"
#include "tests/test_support.h"

namespace {

// Unit numbers of the small data set: 0 to 2 core, 3 auxiliary, 4 and 5 allied.
enum { CoreRifles = 0, CoreTank = 1, CoreFighter = 2 };

demo::Equipment datedRecord(const char *name, int unitClass, int month, int year, int endYear)
{
    demo::Equipment e;
    e.name = name;
    e.unitClass = uint8_t(unitClass);
    e.iconIndex = 1;
    e.availMonth = uint8_t(month);
    e.availYear = uint8_t(year);
    e.endYear = uint8_t(endYear);
    return e;
}

struct Fault {
    const char *what;
    std::function<void(SmallDataSet &)> make;
    int status;
    const char *report;
};

TEST(CheckTool, ReportsEachFaultOnOneLine)
{
    const Fault faults[] = {
        {"clean", [](SmallDataSet &) {}, 0, ""},
        {"unit off the map", [](SmallDataSet &d) { d.scenario.core[CoreTank].x = 12; }, 44,
         "unit 1 at 12,2: off the 12 x 9 map\n"},
        {"two ground units on one hex", [](SmallDataSet &d) { d.scenario.aux[0].x = d.scenario.aux[0].y = 1; }, 1,
         "unit 0 at 1,1: a second ground unit on the hex, hidden by unit 3\n"},
        {"unit on a layer the tools do not give its equipment",
         [](SmallDataSet &d) {
             demo::Equipment odd = datedRecord("Odd Gun", 4, 1, 39, 45);
             odd.layer = 2;
             d.scenario.aux[0].equipment = int16_t(d.addEquipment(odd));
         },
         1, "unit 3 at 5,5: on the air layer, but its equipment's layer is 2, not 1 (air)\n"},
        {"equipment beyond the table", [](SmallDataSet &d) { d.scenario.aux[0].equipment = 5; }, 1,
         "unit 3 at 5,5: equipment 5 outside the 5 equipment records\n"},
        {"no equipment", [](SmallDataSet &d) { d.scenario.aux[0].equipment = 0; }, 1,
         "unit 3 at 5,5: no equipment (equipment 0)\n"},
        {"transport beyond the table", [](SmallDataSet &d) { d.scenario.aux[0].transport = 300; }, 1,
         "unit 3 at 5,5: transport 300 outside the 5 equipment records\n"},
        {"negative auxiliary transport", [](SmallDataSet &d) { d.scenario.aux[0].auxTransport = -2; }, 1,
         "unit 3 at 5,5: auxiliary transport -2 outside the 5 equipment records\n"},
        {"country beyond the table", [](SmallDataSet &d) { d.scenario.aux[0].country = 25; }, 1,
         "unit 3 at 5,5: country 25 outside the 25 countries\n"},
        {"more core units than the maximum", [](SmallDataSet &d) { d.scenario.header[18] = 2; }, 1,
         "unit 2 at 2,2: core unit 3 of 3, beyond the scenario's maximum of 2\n"},
        {"more allied units than the maximum", [](SmallDataSet &d) { d.scenario.header[20] = 0; }, 1,
         "unit 4 at 8,6: allied unit 1 of 2, beyond the scenario's maximum of 0\n"},
        {"more than 80 deployment hexes",
         [](SmallDataSet &d) {
             d.scenario.deployment.clear();
             for (int i = 0; i < 84; i++)
                 d.scenario.deployment.push_back({i % 12, i / 12});
         },
         1, "hex 8,6: deployment hex 81 of 84, beyond the game's limit of 80\n"},
        {"equipment not yet available",
         [](SmallDataSet &d) {
             d.scenario.aux[0].equipment = int16_t(d.addEquipment(datedRecord("Late Rifles", 0, 6, 40, 45)));
         },
         1, "unit 3 at 5,5: \"Late Rifles\" not available before 06/40, the scenario's date is 10/05/40\n"},
        {"equipment no longer available",
         [](SmallDataSet &d) {
             d.scenario.aux[0].equipment = int16_t(d.addEquipment(datedRecord("Old Rifles", 0, 1, 30, 38)));
         },
         1, "unit 3 at 5,5: \"Old Rifles\" no longer available after 38, the scenario's date is 10/05/40\n"},
        {"transport not yet available",
         [](SmallDataSet &d) {
             d.scenario.core[CoreRifles].transport = int16_t(d.addEquipment(datedRecord("Jeep", 15, 1, 41, 45)));
         },
         1, "unit 0 at 1,1: transport \"Jeep\" not available before 01/41, the scenario's date is 10/05/40\n"},
        {"tile beyond the tiles", [](SmallDataSet &d) { d.map.tileIndex[d.map.at(4, 3)] = 6; }, 1,
         "hex 4,3: tile 6 outside the 6 tiles\n"},
        {"negative tile", [](SmallDataSet &d) { d.map.tileIndex[d.map.at(0, 8)] = -1; }, 1,
         "hex 0,8: tile -1 outside the 6 tiles\n"},
        {"name beyond the names file", [](SmallDataSet &d) { d.map.nameIndex[d.map.at(11, 0)] = 4; }, 1,
         "hex 11,0: name 4 outside the 4 hex names\n"},
        {"owner beyond the countries", [](SmallDataSet &d) { d.map.ownerCountry[d.map.at(4, 3)] = 25; }, 1,
         "hex 4,3: owner 25 outside the 25 countries\n"},
    };
    for (const Fault &fault : faults) {
        ScratchFolder folder;
        SmallDataSet data;
        fault.make(data);
        ASSERT_TRUE(data.write()) << fault.what;
        ToolRun run = runTool("thessedit-check", "3");
        EXPECT_EQ(run.status, fault.status) << fault.what;
        EXPECT_EQ(run.output, fault.report) << fault.what;
    }
}

TEST(CheckTool, ReportsEveryFindingInAFixedOrder)
{
    // Units first in table order, then the maximums, then hexes row by row.
    ScratchFolder folder;
    SmallDataSet data;
    data.map.ownerCountry[data.map.at(1, 0)] = 30;
    data.map.tileIndex[data.map.at(0, 1)] = 9;
    data.scenario.header[19] = 0;
    data.scenario.allied[1].country = 40;
    data.scenario.core[CoreRifles].transport = 9;
    ASSERT_TRUE(data.write());
    ToolRun run = runTool("thessedit-check", "3");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "unit 0 at 1,1: transport 9 outside the 5 equipment records\n"
                          "unit 5 at 7,7: country 40 outside the 25 countries\n"
                          "unit 3 at 5,5: auxiliary unit 1 of 1, beyond the scenario's maximum of 0\n"
                          "hex 1,0: owner 30 outside the 25 countries\n"
                          "hex 0,1: tile 9 outside the 6 tiles\n");
}

}  // namespace
