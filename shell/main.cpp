// Program entry: everything happens in RunEditor, between the console's
// start and end (which on Windows make start-up messages reach the user).
#include "shell/shell.h"
#include "platform/platform.h"

int main(int argc, char **argv)
{
    StartConsole();
    char number[8];
    if (argc >= 2)
        argv[1] = const_cast<char *>(ScenarioArgumentFromPath(argv[1], number, sizeof number));
    int status = RunEditor(argc, argv);
    EndConsole(status);
    return status;
}
END_OF_MAIN()
