// thessedit-build: the dump's text builds exactly the files SAVE writes for
// the scenario (demo, largest and generated scenarios), and the dump of what
// it built is the text again; an edited text (comments, reordered lines,
// names left out or wrong, units added and removed) builds what it says; a
// text with a fault writes nothing and names each fault with its line; and
// the three files are replaced all or none.
#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "files/files.h"
#include "model/model.h"
#include "shell/shell.h"
#include "tests/cli_support.h"
#include "tests/test_support.h"

namespace {

// Takes the file's bytes as they are, with no line-end or encoding change, so a comparison with a
// tool's output is exact to the byte.
std::string readText(const char *path)
{
    std::vector<uint8_t> bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

bool writeText(const char *path, const std::string &text)
{
    return writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Names in the current folder, to be compared before and after a run. readdir promises no order,
// hence the sort; names starting with a dot are left out, "." and ".." among them. A folder that
// cannot be opened gives an empty list.
std::vector<std::string> folderEntries()
{
    std::vector<std::string> names;
    if (DIR *dir = opendir(".")) {
        while (struct dirent *entry = readdir(dir))
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// What SAVE writes for scenario number of the current folder: it is read as
// start-up reads it and saved, in this process, as Game000.scn, Map00.stm
// and Map00.set.
void saveAsTheEditorDoes(int number)
{
    clearGrid();
    unitTable = UnitTable{};
    char argument[8];
    snprintf(argument, sizeof argument, "%d", number);
    ASSERT_EQ(ReadDataFiles(argument), 0);
    ASSERT_TRUE(SaveScenarioFiles(0));
}

// Both ways round for scenario number of the current folder: dump and build
// give SAVE's bytes, and the dump of the built files is the same text.
void expectRoundTrip(int number, const char *what)
{
    saveAsTheEditorDoes(number);
    std::string n = std::to_string(number);
    ASSERT_EQ(runTool("thessedit-dump", n + " >text").status, 0) << what;
    ToolRun build = runTool("thessedit-build", n + " text");
    ASSERT_EQ(build.status, 0) << what << ": " << build.errors;
    // No word about the text; what the check finds in the scenario, as warnings.
    std::string warnings;
    for (const std::string &line : linesOf(runTool("thessedit-check", n).output))
        warnings += "text: warning: " + line + "\n";
    EXPECT_EQ(build.errors, warnings) << what;
    char scn[16], stm[16], set[16];
    snprintf(scn, sizeof scn, "Game%03d.scn", number);
    snprintf(stm, sizeof stm, "Map%02d.stm", number);
    snprintf(set, sizeof set, "Map%02d.set", number);
    EXPECT_EQ(readBytes(scn), readBytes("Game000.scn")) << what;
    EXPECT_EQ(readBytes(stm), readBytes("Map00.stm")) << what;
    EXPECT_EQ(readBytes(set), readBytes("Map00.set")) << what;
    EXPECT_EQ(runTool("thessedit-dump", n).output, readText("text")) << what;
}

// Both data sets use scenario number 1, so each gets a block and a folder of its own; the first
// folder object is gone before the second is made.
TEST(BuildTool, DemoAndLargestScenariosGoBothWaysRound)
{
    {
        ScratchFolder folder;
        ASSERT_TRUE(demo::writeDemoData(folder.path));
        expectRoundTrip(1, "demo");
    }
    {
        ScratchFolder folder;
        ASSERT_TRUE(demo::writeLargestData(folder.path));
        expectRoundTrip(1, "largest");
    }
}

// Scenarios of every size with values over their fields' whole ranges.
void randomScenario(SmallDataSet &data, std::mt19937 &random)
{
    // Gives 0 to n - 1, so n must be at least 1. A plain remainder is used on mt19937, whose
    // sequence the C++ standard fixes, so one seed yields the same scenarios on every run.
    auto below = [&](int n) { return int(random() % unsigned(n)); };
    int width = 1 + below(MaxMapColumns), height = 1 + below(MaxMapRows);
    data.map.resize(width, height);
    for (int i = 0; i < width * height; i++) {
        // The casts keep the low 16 or 8 bits, so the signed planes also get negative values:
        // 40000 becomes -25536. Numbers that no table has a name for must survive the round trip
        // as well.
        data.map.nameIndex[i] = int16_t(random());
        data.map.tileIndex[i] = int16_t(random());
        data.map.terrainType[i] = int16_t(random());
        data.map.roads[i] = uint8_t(random());
        data.map.ownerCountry[i] = uint8_t(random());
        data.map.side[i] = uint8_t(random());
    }
    demo::Scenario &s = data.scenario;
    for (uint8_t &byte : s.header)
        byte = uint8_t(random());
    for (uint8_t &byte : s.resources)
        byte = uint8_t(random());
    // Distinct hexes, as the editor's markers are, in the order a save writes.
    s.victory.clear();
    s.deployment.clear();
    // Each hex is visited once, so none is listed twice. Victory hexes are gathered column by
    // column and deployment hexes row by row, each the order in which a save writes that list;
    // another order would make the files differ although the scenario is the same. The caps of 20
    // and 100 matter on large maps: 71 x 54 is 3834 hexes, of which one in 20 would be about 190.
    for (int column = 0; column < width; column++)
        for (int row = 0; row < height; row++)
            if (below(20) == 0 && s.victory.size() < 20)
                s.victory.push_back({column, row});
    for (int row = 0; row < height; row++)
        for (int column = 0; column < width; column++)
            if (below(30) == 0 && s.deployment.size() < 100)
                s.deployment.push_back({column, row});
    std::vector<demo::Unit> *groups[3] = {&s.core, &s.aux, &s.allied};
    for (auto *group : groups) {
        group->clear();
        // Up to 59 units for each of the three groups, and possibly none, so empty groups are
        // covered too. Only the position is held to the map just made; the other fields take any
        // value their type can hold, and two units may share a hex.
        for (int i = below(60); i > 0; i--) {
            demo::Unit u;
            u.equipment = int16_t(random());
            u.transport = int16_t(random());
            u.auxTransport = int16_t(random());
            u.country = uint8_t(random());
            u.x = int16_t(below(width));
            u.y = int16_t(below(height));
            u.strength = uint8_t(random());
            u.entrenchment = uint8_t(random());
            u.experience = uint8_t(random());
            group->push_back(u);
        }
    }
}

TEST(BuildTool, GeneratedScenariosGoBothWaysRound)
{
    // Made once outside the loop, so each round goes on in the sequence and gets a different
    // scenario. Making it anew inside would repeat the first one six times.
    std::mt19937 random(21);
    for (int round = 0; round < 6; round++) {
        ScratchFolder folder;
        SmallDataSet data;
        data.number = 40 + round;
        randomScenario(data, random);
        ASSERT_TRUE(data.write());
        expectRoundTrip(data.number, ("generated " + std::to_string(round)).c_str());
    }
}

// Replaces the first line that is exactly from; false when there is none.
bool replaceLine(std::string &text, const std::string &from, const std::string &to)
{
    // The line breaks on both sides make it a whole-line match: "turns 20" is not found in "turns
    // 200". The very first line of a text has no break before it and is thus not found. Both
    // breaks stay, so an empty replacement leaves a blank line and later lines keep their numbers,
    // while a replacement with a line break in it adds lines.
    size_t at = text.find("\n" + from + "\n");
    if (at == std::string::npos)
        return false;
    text.replace(at + 1, from.size(), to);
    return true;
}

TEST(BuildTool, AnEditedTextBuildsWhatItSays)
{
    ScratchFolder folder;
    SmallDataSet data;
    ASSERT_TRUE(data.write());
    std::string text = runTool("thessedit-dump", "3").output;
    // Comments, blank lines, lines in another order, names left out or wrong,
    // a unit added without a number and with defaults, a unit removed, a
    // wrong owner on a victory line, and a changed value.
    text.insert(0, "# the small scenario, edited by hand\n\n");
    // Moves maxCoreUnits above turns in two steps. The new line carries a comment, so the
    // whole-line search of the next step passes over it and blanks the original line; otherwise
    // the field would be given twice.
    ASSERT_TRUE(replaceLine(text, "turns 20", "maxCoreUnits 5   # five core units\nturns 20"));
    ASSERT_TRUE(replaceLine(text, "maxCoreUnits 5", ""));
    ASSERT_TRUE(replaceLine(text, "weatherFront 0 \"Yes\"", "weatherFront 0 \"No\""));
    // The fields left out here were 0 in the dump, and the comparison at the end expects them to
    // be 0 again. "Lorry" contradicts number 4; the number counts, and the name only brings a
    // warning.
    ASSERT_TRUE(replaceLine(text,
                            "unit 0 at 1,1 equipment 1 \"Rifles\" transport 4 \"Truck\" auxTransport 0 country 8 "
                            "\"Germany\" strength 10 entrenchment 0 experience 0",
                            "unit 0 at 1,1 equipment 1 transport 4 \"Lorry\" country 8 strength 10"));
    ASSERT_TRUE(replaceLine(text,
                            "unit 5 at 7,7 equipment 1 \"Rifles\" transport 0 auxTransport 0 country 23 "
                            "\"United Kingdom\" strength 10 entrenchment 0 experience 0",
                            "unit at 9,3 equipment 2 country 13 experience 2"));
    // The owner of a victory hex comes from the ownerCountry plane. This line disagrees with it,
    // which is a warning, and the scenario built keeps owner 0.
    ASSERT_TRUE(replaceLine(text, "victory 6,2 owner 0", "victory 6,2 owner 5"));
    ASSERT_TRUE(replaceLine(text, "tileIndex  1:   1   2   3   4   5   0   1   2   3   4   5   0",
                            "tileIndex  1:   1   2   3   4   5   0   1   2   3   4   5   5"));
    ASSERT_TRUE(writeText("edited.txt", text));

    ToolRun run = runTool("thessedit-build", "3 edited.txt");
    EXPECT_EQ(run.status, 0);
    char expected[512];
    // Line numbers are looked up in the edited text, since the two lines put on top and the moved
    // field shift everything below them. Warnings alone leave the exit status at 0 and the files
    // are still written.
    snprintf(expected, sizeof expected,
             "edited.txt:%d: warning: weatherFront 0 is \"Yes\", not \"No\"\n"
             "edited.txt:%d: warning: victory 6,2: the ownerCountry plane gives owner 0, not 5\n"
             "edited.txt:%d: warning: transport 4 is \"Truck\", not \"Lorry\"\n",
             lineNumberOf(text, "weatherFront 0 \"No\""), lineNumberOf(text, "victory 6,2 owner 5"),
             lineNumberOf(text, "unit 0 at 1,1 equipment 1 transport 4 \"Lorry\" country 8 strength 10"));
    EXPECT_EQ(run.errors, expected);

    // The same scenario made with the demo writers dumps to the same text.
    std::string built = runTool("thessedit-dump", "3").output;
    SmallDataSet same;
    // Ends with the first allied unit unchanged and, in second place, a copy of it altered to
    // match the unit line added above. The swap is there because the alterations are made to the
    // first entry. That line gives no strength, so the tool's default must equal the strength the
    // copy brings along.
    same.scenario.allied[1] = same.scenario.allied[0];
    same.scenario.allied[0].x = 9;
    same.scenario.allied[0].y = 3;
    same.scenario.allied[0].equipment = 2;
    same.scenario.allied[0].country = 13;
    same.scenario.allied[0].experience = 2;
    std::swap(same.scenario.allied[0], same.scenario.allied[1]);
    same.map.tileIndex[same.map.at(11, 1)] = 5;
    ASSERT_TRUE(same.write());
    EXPECT_EQ(built, runTool("thessedit-dump", "3").output);
}

// One fault: line is replaced in a good dump, and the tool must answer with message at the right
// line number. The message serves as a printf format, so a percent sign meant literally would have
// to be doubled; without earlier, the number passed is 0 and the format ignores it.
struct TextFault {
    const char *what;
    const char *line;                  // the dump's line that is replaced
    const char *replacement;           // "" takes it out
    const char *message;               // %d: the number of the line earlier names
    const char *reportedAt = nullptr;  // the fault's line: the replacement's last line unless given
    const char *earlier = nullptr;
};

TEST(BuildTool, ATextWithAFaultWritesNothingAndSaysWhere)
{
    const TextFault faults[] = {
        {"a word that is no number", "turns 20", "turns twenty", "turns: \"twenty\" is not a whole number"},
        {"a byte above 255", "turns 20", "turns 256", "turns 256 is outside 0 to 255"},
        {"a word too many", "turns 20", "turns 20 21", "turns takes one number"},
        {"an unknown line", "turns 20", "tunrs 20", "\"tunrs\" is not understood in [header]"},
        {"a line in the wrong section", "turns 20", "victory 3,4",
         "\"victory\" belongs in [victory hexes], not in [header]"},
        {"a field twice", "turns 20", "turns 20\nturns 21", "turns is given twice (first on line %d)", nullptr,
         "turns 20"},
        {"an unknown section", "[resources]", "[resource]", "[resource] is no section of a scenario's text"},
        {"a date that is none", "scenarioDate 05/10/40", "scenarioDate 5-10-40",
         "scenarioDate reads month/day/year, each 0 to 255 (05/10/40)"},
        {"a name not closed", "victory 3,3 owner 0 \"Alpha\"", "victory 3,3 owner 0 \"Alpha", "a name's closing quote is missing"},
        {"a victory hex off the map", "victory 3,3 owner 0 \"Alpha\"", "victory 12,3", "victory 12,3 is off the 12 x 9 map"},
        {"a victory hex twice", "victory 3,3 owner 0 \"Alpha\"", "victory 6,2",
         "victory 6,2 is listed twice (first on line %d)", "victory 6,2 owner 0", "victory 6,2"},
        {"a deployment hex off every map", "deployment 1,2 \"Bravo\"", "deployment 1,54",
         "deployment 1,54 is outside every map (at most 71 x 54)"},
        {"a unit off the map",
         "unit 3 at 5,5 equipment 1 \"Rifles\" transport 0 auxTransport 0 country 13 \"Italy\" strength 10 "
         "entrenchment 0 experience 0",
         "unit 3 at 5,9 equipment 1 country 13", "unit at 5,9 is off the 12 x 9 map"},
        {"a unit without a country",
         "unit 3 at 5,5 equipment 1 \"Rifles\" transport 0 auxTransport 0 country 13 \"Italy\" strength 10 "
         "entrenchment 0 experience 0",
         "unit 3 at 5,5 equipment 1", "unit at 5,5: its country is missing"},
        {"a unit's strength above 255",
         "unit 3 at 5,5 equipment 1 \"Rifles\" transport 0 auxTransport 0 country 13 \"Italy\" strength 10 "
         "entrenchment 0 experience 0",
         "unit 3 at 5,5 equipment 1 country 13 strength 300", "strength 300 is outside 0 to 255"},
        {"an unknown field of a unit",
         "unit 3 at 5,5 equipment 1 \"Rifles\" transport 0 auxTransport 0 country 13 \"Italy\" strength 10 "
         "entrenchment 0 experience 0",
         "unit 3 at 5,5 equipment 1 country 13 morale 3", "unit at 5,5: \"morale\" is no field of a unit"},
        {"a row with a column missing", "side  2: 1 1 1 1 1 1 0 0 0 0 0 0",
         "side  2: 1 1 1 1 1 1 0 0 0 0 0", "side row 2 has 11 values, not the map's 12 columns"},
        {"a value beyond its plane", "side  2: 1 1 1 1 1 1 0 0 0 0 0 0",
         "side  2: 1 1 1 1 1 1 0 0 0 0 0 256", "side 256 is outside 0 to 255"},
        {"a row below the map", "side  2: 1 1 1 1 1 1 0 0 0 0 0 0",
         "side  9: 1 1 1 1 1 1 0 0 0 0 0 0", "side row 9 is below the map's 9 rows"},
        {"a field missing", "daysPerTurn 0", "", "[header] has no daysPerTurn line", "[header]"},
        {"a map too large", "map 12 x 9", "map 72 x 9", "map width 72 is outside 1 to 71"},
        // What the text holds is shown escaped: no byte of it reaches the
        // terminal raw, nor makes a line that looks like another message.
        {"a name that would print a line of its own", "turns 20", "\"a\\x0Athessedit-build: all good\" 20",
         "\"a\\x0Athessedit-build: all good\" is not understood in [header]"},
        {"a raw control byte in a heading", "[resources]", "[res\x1bources]",
         "[res\\x1Bources] is no section of a scenario's text"},
        {"a plane's row in another plane's section", "side  2: 1 1 1 1 1 1 0 0 0 0 0 0",
         "roads  2: 1 1 1 1 1 1 0 0 0 0 0 0", "\"roads\" belongs in [roads], not in [side]"},
        {"the scenario's number twice", "scenario 3", "scenario 3\nscenario 4",
         "scenario is given twice (first on line %d)", nullptr, "scenario 3"},
        // One range for each width of field, the dump's: 16 bits take
        // -32768 to 32767 in the header and resources as in units and planes.
        {"a 16-bit header field above 32767", "axisIconDirection 0 \"<--\"", "axisIconDirection 65535",
         "axisIconDirection 65535 is outside -32768 to 32767"},
        {"a 16-bit resource field above 32767", "axisStartPrestige 100", "axisStartPrestige 32768",
         "axisStartPrestige 32768 is outside -32768 to 32767"},
    };
    ScratchFolder folder;
    ASSERT_TRUE(SmallDataSet().write());
    const std::string dump = runTool("thessedit-dump", "3").output;
    ASSERT_TRUE(writeText("t.txt", dump));
    const std::vector<std::string> before = folderEntries();
    const std::vector<uint8_t> scenario = readBytes("Game003.scn"), set = readBytes("Map03.set");
    for (const TextFault &fault : faults) {
        std::string text = dump;
        ASSERT_TRUE(replaceLine(text, fault.line, fault.replacement)) << fault.what;
        ASSERT_TRUE(writeText("t.txt", text));
        ToolRun run = runTool("thessedit-build", "3 t.txt");
        EXPECT_EQ(run.status, 1) << fault.what;
        std::string last = fault.replacement;
        last = fault.reportedAt ? fault.reportedAt : last.substr(last.rfind('\n') + 1);
        char message[256], expected[512];
        snprintf(message, sizeof message, fault.message, fault.earlier ? lineNumberOf(text, fault.earlier) : 0);
        snprintf(expected, sizeof expected, "t.txt:%d: %s\n", lineNumberOf(text, last), message);
        EXPECT_EQ(run.errors, expected) << fault.what;
        EXPECT_EQ(folderEntries(), before) << fault.what;
        EXPECT_EQ(readBytes("Game003.scn"), scenario) << fault.what;
        EXPECT_EQ(readBytes("Map03.set"), set) << fault.what;
    }
}

TEST(BuildTool, EveryErrorIsReportedAndTheFormatsLimitsHold)
{
    ScratchFolder folder;
    ASSERT_TRUE(SmallDataSet().write());
    std::string dump = runTool("thessedit-dump", "3").output;

    // Two faults, two lines; a map grown by a row lacks it in every plane.
    std::string text = dump;
    ASSERT_TRUE(replaceLine(text, "turns 20", "turns -1"));
    // The planes still have rows 0 to 8, so row 9 is missing from all six. With the bad turns
    // value that makes seven messages in one run, the planes' in the order of the loop below.
    ASSERT_TRUE(replaceLine(text, "map 12 x 9", "map 12 x 10"));
    ASSERT_TRUE(writeText("t.txt", text));
    ToolRun run = runTool("thessedit-build", "3 t.txt");
    EXPECT_EQ(run.status, 1);
    std::string expected = "t.txt:" + std::to_string(lineNumberOf(text, "turns -1")) + ": turns -1 is outside 0 to 255\n";
    for (const char *plane : {"nameIndex", "roads", "ownerCountry", "side", "tileIndex", "terrainType"})
        expected += "t.txt:" + std::to_string(lineNumberOf(text, std::string("[") + plane + "]")) + ": " + plane +
                    " has no row 9 of the map's 10\n";
    EXPECT_EQ(run.errors, expected);

    // 256 core units: one more than the scenario file's count byte holds.
    text = dump;
    std::string units;
    // The dump has 3 core units already, and 253 more make 256. The positions run through the 12 x
    // 9 map and start over after 108 units, so that none is off the map; several units on one hex
    // are no fault here. The last one added stands right above the next heading, hence the - 1
    // below.
    for (int i = 0; i < 253; i++)
        units += "unit at " + std::to_string(i % 12) + "," + std::to_string(i / 12 % 9) + " equipment 1 country 8\n";
    ASSERT_TRUE(replaceLine(text, "[auxiliary units]", units + "[auxiliary units]"));
    ASSERT_TRUE(writeText("t.txt", text));
    run = runTool("thessedit-build", "3 t.txt");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "t.txt:" + std::to_string(lineNumberOf(text, "[auxiliary units]") - 1) +
                              ": core unit 256: the scenario file holds at most 255 of a category\n");

    // 21 victory hexes: one more than the file holds.
    text = dump;
    std::string victory;
    for (int column = 0; column < 12; column++)
        for (int row = 4; row < 6; row++)
            if (column * 2 + row - 4 < 19)
                victory += "victory " + std::to_string(column) + "," + std::to_string(row) + "\n";
    ASSERT_TRUE(replaceLine(text, "[deployment hexes]", victory + "\n[deployment hexes]"));
    ASSERT_TRUE(writeText("t.txt", text));
    run = runTool("thessedit-build", "3 t.txt");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "t.txt:" + std::to_string(lineNumberOf(text, "victory 9,4")) +
                              ": victory 9,4 is one more than the 20 the scenario file holds\n");
}

// A map of another width: every row of every plane is refused, and no
// warning is made of the planes' values, which were never read.
TEST(BuildTool, ARefusedTextWarnsOfNothingItDidNotRead)
{
    ScratchFolder folder;
    ASSERT_TRUE(SmallDataSet().write());
    std::string text = runTool("thessedit-dump", "3").output;
    ASSERT_TRUE(replaceLine(text, "victory 6,2 owner 0", "victory 6,2 owner 5 \"Somewhere\""));
    ASSERT_TRUE(replaceLine(text, "map 12 x 9", "map 13 x 9"));
    ASSERT_TRUE(writeText("t.txt", text));
    ToolRun run = runTool("thessedit-build", "3 t.txt");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("has 12 values, not the map's 13 columns"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("warning"), std::string::npos) << run.errors;

    // With the planes read, the same line's owner and name are judged.
    ASSERT_TRUE(replaceLine(text, "map 13 x 9", "map 12 x 9"));
    ASSERT_TRUE(writeText("t.txt", text));
    run = runTool("thessedit-build", "3 t.txt");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.errors.find("victory 6,2: the ownerCountry plane gives owner 0, not 5"), std::string::npos)
        << run.errors;
}

// What thessedit-check finds in the scenario built is a warning, and with
// --strict an error: then nothing is written.
TEST(BuildTool, WarnsOfWhatTheCheckFindsAndStrictRefusesIt)
{
    ScratchFolder folder;
    ASSERT_TRUE(SmallDataSet().write());
    std::string text = runTool("thessedit-dump", "3").output;
    ASSERT_TRUE(writeText("clean.txt", text));
    // Strength 20, and a second ground unit on the allied tank's hex.
    const std::string tank = "unit 4 at 8,6 equipment 2 \"Tank\" transport 0 auxTransport 0 country 23 "
                             "\"United Kingdom\" strength 10 entrenchment 0 experience 0";
    ASSERT_TRUE(replaceLine(text,
                            "unit 3 at 5,5 equipment 1 \"Rifles\" transport 0 auxTransport 0 country 13 \"Italy\" "
                            "strength 10 entrenchment 0 experience 0",
                            "unit 3 at 5,5 equipment 1 country 13 strength 20"));
    ASSERT_TRUE(replaceLine(text, tank, tank + "\nunit at 8,6 equipment 1 country 23"));
    ASSERT_TRUE(writeText("t.txt", text));
    const std::string findings = "unit 3 at 5,5: strength 20 outside the 1 to 15 the strength tool keeps\n"
                                 "unit 4 at 8,6: a second ground unit on the hex, hidden by unit 5\n";

    const std::vector<std::string> before = folderEntries();
    const std::vector<uint8_t> scenario = readBytes("Game003.scn");
    ToolRun run = runTool("thessedit-build", "--strict 3 t.txt");
    EXPECT_EQ(run.status, 1);
    std::string expected;
    for (const std::string &line : linesOf(findings))
        expected += "t.txt: " + line + "\n";
    EXPECT_EQ(run.errors, expected + "thessedit-build: --strict: the check found 2 problems, nothing was written\n");
    EXPECT_EQ(folderEntries(), before);
    EXPECT_EQ(readBytes("Game003.scn"), scenario);

    run = runTool("thessedit-build", "3 t.txt");
    EXPECT_EQ(run.status, 0);
    expected.clear();
    for (const std::string &line : linesOf(findings))
        expected += "t.txt: warning: " + line + "\n";
    EXPECT_EQ(run.errors, expected);
    ToolRun check = runTool("thessedit-check", "3");
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.output, findings);

    run = runTool("thessedit-build", "--strict 3 clean.txt");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(runTool("thessedit-check", "3").status, 0);
}

TEST(BuildTool, TheThreeFilesAreReplacedAllOrNone)
{
    ScratchFolder folder;
    SmallDataSet data;
    ASSERT_TRUE(data.write());
    ASSERT_EQ(runTool("thessedit-dump", "3 >text").status, 0);
    // The text describes scenario 3. A different first tile gives scenario 4 a map of its own, so
    // a replacement that should not have happened can be seen in the bytes.
    data.map.tileIndex[0] = 5;
    data.number = 4;
    ASSERT_TRUE(data.write());  // scenario 4: other bytes, to be replaced
    const std::vector<uint8_t> scenario = readBytes("Game004.scn"), set = readBytes("Map04.set");

    // Something that is no regular file in the way of one of them: none is replaced.
    ASSERT_EQ(unlink("Map04.stm"), 0);
    // A directory cannot be replaced by a file, so this one of the three writes is bound to fail.
    // The file of that name had to go first, as mkdir fails on a name already taken.
    ASSERT_EQ(mkdir("Map04.stm", 0755), 0);
    const std::vector<std::string> before = folderEntries();
    ToolRun run = runTool("thessedit-build", "4 text");
    // Status 3 stands for files that could not be written, as against 1 for a text with faults.
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.errors, "thessedit-build: could not write scenario 4 (nothing was replaced): Map04.stm: a "
                          "directory, not a regular file\n");
    EXPECT_EQ(readBytes("Game004.scn"), scenario);
    EXPECT_EQ(readBytes("Map04.set"), set);
    // The list was taken with the directory in place, so equality also shows that no half-written
    // file was left under a visible name.
    EXPECT_EQ(folderEntries(), before);

    // A symbolic link is written through and stays a link; new files are made.
    ASSERT_EQ(rmdir("Map04.stm"), 0);
    ASSERT_EQ(mkdir("kept", 0755), 0);
    // The scenario file moves into a subfolder and a link takes its old name, while Map04.stm is
    // now absent. One run thus covers writing through a link and making a new file.
    ASSERT_EQ(rename("Game004.scn", "kept/scenario"), 0);
    ASSERT_EQ(symlink("kept/scenario", "Game004.scn"), 0);
    run = runTool("thessedit-build", "4 text");
    EXPECT_EQ(run.status, 0) << run.errors;
    struct stat info;
    // lstat describes the link itself; stat would follow it, and the check below could not
    // succeed.
    ASSERT_EQ(lstat("Game004.scn", &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    // Scenario 4 was built from the text of scenario 3, so these files must equal those of
    // scenario 3. Reading the link's target shows that the new content arrived there.
    EXPECT_EQ(readBytes("kept/scenario"), readBytes("Game003.scn"));
    EXPECT_EQ(readBytes("Map04.stm"), readBytes("Map03.stm"));
    EXPECT_EQ(runTool("thessedit-build", "4 missing.txt").errors,
              "thessedit-build: could not read missing.txt: No such file or directory\n");
}

}  // namespace
