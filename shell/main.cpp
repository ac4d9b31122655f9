// Program entry: everything happens in RunEditor, between the console's
// start and end (which on Windows make start-up messages reach the user).
#include "shell/shell.h"
#include "platform/platform.h"

int main(int argc, char **argv)
{
    StartConsole();
    // A scenario file dropped on the program: the first one counts.
    char number[8];
    for (int i = 1; i < argc; i++) {
        const char *argument = ScenarioArgumentFromPath(argv[i], number, sizeof number);
        if (argument != argv[i]) {
            argv[i] = const_cast<char *>(argument);
            break;
        }
    }
    int status = RunEditor(argc, argv);
    EndConsole(status);
    return status;
}
END_OF_MAIN()
