// The main screen's background object: it clears the screen as the stock
// procedure does, takes the keys of undo and redo, and closes the edit step
// of a click or a drag once the mouse buttons are up again.
#include "shell/shell.h"

#include "model/model.h"
#include "tools/tools.h"
#include "view/view.h"

// The tile set lies over the map as a palette, not as an edit: it goes
// first, as any operation would end it, so that undo works on the map
// itself.
static void endTilePicking()
{
    if (!TilePickBackup.held)
        return;
    EditMode = ModeNone;
    MainDialog[ObjTilesButton].flags &= ~D_SELECTED;
    EndTilePicking();
}

static void showUndoneOrRedone()
{
    HoverHex.column = -1;  // the next idle message reports the hex anew
    DrawMap();
    RedrawMainScreen();
}

void UndoLastEdit()
{
    endTilePicking();
    UndoEditStep();
    showUndoneOrRedone();
}

void RedoLastEdit()
{
    endTilePicking();
    RedoEditStep();
    showUndoneOrRedone();
}

// Ctrl+Z undoes; Ctrl+Y and Ctrl+Shift+Z redo. The key reaches every object
// of the main screen as an unused character, this one included.
static int editKey(int c)
{
    if (!(key_shifts & KB_CTRL_FLAG))
        return D_O_K;
    int scancode = c >> 8;
    if (scancode == KEY_Z && !(key_shifts & KB_SHIFT_FLAG))
        UndoLastEdit();
    else if (scancode == KEY_Y || scancode == KEY_Z)
        RedoLastEdit();
    else
        return D_O_K;
    return D_USED_CHAR;
}

int BackgroundProc(int msg, DIALOG *d, int c)
{
    if (msg == MSG_XCHAR)
        return editKey(c);
    if (msg == MSG_IDLE && !gui_mouse_b())
        EndEditStep();
    return d_clear_proc(msg, d, c);
}
