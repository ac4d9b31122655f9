// thessedit-build N TEXT: the text thessedit-dump writes, edited or not,
// made into scenario N's files GameNNN.scn, MapNN.set and MapNN.stm in the
// current folder, with the bytes SAVE writes for that scenario. All three
// are replaced or, on any failure, none; a text with errors writes nothing.
#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cli/cli.h"
#include "files/files.h"
#include "model/model.h"
#include "platform/platform.h"
#include "shell/shell.h"

namespace {

const char Usage[] = "usage: thessedit-build N TEXT\n";

const char Help[] =
    "Reads TEXT, a scenario as thessedit-dump writes it (edited or not; - for standard input),\n"
    "and writes scenario N's files GameNNN.scn, MapNN.set and MapNN.stm into the current folder,\n"
    "which holds the game's data files: all three, or on any failure none. Each error of the text\n"
    "is printed as TEXT:LINE: what is wrong, and then nothing is written; a name that does not\n"
    "match its number is a warning.\n"
    "\n"
    "Exit status: 0 written; 1 the text has errors or could not be read; 2 wrong arguments; 3 the\n"
    "files could not be written; 10 to 70 a data file could not be read (the editor's start-up\n"
    "status).\n";

// More than any scenario's text can be: the largest is some 300 KiB.
enum { MaxTextSize = 16 << 20 };

bool readText(const char *path, std::vector<char> &bytes)
{
    bool standardInput = strcmp(path, "-") == 0;
    FILE *file = standardInput ? stdin : fopen(path, "rb");
    if (!file) {
        ToolMessage("could not read %s: %s", path, strerror(errno));
        return false;
    }
    char buffer[1 << 16];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0 && bytes.size() <= MaxTextSize)
        bytes.insert(bytes.end(), buffer, buffer + got);
    bool failed = ferror(file);
    int reason = errno;
    if (!standardInput)
        fclose(file);
    if (failed) {
        ToolMessage("could not read %s: %s", path, strerror(reason));
        return false;
    }
    if (bytes.size() > MaxTextSize) {
        ToolMessage("could not read %s: more than %d MiB, too large for a scenario's text", path, MaxTextSize >> 20);
        return false;
    }
    return true;
}

// The three files of scenario number, as SAVE builds them, replaced together.
bool writeScenarioFiles(int number)
{
    ScenarioNumber = number;  // the .set header carries its digits
    char scenarioName[32], stmName[32], setName[32];
    scenarioFileName(scenarioName, sizeof scenarioName, number);
    mapFileName(stmName, sizeof stmName, number, "stm");
    mapFileName(setName, sizeof setName, number, "set");
    SavedBytes scenario = buildScenarioBytes(), stm = buildMapStmBytes(), set = buildMapSetBytes();
    const GameFileBytes files[] = {{scenarioName, scenario.data, scenario.size},
                                   {stmName, stm.data, stm.size},
                                   {setName, set.data, set.size}};
    if (writeGameFileGroup(files, 3))
        return true;
    ToolMessage("could not write scenario %d (nothing was replaced): %s", number, fileFailureReason());
    return false;
}

}  // namespace

int main(int argc, char **argv)
{
    StartTool("thessedit-build");
    if (VersionAsked(argc, argv))
        return ShowVersion();
    if (argc == 2 && strcmp(argv[1], "--help") == 0)
        return ShowHelp(Usage, Help);
    int number = 0;
    if (argc != 3 || !ScenarioNumberArgument(argv[1], number))
        return UsageError(Usage);
    if (int status = ReadToolData(-1))
        return status;
    std::vector<char> text;
    if (!readText(argv[2], text))
        return ToolFailed;
    if (ReadScenarioText(text.data(), text.size(), argv[2], stderr) > 0)
        return ToolFailed;
    return writeScenarioFiles(number) ? 0 : ToolOutputFailed;
}
END_OF_MAIN()
