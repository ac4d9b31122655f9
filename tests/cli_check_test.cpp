// thessedit-check on fixtures with one fault each: the one line it reports
// and its exit status, and the same lines in the editor's list of problems
// (F7); a clean scenario reports nothing and ends with 0.
#include <gtest/gtest.h>

#include <functional>

#include "dialogs/dialogs.h"
#include "model/model.h"
#include "shell/shell.h"
#include "tests/cli_support.h"
#include "tests/test_support.h"

namespace {

// The lines F7 lists for scenario 3 of the folder, read as start-up reads
// it; "" when it says there are none.
DIALOG *problemsShown = nullptr;
// Takes the place of the modal dialog runner while the problem list is opened: it keeps the dialog
// it was handed and returns -1 at once, so the test never waits for input. A non-null
// problemsShown afterwards means the editor did open a list.
int showProblems(DIALOG *dialog, int)
{
    problemsShown = dialog;
    return -1;
}

// Works inside the test process on the editor's own global state and joins the messages one to a
// line, the same shape as the tool's standard output, so the two can be compared as strings. The
// bracketed results match no expected report, so a failed read or a missing status text shows up
// as a mismatch.
std::string listedByTheEditor()
{
    // The grid and unit table are globals that outlive a call, and this function runs once for
    // nearly every fixture, so both are emptied before the next scenario is read.
    clearGrid();
    unitTable = UnitTable{};
    if (ReadDataFiles("3") != 0)
        return "(not read)";
    ScenarioFilesRead(3);
    // Without this reset the pointer from an earlier fixture would remain, and a scenario without
    // findings would look as if a list had been opened.
    problemsShown = nullptr;
    // RunModalDialog is a replaceable hook. It is swapped only around the one call and then set
    // back to RunDialog; there is no return between the two assignments, so keep it that way when
    // adding code here.
    RunModalDialog = showProblems;
    ShowProblemsFromDialog();
    RunModalDialog = RunDialog;
    std::string lines;
    // Messages are collected only if a dialog was asked for; a problem count without a dialog
    // leaves the text empty and is caught by the mismatch with the tool's output.
    for (int i = 0; problemsShown && i < ProblemCount(); i++)
        lines += std::string(ProblemAt(i).message) + "\n";
    // An empty result has to be earned: with no dialog the status text must say that nothing was
    // found, otherwise a command that silently did nothing would pass for a clean scenario.
    if (!problemsShown && strcmp(StatusText, "No problems found") != 0)
        return "(neither a list nor \"No problems found\")";
    return lines;
}

// Unit numbers of the small data set: 0 to 2 core, 3 auxiliary, 4 and 5 allied.
enum { CoreRifles = 0, CoreTank = 1, CoreFighter = 2 };

// Years are two digits, as in 39 for the first year and 45 for the last, and the end has no month.
// The values are narrowed to bytes, so arguments must lie within 0 to 255. Fields not set here,
// such as the layer, keep the defaults of demo::Equipment.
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

// One row of the table: an edit to an otherwise clean data set, and the exact exit status and
// complete standard output expected from it. Because the whole output is compared, an edit must
// not cause a second finding by accident.
struct Fault {
    const char *what;
    std::function<void(SmallDataSet &)> make;
    int status;
    const char *report;
    // For faults made in the files themselves rather than in the data set. It runs after the files
    // are written, and rows that don't need it leave it empty.
    std::function<void()> afterWriting = nullptr;
};

// The bytes of a written scenario file with more at its end.
void appendToScenario(std::vector<uint8_t> more)
{
    // The scenario file must already be written, since its bytes are read back whole and then
    // rewritten with the extra ones at the end.
    std::vector<uint8_t> bytes = readBytes("Game003.scn");
    bytes.insert(bytes.end(), more.begin(), more.end());
    writeBytes("Game003.scn", bytes);
}

TEST(CheckTool, ReportsEachFaultOnOneLine)
{
    // The first row changes nothing and expects silence, which shows that the lines in the other
    // rows come from their edits. Many edits use the first value out of range: column 12 on a map
    // 12 wide, equipment 5 with 5 records numbered 0 to 4.
    const Fault faults[] = {
        {"clean", [](SmallDataSet &) {}, 0, ""},
        {"unit off the map", [](SmallDataSet &d) { d.scenario.core[CoreTank].x = 12; }, 44,
         "unit 1 at 12,2: off the 12 x 9 map\n"},
        {"two ground units on one hex", [](SmallDataSet &d) { d.scenario.aux[0].x = d.scenario.aux[0].y = 1; }, 1,
         "unit 0 at 1,1: a second ground unit on the hex, hidden by unit 3\n"},
        {"unit on a layer the tools do not give its equipment",
         [](SmallDataSet &d) {
             // Available from 01/39 to 45, which covers the scenario's date of 05/10/40, so no
             // date finding joins the one about the layer.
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
             // The default entries go first so that the count is exact. The loop then fills rows
             // of 12 without repeating a hex: entry 81 has i = 80, giving 80 % 12 = 8 and 80 / 12
             // = 6, the hex 8,6 in the report. The last, i = 83, is 11,6 and still on the map.
             // Only the first entry past the limit is reported, not all four.
             d.scenario.deployment.clear();
             for (int i = 0; i < 84; i++)
                 d.scenario.deployment.push_back({i % 12, i / 12});
         },
         1, "hex 8,6: deployment hex 81 of 84, beyond the game's limit of 80\n"},
        {"equipment not yet available",
         [](SmallDataSet &d) {
             // The scenario's date is in May 40, one month before this record's first month, so
             // the month has to be compared and not just the year.
             d.scenario.aux[0].equipment = int16_t(d.addEquipment(datedRecord("Late Rifles", 0, 6, 40, 45)));
         },
         1, "unit 3 at 5,5: \"Late Rifles\" not available before 06/40, the scenario's date is 05/10/40\n"},
        {"equipment no longer available",
         [](SmallDataSet &d) {
             d.scenario.aux[0].equipment = int16_t(d.addEquipment(datedRecord("Old Rifles", 0, 1, 30, 38)));
         },
         1, "unit 3 at 5,5: \"Old Rifles\" no longer available after 38, the scenario's date is 05/10/40\n"},
        {"transport not yet available",
         [](SmallDataSet &d) {
             // Class 15 is accepted as a land transport here, which leaves the date as the only
             // finding; it is reported under the unit that uses the transport.
             d.scenario.core[CoreRifles].transport = int16_t(d.addEquipment(datedRecord("Jeep", 15, 1, 41, 45)));
         },
         1, "unit 0 at 1,1: transport \"Jeep\" not available before 01/41, the scenario's date is 05/10/40\n"},
        {"tile beyond the tiles", [](SmallDataSet &d) { d.map.tileIndex[d.map.at(4, 3)] = 6; }, 1,
         "hex 4,3: tile 6 outside the 6 tiles\n"},
        {"negative tile", [](SmallDataSet &d) { d.map.tileIndex[d.map.at(0, 8)] = -1; }, 1,
         "hex 0,8: tile -1 outside the 6 tiles\n"},
        {"name beyond the names file", [](SmallDataSet &d) { d.map.nameIndex[d.map.at(11, 0)] = 4; }, 1,
         "hex 11,0: name 4 outside the 4 hex names\n"},
        {"owner beyond the countries", [](SmallDataSet &d) { d.map.ownerCountry[d.map.at(4, 3)] = 25; }, 1,
         "hex 4,3: owner 25 outside the 25 countries\n"},
        {"a tank as a transport", [](SmallDataSet &d) { d.scenario.aux[0].transport = 2; }, 1,
         "unit 3 at 5,5: transport 2 \"Tank\" is no land transport\n"},
        {"a truck for an aircraft", [](SmallDataSet &d) { d.scenario.core[CoreFighter].transport = 4; }, 1,
         "unit 2 at 2,2: transport 4 \"Truck\" for an aircraft, which no land transport carries\n"},
        {"a truck for a ship",
         [](SmallDataSet &d) {
             // The truck itself is a valid land transport and the destroyer's dates cover the
             // scenario's, so the finding rests on the class of the unit being carried.
             d.scenario.aux[0].equipment = int16_t(d.addEquipment(datedRecord("Destroyer", 12, 1, 39, 45)));
             d.scenario.aux[0].transport = 4;
         },
         1, "unit 3 at 5,5: transport 4 \"Truck\" for a ship, which no land transport carries\n"},
        {"a truck as auxiliary transport", [](SmallDataSet &d) { d.scenario.aux[0].auxTransport = 4; }, 1,
         "unit 3 at 5,5: auxiliary transport 4 \"Truck\" is no air or sea transport\n"},
        {"a victory entry twice", [](SmallDataSet &d) { d.scenario.victory.push_back({3, 3}); }, 1,
         "victory entry 3 at 3,3: the same hex as entry 1\n"},
        {"a victory entry off the map", [](SmallDataSet &d) { d.scenario.victory.push_back({11, 9}); }, 1,
         "victory entry 3 at 11,9: off the 12 x 9 map\n"},
        {"a victory entry after an empty one",
         [](SmallDataSet &d) { d.scenario.victory = {{3, 3}, {71, 0}, {6, 2}}; }, 1,
         "victory entry 3 at 6,2: after the empty entry 2, so the editor does not show it\n"},
        {"a deployment entry off the map", [](SmallDataSet &d) { d.scenario.deployment.push_back({12, 2}); }, 1,
         "deployment entry 3 at 12,2: off the 12 x 9 map\n"},
        {"a deployment entry twice", [](SmallDataSet &d) { d.scenario.deployment.push_back({1, 1}); }, 1,
         "deployment entry 3 at 1,1: the same hex as entry 1\n"},
        {"strength 0", [](SmallDataSet &d) { d.scenario.allied[0].strength = 0; }, 1,
         "unit 4 at 8,6: strength 0 outside the 1 to 15 the strength tool keeps\n"},
        {"strength 16", [](SmallDataSet &d) { d.scenario.allied[0].strength = 16; }, 1,
         "unit 4 at 8,6: strength 16 outside the 1 to 15 the strength tool keeps\n"},
        {"experience 6", [](SmallDataSet &d) { d.scenario.allied[0].experience = 6; }, 1,
         "unit 4 at 8,6: experience 6 outside the 0 to 5 the experience tool keeps\n"},
        {"entrenchment 10", [](SmallDataSet &d) { d.scenario.allied[0].entrenchment = 10; }, 1,
         "unit 4 at 8,6: entrenchment 10 outside the 0 to 9 the entrenchment tool keeps\n"},
        {"country 0", [](SmallDataSet &d) { d.scenario.aux[0].country = 0; }, 1,
         "unit 3 at 5,5: country 0 \"None\": the unit belongs to no country\n"},
        {"a country the header does not name", [](SmallDataSet &d) { d.scenario.aux[0].country = 4; }, 1,
         "unit 3 at 5,5: country 4 \"Holland\" is none of the scenario's ten countries\n"},
        {"month 13 hides no date finding: it says the dates were not checked",
         [](SmallDataSet &d) {
             // Header entry 23 holds the month and 22 the day. The record added next starts in
             // 01/41 and would be reported against 05/10/40, but with month 13 the comparison is
             // skipped and a single line says so.
             d.scenario.header[23] = 13;
             d.scenario.aux[0].equipment = int16_t(d.addEquipment(datedRecord("Late Rifles", 0, 1, 41, 45)));
         },
         1, "date 13/10/40: month 13 is no month of the year, so no equipment's dates were checked\n"},
        {"day 0", [](SmallDataSet &d) { d.scenario.header[22] = 0; }, 1, "date 05/00/40: month 5 has no day 0\n"},
        {"day 30 of February", [](SmallDataSet &d) { d.scenario.header[23] = 2, d.scenario.header[22] = 30; }, 1,
         "date 02/30/40: month 2 has no day 30\n"},
        {"a tank as the air transport type", [](SmallDataSet &d) { d.scenario.resources[8] = 2; }, 1,
         "resources: axisAirTransportType 2 \"Tank\" is no air transport\n"},
        {"a sea transport type beyond the table", [](SmallDataSet &d) { d.scenario.resources[14] = 9; }, 1,
         "resources: alliedSeaTransportType 9 outside the 5 equipment records\n"},
        {"side 2", [](SmallDataSet &d) { d.map.side[d.map.at(4, 3)] = 2; }, 1,
         "hex 4,3: side 2 is none of 0 (Axis), 1 (Allied) and 3 (neutral)\n"},
        {"bytes after the last unit", [](SmallDataSet &) {}, 1,
         "file: 3 bytes after the last unit record, which a save drops\n", [] { appendToScenario({1, 2, 3}); }},
    };
    for (const Fault &fault : faults) {
        ScratchFolder folder;
        SmallDataSet data;
        fault.make(data);
        // A failed write ends the whole test, as nothing after it would mean anything. The EXPECT
        // checks below let the remaining rows run, and the row's description tells which one
        // failed.
        ASSERT_TRUE(data.write()) << fault.what;
        // Calling an empty std::function throws, so rows without this step must be skipped.
        if (fault.afterWriting)
            fault.afterWriting();
        ToolRun run = runTool("thessedit-check", "3");
        EXPECT_EQ(run.status, fault.status) << fault.what;
        EXPECT_EQ(run.output, fault.report) << fault.what;
        // Statuses 0 and 1 mean the scenario was read, without or with findings. The unit at
        // column 12 ends with 44 instead, a failed read, so there is no editor list to compare.
        if (run.status <= 1) {  // the editor reads the scenario
            EXPECT_EQ(listedByTheEditor(), run.output) << fault.what;
        }
    }
}

// Seven faults in one scenario, set in a different order from the one expected, so the report
// can't merely be following the order of the edits.
TEST(CheckTool, ReportsEveryFindingInAFixedOrder)
{
    // Units first in table order, then the maximums, then the scenario's
    // settings, then hexes row by row.
    ScratchFolder folder;
    SmallDataSet data;
    // Together with the tile at 0,1 this tells the scan direction: row by row reaches 1,0 first,
    // while column by column would reach 0,1 first.
    data.map.ownerCountry[data.map.at(1, 0)] = 30;
    data.map.tileIndex[data.map.at(0, 1)] = 9;
    // Entry 19 is the auxiliary maximum, between core in 18 and allied in 20. Its line concerns
    // unit 3 yet is expected after the one for unit 5, because the maximums are a separate pass
    // after the units.
    data.scenario.header[19] = 0;
    data.scenario.allied[1].country = 40;
    data.scenario.core[CoreRifles].transport = 9;
    data.scenario.header[23] = 0;   // no month
    data.scenario.resources[12] = 2;  // a tank as the Axis sea transport
    ASSERT_TRUE(data.write());
    ToolRun run = runTool("thessedit-check", "3");
    // The status stays 1 however many findings there are; it is not a count.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "unit 0 at 1,1: transport 9 outside the 5 equipment records\n"
                          "unit 5 at 7,7: country 40 outside the 25 countries\n"
                          "unit 3 at 5,5: auxiliary unit 1 of 1, beyond the scenario's maximum of 0\n"
                          "date 00/10/40: month 0 is no month of the year, so no equipment's dates were checked\n"
                          "resources: axisSeaTransportType 2 \"Tank\" is no sea transport\n"
                          "hex 1,0: owner 30 outside the 25 countries\n"
                          "hex 0,1: tile 9 outside the 6 tiles\n");
    EXPECT_EQ(listedByTheEditor(), run.output);
}

}  // namespace

namespace {

// Every scenario of the folder: findings prefixed by the file's name, the
// numbers in order whatever the names' letter case, the worst status; the
// same as JSON objects, one a line.
TEST(CheckTool, ChecksEveryScenarioOfTheFolder)
{
    // Three scenarios share the folder: 3 is clean, 7 loses a map file and can't be read, and 12
    // has one finding.
    ScratchFolder folder;
    SmallDataSet clean, faulty, unreadable;
    faulty.number = 12;
    faulty.scenario.aux[0].strength = 0;
    unreadable.number = 7;
    ASSERT_TRUE(clean.write() && faulty.write() && unreadable.write());
    // In plain byte order the upper-case name would sort before Game007.scn. The JSON run below
    // expects 7 before 12, so the order must come from the number and not from the spelling.
    ASSERT_EQ(rename("Game012.scn", "GAME012.SCN"), 0);
    ASSERT_EQ(unlink("Map07.stm"), 0);

    ToolRun run = runTool("thessedit-check", "--all");
    // The three scenarios give 0, 25 and 1, and the highest is returned. The unreadable one
    // doesn't stop the run, since scenario 12 is still reported after it.
    EXPECT_EQ(run.status, 25);
    EXPECT_EQ(run.output, "GAME012.SCN: unit 3 at 5,5: strength 0 outside the 1 to 15 the strength tool keeps\n");
    EXPECT_EQ(run.errors, "Couldn't open stm file\n\n Could not open map file.\nthessedit-check: Map07.stm: no such file\n");

    // In JSON the unreadable scenario becomes an object on standard output with its own status,
    // whereas the plain run mentions it only on standard error.
    run = runTool("thessedit-check", "--all --json");
    EXPECT_EQ(run.status, 25);
    EXPECT_EQ(run.output,
              R"j({"file":"Game007.scn","kind":"unreadable","status":25,"message":"Map07.stm: no such file"})j" "\n"
              R"j({"file":"GAME012.SCN","kind":"strength","unit":3,"hex":[5,5],"message":"unit 3 at 5,5: )j"
              R"j(strength 0 outside the 1 to 15 the strength tool keeps"})j" "\n");

    // Of several spellings of one number the reader reads the exact one, and
    // its findings are named after it, however the folder lists them.
    ASSERT_EQ(rename("GAME012.SCN", "Game012.scn"), 0);
    // A clean scenario 12, which overwrites the faulty one under the exact name. The first pass of
    // the loop moves it to game012.scn and writes the faulty one again; the second moves that copy
    // to GAME012.SCN and writes another. Reading game012.scn by mistake would therefore give no
    // finding. This needs a file system that distinguishes letter case.
    SmallDataSet other;
    other.number = 12;
    ASSERT_TRUE(other.write());
    for (const char *spelling : {"game012.scn", "GAME012.SCN"}) {
        ASSERT_EQ(rename("Game012.scn", spelling), 0);
        ASSERT_TRUE(faulty.write());
    }
    // One line is expected although three files carry the number 12, so each number is checked
    // once.
    run = runTool("thessedit-check", "--all");
    EXPECT_EQ(run.output, "Game012.scn: unit 3 at 5,5: strength 0 outside the 1 to 15 the strength tool keeps\n");
    unlink("game012.scn");
    unlink("GAME012.SCN");

    // One scenario in JSON: a hex finding, and a name with a quote in it.
    SmallDataSet quoted;
    // The quotes are escaped twice. The message writes those inside the name as \x22, to keep them
    // apart from the quotes around the name; JSON then doubles that backslash and puts one before
    // each outer quote.
    quoted.equipment[2].name = "Tank \"B\"";
    quoted.scenario.aux[0].transport = 2;
    // A finding about a hex alone, so its object has no unit key, unlike the transport finding
    // before it.
    quoted.map.side[quoted.map.at(0, 0)] = 9;
    ASSERT_TRUE(quoted.write());
    run = runTool("thessedit-check", "--json 3");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output,
              R"j({"file":"Game003.scn","kind":"not-a-transport","unit":3,"hex":[5,5],"message":)j"
              R"j("unit 3 at 5,5: transport 2 \"Tank \\x22B\\x22\" is no land transport"})j" "\n"
              R"j({"file":"Game003.scn","kind":"side","hex":[0,0],"message":"hex 0,0: side 9 is none of 0 )j"
              R"j((Axis), 1 (Allied) and 3 (neutral)"})j" "\n");
}

}  // namespace
