// thessedit-stockloop: the editor with the library's own do_dialog running
// the main screen and every modal dialog instead of RunDialog. Nothing else
// differs; bench/input_latency.sh and bench/idle_cpu.sh measure the two side
// by side.
#include "shell/shell.h"

int main(int argc, char **argv)
{
    RunMainDialog = do_dialog;
    RunModalDialog = do_dialog;
    return RunEditor(argc, argv);
}
END_OF_MAIN()
