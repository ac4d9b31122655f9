// The keys of the main screen. The keyboard hook takes every key the main
// screen acts on out of the library's key buffer while the main screen is
// the dialog in front (dialogs get every key as typed), keeping the
// modifiers held at the press; the main screen's round then acts on them one
// by one, before the dialog manager's update. Keys that the dialog manager
// itself would take (Esc closes, the arrows move the focus) reach the
// editor this way too. The round also closes the edit step of a click or a
// drag once the mouse buttons are up again, and lets the title and the
// recovery copy follow the model.
#include "shell/shell.h"

#include <atomic>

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

static RoundResult undoKey() { UndoLastEdit(); return RoundBusy; }
static RoundResult redoKey() { RedoLastEdit(); return RoundBusy; }

static RoundResult restoreKey()
{
    endTilePicking();
    RestoreRecoveryCopy();
    return RoundBusy;
}

// As EXIT: with unsaved edits the first press only asks.
static RoundResult closeKey()
{
    if (!MayEndEditor())
        return RoundBusy;
    return RoundClose;
}

// ---- the keys table -----------------------------------------------------------

// Every key, button and modifier the main screen takes, as README's keys
// table lists them (a test holds the two together) and the keys dialog
// shows them.
const KeyHelp MainScreenKeyHelp[] = {
    {"Left click, drag", "the tool of the operation (its status text says what)"},
    {"Right click, drag", "the tool's other action"},
    {"Ctrl+Z", "undo the last edit"},
    {"Ctrl+Y, Ctrl+Shift+Z", "redo"},
    {"Ctrl+R", "restore the recovery copy of unsaved edits an earlier run left"},
    {"Esc", "end the editor (as EXIT; with unsaved edits it asks first)"},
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
    {KEY_R, Ctrl, restoreKey},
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

// Every key but Esc is another action than the one a question about
// unsaved edits waits for; so is the window's close button, except that it
// is EXIT itself.
RoundResult MainScreenRound()
{
    if (!gui_mouse_b())
        EndEditStep();
    NoticeOtherPresses();
    RoundResult result = RoundIdle;
    while (const KeyBinding *binding = nextQueuedKey()) {
        if (binding->act != closeKey)
            DropUnsavedQuestion();
        result = binding->act();
        if (result == RoundClose)
            break;
    }
    if (result != RoundClose && CloseButtonPressed())
        result = closeKey();
    FollowUnsavedEdits();
    return result;
}
