// thessedit-stockloop: the editor with the library's own do_dialog loop
// running the main screen and every modal dialog instead of RunDialog.
// Nothing else differs; bench/input_latency.sh and bench/idle_cpu.sh measure
// the two side by side.
#include "shell/shell.h"
#include "platform/platform.h"

// do_dialog's loop: update after update, never sleeping. Where the widgets
// draw in memory (Windows, or an enlarged screen) what they drew is put on
// the screen after each update, as RunDialog does; elsewhere that does
// nothing. The main screen's round and its guard are as RunDialog has them.
static int stockLoop(DIALOG *dialog, int focusObject, bool mainScreen)
{
    DIALOG_PLAYER *player = init_dialog(dialog, focusObject);
    while (!mainScreen || MainScreenRound() != RoundClose) {
        if (!update_dialog(player) && (!mainScreen || MayEndEditor()))
            break;
        ShowEditorScreen();
    }
    return shutdown_dialog(player);
}

// The main screen's round runs before every update, as RunDialog runs it.
static int stockMainLoop(DIALOG *dialog, int focusObject) { return stockLoop(dialog, focusObject, true); }

static int stockModalLoop(DIALOG *dialog, int focusObject) { return stockLoop(dialog, focusObject, false); }

int main(int argc, char **argv)
{
    RunMainDialog = stockMainLoop;
    RunModalDialog = stockModalLoop;
    return RunEditor(argc, argv);
}
END_OF_MAIN()
