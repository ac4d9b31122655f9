// The dialog loop on Windows: it yields the processor while the user does
// nothing and shows what was drawn at once.
//
// The library's do_dialog spins on update_dialog without ever sleeping. On
// Windows the library reads the mouse and keyboard on an input thread of
// its own, which sets mouse_x, mouse_y, mouse_b and the key buffer as each
// event arrives, and a window thread that owns the window. RunDialog runs
// exactly the updates do_dialog runs, as the X11 loop does; when an update
// found the input as it was (no button held), it waits on an event that the
// library's mouse and keyboard callbacks signal from the input thread, so
// it wakes the moment something happens and not before (and at the latest
// after LongestWaitMs, a safety net).
//
// The widgets draw in memory (see scaled_screen.cpp), and what changed
// reaches the window in one copy after each update; the library's timer
// moves the pointer up to 10 ms after the mouse moved, and the loop draws
// it where the mouse is at once.
#include "platform/platform.h"

#include <allegro.h>
#include <winalleg.h>

#include <atomic>

namespace {

const DWORD LongestWaitMs = 100;

HANDLE inputEvent = nullptr;
DWORD loopThread = 0;
int (*libraryMouseButtons)() = nullptr;

// The editor's own callbacks (the wheel, keys), called before ours.
void (*editorMouseCallback)(int flags) = nullptr;
void (*editorKeyCallback)(int scancode) = nullptr;

// The library calls these on its input thread as input arrives.
void inputArrived(int flags)
{
    if (editorMouseCallback)
        editorMouseCallback(flags);
    SetEvent(inputEvent);
}

void keyArrived(int scancode)
{
    if (editorKeyCallback)
        editorKeyCallback(scancode);
    SetEvent(inputEvent);
}

// Input taken by a hook so far: a key taken out of the key buffer no longer
// shows in keypressed(), but waits for the round.
std::atomic<unsigned> inputsTaken{0};

struct InputState {
    int x, y, z, buttons;
    bool key;
    unsigned taken;
    static InputState now() { return {mouse_x, mouse_y, mouse_z, mouse_b, keypressed() != 0, inputsTaken.load()}; }
    bool same(const InputState &o) const
    {
        return x == o.x && y == o.y && z == o.z && buttons == o.buttons && key == o.key && taken == o.taken;
    }
};

// Where the pointer was last drawn by showDrawing.
int pointerX = -1, pointerY = -1;

// Hiding and showing the pointer again draws it where the mouse is now
// (and does nothing while the pointer is not on the screen).
void drawPointerWhereMouseIs()
{
    if (mouse_x == pointerX && mouse_y == pointerY)
        return;
    scare_mouse();
    unscare_mouse();
    pointerX = mouse_x;
    pointerY = mouse_y;
}

// The one place where what was drawn is made to reach the window.
void showDrawing()
{
    if (!screen)
        return;
    ShowEditorScreen();
    drawPointerWhereMouseIs();
}

// Widgets that follow a press (buttons, sliders, lists) loop inside their
// click message asking gui_mouse_b until the button is let go: on the
// loop's thread, what they drew is shown meanwhile. The library's timer
// asks too, from its own thread, and gets the plain answer.
int mouseButtonsNow()
{
    if (GetCurrentThreadId() == loopThread)
        showDrawing();
    return libraryMouseButtons();
}

// The callbacks are the library's single slots: the loop takes them while
// it runs and calls the editor's own from its own (a nested dialog finds
// them in place already).
void listenForInput()
{
    if (!inputEvent)
        inputEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    if (mouse_callback != inputArrived) {
        editorMouseCallback = mouse_callback;
        mouse_callback = inputArrived;
    }
    if (keyboard_lowlevel_callback != keyArrived) {
        editorKeyCallback = keyboard_lowlevel_callback;
        keyboard_lowlevel_callback = keyArrived;
    }
}

// Sleeps until the input thread reports something. An event that came
// after the dialog's last look but before the wait leaves the event set,
// so the wait returns at once and nothing is missed.
void sleepUntilInput(const InputState &seen)
{
    showDrawing();
    if (!InputState::now().same(seen))
        return;
    WaitForSingleObject(inputEvent, LongestWaitMs);
}

}  // namespace

int RunDialogWithRound(DIALOG *dialog, int focusObject, DialogRound everyRound)
{
    // A dialog run inside another's click finds the hook in place already.
    int (*outerMouseButtons)() = gui_mouse_b;
    if (outerMouseButtons != mouseButtonsNow) {
        libraryMouseButtons = outerMouseButtons;
        loopThread = GetCurrentThreadId();
        gui_mouse_b = mouseButtonsNow;
    }
    listenForInput();
    DIALOG_PLAYER *player = init_dialog(dialog, focusObject);
    // A new dialog's first update waits 40 ms for a joystick to settle; with
    // no joystick there is nothing to wait for, and the dialog shows at once.
    if (num_joysticks == 0)
        player->joy_on = FALSE;
    InputState last = InputState::now();
    for (;;) {
        RoundResult round = everyRound ? everyRound() : RoundIdle;
        if (round == RoundClose) {
            player->obj = -1;
            break;
        }
        if (!update_dialog(player))
            break;
        showDrawing();
        InputState current = InputState::now();
        bool quiet = round == RoundIdle && current.buttons == 0 && !current.key && current.same(last);
        last = current;
        if (quiet)
            sleepUntilInput(last);
    }
    int closer = shutdown_dialog(player);
    gui_mouse_b = outerMouseButtons;
    return closer;
}

int RunDialog(DIALOG *dialog, int focusObject) { return RunDialogWithRound(dialog, focusObject, nullptr); }

void NoteInputTaken()
{
    inputsTaken.fetch_add(1);
    if (inputEvent)
        SetEvent(inputEvent);
}
