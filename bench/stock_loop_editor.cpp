// thessedit-stockloop: the editor with the library's own do_dialog running
// the main screen and every modal dialog instead of RunDialog. Nothing else
// differs; bench/input_latency.sh and bench/idle_cpu.sh measure the two side
// by side.
#include "shell/shell.h"

// do_dialog's loop, with the main screen's round before every update as
// RunDialog runs it.
static int stockLoopWithRound(DIALOG *dialog, int focusObject)
{
    DIALOG_PLAYER *player = init_dialog(dialog, focusObject);
    while (MainScreenRound() != RoundClose && update_dialog(player))
        ;
    return shutdown_dialog(player);
}

int main(int argc, char **argv)
{
    RunMainDialog = stockLoopWithRound;
    RunModalDialog = do_dialog;
    return RunEditor(argc, argv);
}
END_OF_MAIN()
