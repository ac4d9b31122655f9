// A dialog loop that yields the processor while the user does nothing and
// shows what was drawn at once.
//
// The library's do_dialog spins on update_dialog without ever sleeping, and
// under X11 the library's own background thread wakes every millisecond to
// look for input. Together they keep a core busy while the editor waits.
// RunDialog runs exactly the updates do_dialog runs, so every widget sees the
// same messages in the same order; only when an update found the mouse and
// keyboard as they were (no button held, no key in the buffer, none taken
// by a hook for the round meanwhile) does it wait. Under X11 the wait
// pauses the background thread and sleeps on the display connection until
// the X server sends something, so neither thread wakes while nothing
// happens; elsewhere it simply sleeps a few milliseconds.
//
// Under X11, drawing on the screen goes into the library's image of it and
// from there into requests that wait in the display connection's buffer;
// the background thread sends them, and reads input, in its rounds every
// 10 ms, and the library's timer moves the pointer up to 10 ms after the
// mouse moved. The loop waits for none of them: showDrawing, after every
// update and before every sleep, puts the pointer where the mouse is and
// sends the buffer, and the loop reads the input itself when it wakes and,
// while the user acts, every millisecond.
#include "platform/platform.h"

#include <allegro.h>
#include <xalleg.h>

#include <atomic>
#include <pthread.h>
#include <sys/select.h>
#include <time.h>

namespace {

const int IdleSleepMs = 10;
const int LongestWaitMs = 100;  // safety net: look again at least this often
const long InputReadIntervalNs = 1000000;

bool onX11()
{
    return system_driver && system_driver->id == SYSTEM_XWINDOWS && _xwin.display && _unix_bg_man &&
           _unix_bg_man->multi_threaded;
}

bool canWaitOnDisplay()
{
    // While the X11 mouse is in its warped mode (for a while after the pointer
    // was positioned, as at start-up), the background thread counts its own
    // rounds to leave that mode and reads motion as relative moves: it must
    // keep running, or the pointer would be placed wrongly.
    return onX11() && !_xwin.mouse_warped;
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

// The library's own lock on the display connection: its background thread
// and its timer (which draws the pointer) take it around every use.
struct DisplayLock {
    DisplayLock() { XLOCK(); }
    ~DisplayLock() { XUNLOCK(); }
    DisplayLock(const DisplayLock &) = delete;
    DisplayLock &operator=(const DisplayLock &) = delete;
};

// Where the pointer was last drawn by showDrawing.
int pointerX = -1, pointerY = -1;

// The library's timer draws the pointer up to 10 ms after the mouse moved;
// hiding and showing it again draws it where the mouse is now (and does
// nothing while the pointer is not on the screen).
void drawPointerWhereMouseIs()
{
    if (mouse_x == pointerX && mouse_y == pointerY)
        return;
    scare_mouse();
    unscare_mouse();
    pointerX = mouse_x;
    pointerY = mouse_y;
}

// The one place where what was drawn is made to reach the window: what
// changed on an enlarged screen, the pointer at the mouse, and every request
// of the display connection sent to the X server.
void showDrawing()
{
    if (!screen)
        return;
    ShowEditorScreen();
    drawPointerWhereMouseIs();
    if (onX11()) {
        DisplayLock lock;
        XFlush(_xwin.display);
    }
}

// What the background thread does in a round, done here while it is
// paused: send what was drawn, read what the X server sent into mouse_x,
// mouse_y, mouse_b and the key buffer.
void readDisplayInput() { _xwin_handle_input(); }

// While the user acts (a button held, the pointer moving) the loop does not
// sleep, and input read only in the background thread's 10 ms rounds would
// reach the dialog in bunches: a drag would jump over hexes, a step whose
// last moves arrive together would wait for the dialog manager's
// double-click time, and a button let go would act up to 10 ms late. So the
// loop reads the input itself too, at most once a millisecond (under the
// library's lock, so the two readers take turns).
void readInputWhileBusy()
{
    static timespec last;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    long elapsed = (now.tv_sec - last.tv_sec) * 1000000000L + (now.tv_nsec - last.tv_nsec);
    if (elapsed < InputReadIntervalNs || !canWaitOnDisplay())
        return;
    last = now;
    readDisplayInput();
}

// The thread RunDialog runs on, and the library's own gui_mouse_b.
pthread_t loopThread;
int (*libraryMouseButtons)() = nullptr;

// Every update asks gui_mouse_b once, and widgets that follow a press
// (buttons, sliders, lists) loop inside their click message until the
// button is let go, asking it every time round. While RunDialog runs, the
// answer on its thread shows what was drawn and comes from input read at
// most a millisecond ago. The library's timer asks too, from its own
// thread, to tell double clicks: it gets the plain answer.
int mouseButtonsNow()
{
    if (pthread_equal(pthread_self(), loopThread)) {
        showDrawing();
        readInputWhileBusy();
    }
    return libraryMouseButtons();
}

bool displayEventsQueued()
{
    DisplayLock lock;
    return XEventsQueued(_xwin.display, QueuedAlready) > 0;
}

void sleepOnDisplay()
{
    int fd = ConnectionNumber(_xwin.display);
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    timeval timeout{0, LongestWaitMs * 1000};
    select(fd + 1, &readable, nullptr, nullptr, &timeout);
}

// Sleeps until the X server sends something, with the background thread
// paused so that it does not wake either. Pausing waits for the thread to end
// a round it is in, and that round, or the input read here before sleeping,
// may have brought news: then the state differs from what the dialog saw,
// and there is no sleep. On waking, the input is read at once, not in the
// background thread's next round.
void sleepUntilDisplayStirs(const InputState &seen)
{
    _unix_bg_man->disable_interrupts();
    readDisplayInput();
    if (InputState::now().same(seen)) {
        showDrawing();
        // Sending may have read events into the connection's queue, where
        // the socket no longer shows them.
        if (!displayEventsQueued())
            sleepOnDisplay();
        readDisplayInput();
    }
    _unix_bg_man->enable_interrupts();
}

}  // namespace

int RunDialogWithRound(DIALOG *dialog, int focusObject, DialogRound everyRound)
{
    // A dialog run inside another's click finds the hook in place already.
    int (*outerMouseButtons)() = gui_mouse_b;
    if (outerMouseButtons != mouseButtonsNow) {
        libraryMouseButtons = outerMouseButtons;
        loopThread = pthread_self();
        gui_mouse_b = mouseButtonsNow;
    }
    // Start-up has shown the pointer on the screen, which is also the
    // dialogs' screen, so there is no pointer to move as do_dialog would.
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
        if (!quiet)
            continue;
        if (canWaitOnDisplay())
            sleepUntilDisplayStirs(last);
        else
            rest(IdleSleepMs);
    }
    int closer = shutdown_dialog(player);
    gui_mouse_b = outerMouseButtons;
    return closer;
}

int RunDialog(DIALOG *dialog, int focusObject) { return RunDialogWithRound(dialog, focusObject, nullptr); }

void NoteInputTaken() { inputsTaken.fetch_add(1); }
