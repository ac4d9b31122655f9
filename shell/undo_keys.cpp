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

// With Ctrl held, Z types character 26 and Y character 25, whatever else is
// held. The key buffer keeps only what was typed, not which modifiers were
// down: by the time the dialog reads the key they may be up again.
enum { CtrlY = 25, CtrlZ = 26 };

int TellRedoKeyApart(int key, int *scancode)
{
    // Ctrl+Shift+Z is redo: it goes into the buffer as Ctrl+Y, while the
    // keyboard still says that Shift is down.
    if (key == CtrlZ && (key_shifts & KB_SHIFT_FLAG)) {
        *scancode = KEY_Y;
        return CtrlY;
    }
    return key;
}

// The key reaches every object of the main screen as an unused character,
// this one included.
static int editKey(int c)
{
    switch (c & 0xff) {
    case CtrlZ: UndoLastEdit(); return D_USED_CHAR;
    case CtrlY: RedoLastEdit(); return D_USED_CHAR;
    default: return D_O_K;
    }
}

int BackgroundProc(int msg, DIALOG *d, int c)
{
    if (msg == MSG_XCHAR)
        return editKey(c);
    if (msg == MSG_IDLE && !gui_mouse_b())
        EndEditStep();
    return d_clear_proc(msg, d, c);
}
