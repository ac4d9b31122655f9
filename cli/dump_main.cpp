// thessedit-dump N: scenario N and its map as stable line-oriented text on
// standard output. A file that cannot be read ends with the readers' own
// status and message, as at start-up, and nothing is dumped.
#include <allegro.h>
#include <cstdio>
#include <cstring>

#include "cli/cli.h"
#include "shell/shell.h"

static const char Usage[] = "usage: thessedit-dump N\n";

static const char Help[] =
    "Writes scenario N of the current folder (GameNNN.scn, MapNN.set, MapNN.stm) and its map as\n"
    "text on standard output, one field, hex, unit or map row a line; thessedit-build N FILE\n"
    "makes the game's files of such a text again.\n"
    "\n"
    "Exit status: 0 written; 2 wrong arguments; 3 standard output could not be written; 10 to\n"
    "121 a game file could not be read (the editor's start-up status).\n";

int main(int argc, char **argv)
{
    StartTool("thessedit-dump");
    if (VersionAsked(argc, argv))
        return ShowVersion();
    if (argc == 2 && strcmp(argv[1], "--help") == 0)
        return ShowHelp(Usage, Help);
    int number = 0;
    if (argc != 2 || !ScenarioNumberArgument(argv[1], number))
        return UsageError(Usage);
    if (int status = ReadToolData(number))
        return status;
    DumpScenario(stdout);
    return FinishOutput(0);
}
END_OF_MAIN()
