// The dialog loop's primitives under X11 (dialog_loop.cpp is the loop): it
// sends what was drawn, reads input while the user acts and sleeps on the
// display connection while nothing happens.
//
// Under X11 the library's own background thread wakes every millisecond to
// look for input, which with do_dialog's spinning keeps a core busy while the
// editor waits. The wait here pauses that thread and sleeps on the display
// connection until the X server sends something, so neither thread wakes
// while nothing happens; elsewhere (another driver, or the mouse in its
// warped mode) it simply sleeps a few milliseconds.
//
// Drawing on the screen goes into the library's image of it and from there
// into requests that wait in the display connection's buffer; the background
// thread sends them, and reads input, in its rounds every 10 ms. The loop
// waits for neither: sendDrawingToWindow, after every update and before
// every sleep, sends the buffer, and the loop reads the input itself when it
// wakes and, while the user acts, every millisecond. This is the one file
// that reaches into the library's private X11 state (_xwin, _unix_bg_man).
#include "platform/platform_internal.h"

#include <allegro.h>
#include <xalleg.h>
#include <X11/XKBlib.h>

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

// The library's own lock on the display connection: its background thread
// and its timer (which draws the pointer) take it around every use.
struct DisplayLock {
    DisplayLock() { XLOCK(); }
    ~DisplayLock() { XUNLOCK(); }
    DisplayLock(const DisplayLock &) = delete;
    DisplayLock &operator=(const DisplayLock &) = delete;
};

// What the background thread does in a round, done here while it is
// paused: send what was drawn, read what the X server sent into mouse_x,
// mouse_y, mouse_b and the key buffer.
void readDisplayInput() { _xwin_handle_input(); }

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

// The X server hears from the connection itself. A key held down comes as
// further presses without releases in between ("detectable" auto-repeat),
// so that the editor can tell a key held from a key pressed again: by
// default the server sends a release before each repeated press.
void listenForInput()
{
    static bool asked = false;
    if (asked || !onX11())
        return;
    asked = true;
    DisplayLock lock;
    Bool supported = False;
    XkbSetDetectableAutoRepeat(_xwin.display, True, &supported);
}

// Every request of the display connection sent to the X server.
void sendDrawingToWindow()
{
    if (!onX11())
        return;
    DisplayLock lock;
    XFlush(_xwin.display);
}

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

void waitForInput(const InputState &seen)
{
    if (canWaitOnDisplay())
        sleepUntilDisplayStirs(seen);
    else
        rest(IdleSleepMs);
}

// Hooks run where input is read: on the background thread, which is paused
// while the loop sleeps, or in the loop's own reading once it woke. There is
// no sleep to end.
void wakeForInputTaken() {}

// The display lost (the X server gone, the connection killed): Xlib calls
// the I/O error handler, then the exit handler, whose exit() would run the
// library's shutdown, which waits forever for its input thread (the thread
// that may be in this very call). Here neither ends anything: the end
// waits for the loop's next look, on whichever thread Xlib noticed the loss,
// and Xlib returns from every later call on the dead connection at once,
// so the loop gets there.
namespace {

const char DisplayLost[] = "the display was lost (the X server ended or the window was killed)";

int onDisplayIOError(Display *)
{
    requestEnd(1, DisplayLost);
    return 0;
}

void onDisplayIOExit(Display *, void *) { requestEnd(1, DisplayLost); }

}  // namespace

void listenForDisplayLoss()
{
    if (!system_driver || system_driver->id != SYSTEM_XWINDOWS || !_xwin.display)
        return;
    XSetIOErrorHandler(onDisplayIOError);
    XSetIOErrorExitHandler(_xwin.display, onDisplayIOExit, nullptr);
}
