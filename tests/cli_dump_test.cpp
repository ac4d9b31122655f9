// thessedit-dump: the same files give the same text, every field of a unit
// and of the header shows by name, and one changed field changes one line
// (two where a second line shows the same value).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/cli_support.h"
#include "tests/test_support.h"

namespace {

// The lines of a that b lacks, counting repeated lines one by one.
std::vector<std::string> missingFrom(std::vector<std::string> a, std::vector<std::string> b)
{
    // std::set_difference needs both ranges sorted. The parameters are copies, so the callers'
    // lists keep their order. Repeats count singly: {x, x, y} without {x} leaves {x, y}. The
    // result comes back sorted, not in the order of the dump.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    std::vector<std::string> missing;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(missing));
    return missing;
}

// Compares whole lines, so "scenarioLocale 4" isn't satisfied by a line that goes on with a name,
// as a substring search would be.
bool hasLine(const std::string &text, const std::string &line)
{
    std::vector<std::string> lines = linesOf(text);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(DumpTool, SameFilesGiveTheSameBytes)
{
    ScratchFolder folder;
    ASSERT_TRUE(demo::writeDemoData(folder.path));
    ToolRun first = runTool("thessedit-dump", "1");
    ToolRun second = runTool("thessedit-dump", "1");
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(second.status, 0);
    // Guards the comparison below, which two empty or cut-off outputs would also pass.
    EXPECT_GT(first.output.size(), 10000u);
    EXPECT_EQ(first.output, second.output);
}

TEST(DumpTool, ShowsEveryFieldByName)
{
    ScratchFolder folder;
    SmallDataSet data;
    // Fields are set to values other than their defaults, so a line that ignored the data would
    // not match.
    data.scenario.header[10] = 7;
    data.scenario.header[12] = 0xFF;  // -1: icons point "<--"
    data.scenario.header[13] = 0xFF;
    // Two bytes, the low one first: 0x2C + 0x01 * 256 = 44 + 256 = 300. Reading one byte would
    // show 44. No equipment has that number, so the line expected below carries no name.
    data.scenario.resources[8] = 0x2C;  // 300
    data.scenario.resources[9] = 0x01;
    // A reference into the data set, so the edits reach the files written below. The unit's
    // numbers all differ (equipment 1, auxTransport 3, strength 9 and so on), which makes two
    // swapped fields visible.
    demo::Unit &u = data.scenario.aux[0];
    u.auxTransport = 3;
    u.strength = 9;
    u.entrenchment = 2;
    u.experience = 4;
    // A quote inside a name must come out as \x22, since bare quotes mark where the name starts
    // and ends.
    data.equipment[1].name = "Rifles \"A\"";
    // The last hex of the 12 x 9 map, with a value that needs a sign and more than one byte. It
    // must appear as the last number of row 8, still separated from its neighbour.
    data.map.terrainType[data.map.at(11, 8)] = -300;
    ASSERT_TRUE(data.write());
    ToolRun run = runTool("thessedit-dump", "3");
    ASSERT_EQ(run.status, 0);
    // Looked up one by one, so their order here is free, except that the first entry must also
    // open the output. "victory 6,2 owner 0" stands for a hex without a name, where the quoted
    // part is left out.
    const char *expected[] = {
        "# thessedit scenario text, version 1: thessedit-build N FILE makes scenario N of it",
        "scenario 3",
        "map 12 x 9",
        "countries 8 23 13 0 0 0 0 0 0 0",
        "unused10 7 0",
        "axisIconDirection -1 \"<--\"",
        "axisStance 0 \"Defense\"",
        "weatherFront 0 \"Yes\"",
        "scenarioLocale 0 \"North Africa\"",
        "scenarioDate 05/10/40",
        "maxCoreUnits 5",
        "turns 20",
        "coreUnitCount 3",
        "auxUnitCount 1",
        "deploymentCount 3",
        "axisStartPrestige 100",
        "axisAirTransportType 300",
        "victory 3,3 owner 0 \"Alpha\"",
        "victory 6,2 owner 0",
        "deployment 1,2 \"Bravo\"",
        "[auxiliary units]",
        "unit 3 at 5,5 equipment 1 \"Rifles \\x22A\\x22\" transport 0 auxTransport 3 \"Fighter\" country 13 "
        "\"Italy\" strength 9 entrenchment 2 experience 4",
        "unit 0 at 1,1 equipment 1 \"Rifles \\x22A\\x22\" transport 4 \"Truck\" auxTransport 0 country 8 "
        "\"Germany\" strength 10 entrenchment 0 experience 0",
        "roads  4:   9   9   9   9   9   9   9   9   9   9   9   9",
        "terrainType  8:   0   1   2   0   1   2   0   1   2   0   1 -300",
    };
    for (const char *line : expected)
        EXPECT_TRUE(hasLine(run.output, line)) << line << "\nin:\n" << run.output;
    // With start position 0, rfind can match only at the very beginning, so this tests for a
    // prefix.
    EXPECT_EQ(run.output.rfind(expected[0], 0), 0u) << "the format's name comes first";
}

// Settings and the date read as the scenario dialog shows them, the number
// first (bytes the dialog offers no button for show the number only).
TEST(DumpTool, SettingsAsTheScenarioDialogShowsThem)
{
    // `offset` is the byte in the scenario header that receives `value`; `line` is the complete
    // line the dump must then contain.
    struct Setting {
        int offset, value;
        const char *line;
    };
    // Different numbers may share a word: stance 1 and 7 both read "Offense", weather 1 and 2 both
    // "No". The number in front keeps them apart. Locale 4 has no word and shows the number alone.
    const Setting settings[] = {
        {12, 1, "axisIconDirection 1 \"-->\""},   {14, 1, "axisStance 1 \"Offense\""},
        {14, 7, "axisStance 7 \"Offense\""},     {15, 0, "alliedStance 0 \"Defense\""},
        {16, 1, "weatherFront 1 \"No\""},        {16, 2, "weatherFront 2 \"No\""},
        {17, 3, "scenarioLocale 3 \"East Europe\""}, {17, 4, "scenarioLocale 4"},
        {23, 12, "scenarioDate 12/10/40"},        {22, 3, "scenarioDate 05/03/40"},
    };
    ScratchFolder folder;
    for (const Setting &setting : settings) {
        // Starts from the defaults in each round, so the byte set for one row isn't still there
        // for the next. The files in the shared folder are simply written over.
        SmallDataSet data;
        data.scenario.header[setting.offset] = uint8_t(setting.value);
        ASSERT_TRUE(data.write());
        ToolRun run = runTool("thessedit-dump", "3");
        EXPECT_TRUE(hasLine(run.output, setting.line)) << setting.line;
    }
}

// `added` holds complete lines as they read after the change. The old lines aren't listed; the
// test only counts them.
struct Change {
    const char *what;
    std::function<void(SmallDataSet &)> make;
    std::vector<std::string> added;  // the changed lines as they read afterwards
};

TEST(DumpTool, OneChangedFieldChangesOneLine)
{
    // A changed value can also change the name beside it: moving the second deployment entry to
    // 4,0 drops "Bravo", which belongs to hex 1,2. The owner of 3,3 appears in its map row and in
    // the victory line, hence two lines there.
    const Change changes[] = {
        {"turns", [](SmallDataSet &d) { d.scenario.header[21] = 21; }, {"turns 21"}},
        {"a unit's strength", [](SmallDataSet &d) { d.scenario.allied[0].strength = 3; },
         {"unit 4 at 8,6 equipment 2 \"Tank\" transport 0 auxTransport 0 country 23 \"United Kingdom\" strength 3 "
          "entrenchment 0 experience 0"}},
        {"starting prestige", [](SmallDataSet &d) { d.scenario.resources[2] = 50; }, {"alliedStartPrestige 50"}},
        {"a deployment hex", [](SmallDataSet &d) { d.scenario.deployment[1] = {4, 0}; }, {"deployment 4,0"}},
        {"a hex's tile", [](SmallDataSet &d) { d.map.tileIndex[d.map.at(5, 1)] = 3; },
         {"tileIndex  1:   1   2   3   4   5   3   1   2   3   4   5   0"}},
        {"a victory hex's owner shows twice", [](SmallDataSet &d) { d.map.ownerCountry[d.map.at(3, 3)] = 4; },
         {"ownerCountry  3:  0  0  3  4  0  0  7  0  0  0 11  0", "victory 3,3 owner 4 \"Alpha\""}},
    };
    ScratchFolder folder;
    // The unchanged data set gives the text that each row is compared with, so it has to be dumped
    // before the loop overwrites the files.
    ASSERT_TRUE(SmallDataSet().write());
    std::vector<std::string> before = linesOf(runTool("thessedit-dump", "3").output);
    for (const Change &change : changes) {
        SmallDataSet data;
        change.make(data);
        ASSERT_TRUE(data.write());
        std::vector<std::string> after = linesOf(runTool("thessedit-dump", "3").output);
        // Compared both ways: a changed line counts once as added, with its new text, and once as
        // removed, with its old text. An extra or lost line would upset one of the two.
        std::vector<std::string> added = missingFrom(after, before), removed = missingFrom(before, after);
        std::vector<std::string> expected = change.added;
        // missingFrom returns sorted lines, so the expected ones must be sorted too before the
        // lists are compared.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(added, expected) << change.what;
        EXPECT_EQ(removed.size(), expected.size()) << change.what;
        EXPECT_EQ(after.size(), before.size()) << change.what;
    }
}

}  // namespace
