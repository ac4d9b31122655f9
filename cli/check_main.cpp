// thessedit-check N: map and scenario N checked against the game's limits,
// one finding a line. Exit status 0 when clean, 1 with findings, and the
// readers' own codes, as at start-up, when a file cannot be read.
#include <allegro.h>
#include <cstdio>

#include "cli/cli.h"
#include "files/files.h"
#include "shell/shell.h"
#include "platform/platform.h"

int main(int argc, char **argv)
{
    StartConsole();
    if (argc != 2) {
        fprintf(stderr, "usage: thessedit-check N\n");
        return ToolUsage;
    }
    int status = ReadDataFiles(argv[1]);
    if (status == ScenarioUnitOffMap) {
        // The reader stopped at the first such unit but holds them all.
        ReportUnitsOffMap(stdout);
        return status;
    }
    if (status)
        return status;
    return CheckScenario(stdout) > 0 ? ToolFindings : 0;
}
END_OF_MAIN()
