// The keys of the main screen. The keyboard hook takes every key the main
// screen acts on out of the library's key buffer while the main screen is
// the dialog in front (dialogs get every key as typed), keeping the
// modifiers held at the press; the main screen's round then acts on them one
// by one, before the dialog manager's update. Keys that the dialog manager
// itself would take (Esc closes, the arrows move the focus) reach the
// editor this way too. The round also closes the edit step of a click or a
// drag once the mouse buttons are up again.
#include "shell/shell.h"

#include <atomic>

#include "dialogs/dialogs.h"
#include "model/model.h"
#include "platform/platform.h"
#include "tools/tools.h"
#include "view/view.h"

// ---- what the keys do ------------------------------------------------------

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

void NewMapFromForm()
{
    endTilePicking();
    RunModalDialog(NumberFormDialog, StartNewMapForm());
    int width, height;
    if (NewMapFormResult(width, height))
        MakeNewMap(width, height);
    RedrawMainScreen();  // also where the form was
}

void MapSizeFromForm()
{
    endTilePicking();
    if (mapColumns() == 0 || mapRows() == 0) {
        setStatusText("No map to resize:\nCtrl+N makes a new one");
        RedrawStatusBox();
        return;
    }
    RunModalDialog(NumberFormDialog, StartMapSizeForm());
    MapResize change;
    if (MapSizeFormResult(change))
        ResizeLoadedMap(change);
    RedrawMainScreen();
}

static RoundResult undoKey() { UndoLastEdit(); return RoundBusy; }
static RoundResult newMapKey() { NewMapFromForm(); return RoundBusy; }
static RoundResult mapSizeKey() { MapSizeFromForm(); return RoundBusy; }
static RoundResult redoKey() { RedoLastEdit(); return RoundBusy; }
static RoundResult closeKey() { return RoundClose; }

// ---- the keys table -----------------------------------------------------------

// Every key, button and modifier the main screen takes, as README's keys
// table lists them (a test holds the two together) and the keys dialog
// shows them.
const KeyHelp MainScreenKeyHelp[] = {
    {"Left click, drag", "the tool of the operation (its status text says what)"},
    {"Right click, drag", "the tool's other action"},
    {"Ctrl+Z", "undo the last edit"},
    {"Ctrl+Y, Ctrl+Shift+Z", "redo"},
    {"Ctrl+N", "a new map of a width and height you type, every hex painted with the terrain brush"},
    {"Ctrl+M", "the map's size: width, height, and the columns and rows added or removed at the left and top"},
    {"Esc", "end the editor (as EXIT)"},
};
const int MainScreenKeyHelpCount = int(sizeof MainScreenKeyHelp / sizeof MainScreenKeyHelp[0]);

// ---- which keys the main screen takes ---------------------------------------

namespace {

enum { Ctrl = KB_CTRL_FLAG, Shift = KB_SHIFT_FLAG, Alt = KB_ALT_FLAG };

struct KeyBinding {
    int scancode;
    int modifiers;  // Ctrl and Shift exactly as they must be held; Alt never
    RoundResult (*act)();
};

// Letters are told by their key, not by the character they type: with Ctrl
// held, M types the same character as Enter.
const KeyBinding Bindings[] = {
    {KEY_Z, Ctrl, undoKey},
    {KEY_Y, Ctrl, redoKey},
    {KEY_Z, Ctrl | Shift, redoKey},
    {KEY_N, Ctrl, newMapKey},
    {KEY_M, Ctrl, mapSizeKey},
    {KEY_ESC, 0, closeKey},
};

const KeyBinding *bindingOf(int scancode, int shifts)
{
    int held = shifts & (Ctrl | Shift | Alt);
    for (const KeyBinding &binding : Bindings)
        if (binding.scancode == scancode && binding.modifiers == held)
            return &binding;
    return nullptr;
}

// Keys taken by the keyboard hook, waiting for the main screen's round. The
// hook runs on the library's input thread or, while the loop reads input
// itself, on the loop's; the library's lock on the display keeps the two
// apart, so there is one writer at a time and one reader.
enum { QueuedKeyCapacity = 64 };
const KeyBinding *queuedKeys[QueuedKeyCapacity];
std::atomic<unsigned> queueHead{0}, queueTail{0};

bool queueKey(const KeyBinding *binding)
{
    unsigned tail = queueTail.load(std::memory_order_relaxed);
    if (tail - queueHead.load(std::memory_order_acquire) == QueuedKeyCapacity)
        return false;  // full: the key goes to the dialog manager as typed
    queuedKeys[tail % QueuedKeyCapacity] = binding;
    queueTail.store(tail + 1, std::memory_order_release);
    return true;
}

const KeyBinding *nextQueuedKey()
{
    unsigned head = queueHead.load(std::memory_order_relaxed);
    if (head == queueTail.load(std::memory_order_acquire))
        return nullptr;
    const KeyBinding *binding = queuedKeys[head % QueuedKeyCapacity];
    queueHead.store(head + 1, std::memory_order_release);
    return binding;
}

}  // namespace

int TakeMainScreenKey(int key, int *scancode)
{
    if (active_dialog != MainDialog)
        return key;
    const KeyBinding *binding = bindingOf(*scancode, key_shifts);
    if (!binding || !queueKey(binding))
        return key;
    *scancode = 0;
    return 0;
}

void ForgetMainScreenKeys() { queueHead.store(queueTail.load()); }

// ---- the round ------------------------------------------------------------

RoundResult MainScreenRound()
{
    if (!gui_mouse_b())
        EndEditStep();
    RoundResult result = RoundIdle;
    while (const KeyBinding *binding = nextQueuedKey()) {
        result = binding->act();
        if (result == RoundClose)
            break;
    }
    return result;
}
