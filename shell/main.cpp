// Program entry: everything happens in RunEditor.
#include "shell/shell.h"

int main(int argc, char **argv)
{
    return RunEditor(argc, argv);
}
END_OF_MAIN()
