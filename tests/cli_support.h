// Helpers of the command-line tools' tests: running a built tool in the
// current folder, and a small complete data set written with the demo
// writers that passes thessedit-check as it is.
#pragma once
#include <string>
#include <vector>

#include "demo/demo.h"

struct ToolRun {
    int status;          // the exit status, or -1 when the tool did not end normally
    std::string output;  // what it wrote on standard output
    std::string errors;  // what it wrote on standard error
};

// Runs tool ("thessedit-check" ...) of the build with the arguments (a
// shell's words: redirections of standard output and input work), in the
// current folder.
ToolRun runTool(const char *tool, const std::string &arguments);

// The text's lines, and the number (from 1) of the first line that is
// exactly line, 0 when there is none.
std::vector<std::string> linesOf(const std::string &text);
int lineNumberOf(const std::string &text, const std::string &line);

// Scenario 3 on a 12 x 9 map: six tiles, four unit icons, 48 flags, five
// equipment records (0 none, 1 rifles, 2 tank, 3 fighter on the air layer,
// 4 truck, all available 1/39 to 45), four hex names; units 0 to 2 core
// (rifles at 1,1 with a truck; tank and fighter at 2,2), unit 3 auxiliary
// (rifles at 5,5), units 4 and 5 allied (tank at 8,6, rifles at 7,7), dated
// 05/10/40 (month first); countries 8 and 13 on the Axis side, 23 on the
// Allied side; victory hexes 3,3 and 6,2, deployment hexes 1,1 and 1,2.
struct SmallDataSet {
    int number = 3;
    int tiles = 6, icons = 4, flags = 48;
    std::vector<demo::Equipment> equipment;
    std::vector<std::string> names;
    demo::Map map;
    demo::Scenario scenario;

    SmallDataSet();
    // Adds an equipment record and returns its index.
    int addEquipment(const demo::Equipment &record);
    // Writes every file into the current folder.
    bool write() const;
};
