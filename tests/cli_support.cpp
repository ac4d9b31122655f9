// Helpers of the command-line tools' tests.
#include "tests/cli_support.h"

#include <cstdio>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/test_support.h"

// Runs the built tools through the shell and generates the small data set their tests feed them.
// runTool collects the exit status and both output streams, while linesOf and lineNumberOf search
// the collected text. SmallDataSet is filled by its constructor, may be altered by a test and is
// then written to the current folder by write, which has to happen before a tool is run there.
ToolRun runTool(const char *tool, const std::string &arguments)
{
    // Standard error goes to a file of its own beside the folder's files.
    const char *errorsFile = ".tool-errors";
    // The arguments are not quoted, which is what lets callers pass redirections. The redirection
    // of standard error comes last, so it holds whatever the arguments contain.
    std::string command = std::string(THESS_TOOLS_DIR) + "/" + tool + " " + arguments + " 2>" + errorsFile;
    ToolRun run = {-1, "", ""};
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t got;
    // Reads to the end before pclose, since a tool with much output would otherwise block on a
    // full pipe or lose its reader.
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, got);
    int status = pclose(pipe);
    // pclose gives a wait status, from which an exit status can be taken only after a normal exit;
    // otherwise -1 stays.
    if (status != -1 && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    std::vector<uint8_t> errors = readBytes(errorsFile);
    run.errors.assign(errors.begin(), errors.end());
    // Removed after every run so that it does not linger among the folder's own files.
    unlink(errorsFile);
    return run;
}

std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A newline at the end adds no empty line, and a last line without one still counts: "a\nb\n"
    // and "a\nb" both give two lines.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

int lineNumberOf(const std::string &text, const std::string &line)
{
    std::vector<std::string> lines = linesOf(text);
    for (size_t i = 0; i < lines.size(); i++)
        if (lines[i] == line)
            return int(i) + 1;
    return 0;
}

namespace {

// Both corners are included, so 0,0 to 59,49 fills 60 x 50 pixels; the rest keeps the picture's
// initial value.
demo::Picture filled(int colour, int x1, int y1, int x2, int y2)
{
    demo::Picture picture;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            picture.pixels[y][x] = uint8_t(colour);
    return picture;
}

std::vector<demo::ShapeImage> images(int count, int firstColour, int x1, int y1, int x2, int y2)
{
    std::vector<demo::ShapeImage> result;
    // Each image has its own colour, counted up from the first, so a mixed-up index shows. The
    // last must fit a byte: 48 flags from 200 end at 247.
    for (int i = 0; i < count; i++)
        result.push_back(demo::encodePicture(filled(firstColour + i, x1, y1, x2, y2)));
    return result;
}

demo::Equipment record(const char *name, int unitClass, int layer, int icon)
{
    demo::Equipment e;
    e.name = name;
    e.unitClass = uint8_t(unitClass);
    e.layer = uint8_t(layer);
    e.iconIndex = uint16_t(icon);
    return e;
}

demo::Unit unit(int equipment, int country, int column, int row, int transport = 0)
{
    demo::Unit u;
    u.equipment = int16_t(equipment);
    u.transport = int16_t(transport);
    u.country = uint8_t(country);
    u.x = int16_t(column);
    u.y = int16_t(row);
    return u;
}

}  // namespace

SmallDataSet::SmallDataSet()
{
    // Units refer to these records by position, so new ones belong at the end, as addEquipment
    // does it.
    equipment = {record("None", 0, 0, 0), record("Rifles", 0, 0, 1), record("Tank", 1, 0, 2),
                 record("Fighter", 8, 1, 3), record("Truck", 15, 0, 0)};
    names = {"", "Alpha", "Bravo", "Charlie"};
    map.resize(12, 9);
    for (int c = 0; c < map.width; c++)
        for (int r = 0; r < map.height; r++) {
            // The map's arrays are flat; at turns column and row into the index they share, and
            // resize has to come first.
            int i = map.at(c, r);
            map.tileIndex[i] = int16_t((c + r) % tiles);
            map.nameIndex[i] = int16_t((c * r) % int(names.size()));
            map.terrainType[i] = int16_t(c % 3);
            map.roads[i] = uint8_t(r == 4 ? 9 : 0);
            map.side[i] = uint8_t(c < 6 ? 1 : 0);
            // Owners stand in columns 2, 6 and 10 of rows 0, 3 and 6, with countries 3, 7 and 11.
            map.ownerCountry[i] = uint8_t(c % 4 == 2 && r % 3 == 0 ? 1 + c : 0);
        }
    uint8_t *h = scenario.header;
    h[0] = 8;
    h[1] = 23;
    h[2] = 13;
    // The lists below hold 3, 1 and 2 units, which leaves room for tests to add some without
    // passing these limits.
    h[18] = 5;   // at most 5 core, 3 auxiliary, 3 allied units
    h[19] = 3;
    h[20] = 3;
    h[21] = 20;  // turns
    h[22] = 10;  // 10/05/40
    h[23] = 5;
    h[24] = 40;
    scenario.resources[0] = 100;
    // Tank and fighter may share hex 2,2 because their records are on different layers.
    scenario.core = {unit(1, 8, 1, 1, 4), unit(2, 8, 2, 2), unit(3, 8, 2, 2)};
    scenario.aux = {unit(1, 13, 5, 5)};
    scenario.allied = {unit(2, 23, 8, 6), unit(1, 23, 7, 7)};
    scenario.victory = {{3, 3}, {6, 2}};
    scenario.deployment = {{1, 1}, {1, 2}};
}

int SmallDataSet::addEquipment(const demo::Equipment &record)
{
    equipment.push_back(record);
    return int(equipment.size()) - 1;
}

bool SmallDataSet::write() const
{
    char set[32], stm[32], scn[32];
    snprintf(set, sizeof set, "Map%02d.set", number);
    snprintf(stm, sizeof stm, "Map%02d.stm", number);
    snprintf(scn, sizeof scn, "Game%03d.scn", number);
    // Stops at the first file that fails, leaving those before it written.
    return demo::writeFile("tacmap.shp", demo::shapeFileBytes(images(tiles, 16, 0, 0, 59, 49))) &&
           demo::writeFile("tacicons.shp", demo::shapeFileBytes(images(icons, 100, 20, 12, 39, 37))) &&
           demo::writeFile("flags.shp", demo::shapeFileBytes(images(flags, 200, 22, 30, 37, 40))) &&
           demo::writeFile("thesequp.eqp", demo::equipmentFileBytes(equipment)) &&
           demo::writeFile("Mapnames.str", demo::hexNameFileBytes(names)) &&
           demo::writeFile(set, demo::mapSetBytes(map, number)) && demo::writeFile(stm, demo::mapStmBytes(map)) &&
           demo::writeFile(scn, demo::scenarioFileBytes(scenario));
}
