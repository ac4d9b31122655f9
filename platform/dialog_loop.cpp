// A dialog loop that yields the processor while the user does nothing and
// shows what was drawn at once, the same on both systems over a few
// primitives of each (dialog_loop_x11.cpp, dialog_loop_windows.cpp): hear
// input arrive, send what was drawn, read input while busy, wait for input.
//
// The library's do_dialog spins on update_dialog without ever sleeping.
// RunDialog runs exactly the updates do_dialog runs, so every widget sees the
// same messages in the same order; only when an update found the mouse and
// keyboard as they were (no button held, no key in the buffer, none taken
// by a hook for the round meanwhile) does it wait for input. After every
// update what was drawn is shown: what changed on an enlarged screen, the
// pointer where the mouse is (the library's timer draws it up to 10 ms after
// the mouse moved), and whatever the system still holds back.
#include "platform/platform_internal.h"

#include <allegro.h>

#include <atomic>
#include <thread>

namespace {

// Input taken by a hook so far: a key taken out of the key buffer no longer
// shows in keypressed(), but waits for the round.
std::atomic<unsigned> inputsTaken{0};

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

// The thread RunDialog runs on, and the library's own gui_mouse_b.
std::thread::id loopThread;
int (*libraryMouseButtons)() = nullptr;

// Every update asks gui_mouse_b once, and widgets that follow a press
// (buttons, sliders, lists) loop inside their click message until the
// button is let go, asking it every time round. While RunDialog runs, the
// answer on its thread shows what was drawn and comes from input read just
// now. The library's timer asks too, from its own thread, to tell double
// clicks: it gets the plain answer.
int mouseButtonsNow()
{
    if (std::this_thread::get_id() == loopThread) {
        takeEndRequest();
        showDrawing();
        readInputWhileBusy();
    }
    return libraryMouseButtons();
}

// An end the system asked for, waiting for the loop's next look.
std::atomic<int> requestedStatus{0};
std::atomic<const char *> requestedWhat{nullptr};
EndRequestHandler endHandler = nullptr;

}  // namespace

void endWhenAsked(EndRequestHandler handler)
{
    endHandler = handler;
    listenForEndSignals();
    listenForDisplayLoss();
}

void requestEnd(int status, const char *what)
{
    int none = 0;
    if (!requestedStatus.compare_exchange_strong(none, -1))
        return;
    requestedWhat.store(what);
    requestedStatus.store(status);
    wakeForInputTaken();
}

// Taken once: what the handler does (a redraw, a flush) may look again.
void takeEndRequest()
{
    static bool taken = false;
    int status = requestedStatus.load();
    if (status <= 0 || !endHandler || taken)
        return;
    taken = true;
    endHandler(status, requestedWhat.load());
}

InputState InputState::now()
{
    return {mouse_x, mouse_y, mouse_z, mouse_b, keypressed() != 0, inputsTaken.load()};
}

// The one place where what was drawn is made to reach the window.
void showDrawing()
{
    if (!screen)
        return;
    ShowEditorScreen();
    drawPointerWhereMouseIs();
    sendDrawingToWindow();
}

int RunDialogWithRound(DIALOG *dialog, int focusObject, DialogRound everyRound, DialogCloseGuard mayClose)
{
    // A dialog run inside another's click finds the hook in place already.
    int (*outerMouseButtons)() = gui_mouse_b;
    if (outerMouseButtons != mouseButtonsNow) {
        libraryMouseButtons = outerMouseButtons;
        loopThread = std::this_thread::get_id();
        gui_mouse_b = mouseButtonsNow;
    }
    listenForInput();
    // Start-up has shown the pointer on the screen, which is also the
    // dialogs' screen, so there is no pointer to move as do_dialog would.
    DIALOG_PLAYER *player = init_dialog(dialog, focusObject);
    // A new dialog's first update waits 40 ms for a joystick to settle; with
    // no joystick there is nothing to wait for, and the dialog shows at once.
    if (num_joysticks == 0)
        player->joy_on = FALSE;
    InputState last = InputState::now();
    for (;;) {
        takeEndRequest();
        RoundResult round = everyRound ? everyRound() : RoundIdle;
        if (round == RoundClose) {
            player->obj = -1;
            break;
        }
        // The dialog manager forgets a close it was asked for once it has
        // reported it: refused, the dialog goes on as it was.
        if (!update_dialog(player) && (!mayClose || mayClose()))
            break;
        showDrawing();
        InputState current = InputState::now();
        bool quiet = round == RoundIdle && current.buttons == 0 && !current.key && current.same(last);
        last = current;
        if (quiet)
            waitForInput(last);
    }
    int closer = shutdown_dialog(player);
    gui_mouse_b = outerMouseButtons;
    return closer;
}

int RunDialog(DIALOG *dialog, int focusObject) { return RunDialogWithRound(dialog, focusObject, nullptr); }

void NoteInputTaken()
{
    inputsTaken.fetch_add(1);
    wakeForInputTaken();
}
