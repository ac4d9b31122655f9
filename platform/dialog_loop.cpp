// A dialog loop that yields the processor while the user does nothing.
//
// The library's do_dialog spins on update_dialog without ever sleeping, so
// an editor waiting on its main screen would burn a whole core. This loop
// runs the same updates; when the mouse and keyboard are unchanged since the
// previous update and no button is held, it sleeps for a few milliseconds.
// Every message the widgets receive, and its order, is what do_dialog would
// send; only the pauses between idle rounds grow.
#include "platform/platform.h"

#include <allegro.h>

static const int IdleSleepMs = 10;

int RunDialog(DIALOG *dialog, int focusObject)
{
    // Start-up has shown the pointer on the screen, which is also the
    // dialogs' screen, so there is no pointer to move as do_dialog would.
    DIALOG_PLAYER *player = init_dialog(dialog, focusObject);
    int lastX = mouse_x, lastY = mouse_y, lastZ = mouse_z;
    while (update_dialog(player)) {
        if (mouse_needs_poll())
            poll_mouse();
        if (keyboard_needs_poll())
            poll_keyboard();
        bool quiet = mouse_b == 0 && mouse_x == lastX && mouse_y == lastY && mouse_z == lastZ &&
                     !keypressed();
        lastX = mouse_x;
        lastY = mouse_y;
        lastZ = mouse_z;
        if (quiet)
            rest(IdleSleepMs);
    }
    return shutdown_dialog(player);
}
