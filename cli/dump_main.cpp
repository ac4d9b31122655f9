// thessedit-dump N: scenario N and its map as stable line-oriented text on
// standard output. A file that cannot be read ends with the readers' own
// status and message, as at start-up, and nothing is dumped.
#include <allegro.h>
#include <cstdio>

#include "cli/cli.h"
#include "shell/shell.h"
#include "platform/platform.h"

int main(int argc, char **argv)
{
    StartConsole();
    if (argc != 2) {
        fprintf(stderr, "usage: thessedit-dump N\n");
        return ToolUsage;
    }
    if (int status = ReadDataFiles(argv[1]))
        return status;
    DumpScenario(stdout);
    return 0;
}
END_OF_MAIN()
