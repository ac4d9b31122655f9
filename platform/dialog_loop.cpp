// A dialog loop that yields the processor while the user does nothing.
//
// The library's do_dialog spins on update_dialog without ever sleeping, and
// under X11 the library's own background thread wakes every millisecond to
// look for input. Together they keep a core busy while the editor waits.
// RunDialog runs exactly the updates do_dialog runs, so every widget sees the
// same messages in the same order; only when an update found the mouse and
// keyboard as they were (no button held) does it wait. Under X11 the wait
// pauses the background thread and sleeps on the display connection until
// the X server sends something, so neither thread wakes while nothing
// happens; elsewhere it simply sleeps a few milliseconds.
#include "platform/platform.h"

#include <allegro.h>
#include <xalleg.h>

#include <atomic>
#include <sys/select.h>

namespace {

const int IdleSleepMs = 10;
const int LongestWaitMs = 100;  // safety net: look again at least this often
const int RoundWaitMs = 30;     // how long to wait for the background thread

std::atomic<int> backgroundRounds{0};
bool countingRounds = false;

void countRound(int) { backgroundRounds.fetch_add(1, std::memory_order_relaxed); }

bool canWaitOnDisplay()
{
    if (!system_driver || system_driver->id != SYSTEM_XWINDOWS || !_xwin.display || !_unix_bg_man ||
        !_unix_bg_man->multi_threaded)
        return false;
    if (!countingRounds)
        countingRounds = _unix_bg_man->register_func(countRound) == 0;
    // While the X11 mouse is in its warped mode (for a while after the pointer
    // was positioned, as at start-up), the background thread counts its own
    // rounds to leave that mode and reads motion as relative moves: it must
    // keep running, or the pointer would be placed wrongly.
    return countingRounds && !_xwin.mouse_warped;
}

// Lets the background thread run at least one round, so that input already
// sent by the X server is in mouse_x, mouse_y, mouse_b and the key buffer,
// and whatever was drawn has reached the window.
void letBackgroundCatchUp()
{
    int before = backgroundRounds.load(std::memory_order_relaxed);
    for (int waited = 0; waited < RoundWaitMs && backgroundRounds.load(std::memory_order_relaxed) == before;
         waited++)
        rest(1);
}

struct InputState {
    int x, y, z, buttons;
    bool key;
    static InputState now() { return {mouse_x, mouse_y, mouse_z, mouse_b, keypressed() != 0}; }
    bool same(const InputState &o) const
    {
        return x == o.x && y == o.y && z == o.z && buttons == o.buttons && key == o.key;
    }
};

// Sleeps until the X server sends something, with the background thread
// paused so that it does not wake either. Pausing waits for the thread to end
// a round it is in, and that round may just have taken new input: then the
// state differs from what the dialog saw, and there is no sleep.
void sleepUntilDisplayStirs(const InputState &seen)
{
    _unix_bg_man->disable_interrupts();
    XLockDisplay(_xwin.display);
    bool queued = XEventsQueued(_xwin.display, QueuedAlready) > 0;
    XUnlockDisplay(_xwin.display);
    if (!queued && InputState::now().same(seen)) {
        int fd = ConnectionNumber(_xwin.display);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval timeout{0, LongestWaitMs * 1000};
        select(fd + 1, &readable, nullptr, nullptr, &timeout);
    }
    _unix_bg_man->enable_interrupts();
}

}  // namespace

int RunDialog(DIALOG *dialog, int focusObject)
{
    // Start-up has shown the pointer on the screen, which is also the
    // dialogs' screen, so there is no pointer to move as do_dialog would.
    DIALOG_PLAYER *player = init_dialog(dialog, focusObject);
    InputState last = InputState::now();
    while (update_dialog(player)) {
        InputState current = InputState::now();
        bool quiet = current.buttons == 0 && !current.key && current.same(last);
        last = current;
        if (!quiet)
            continue;
        if (!canWaitOnDisplay()) {
            rest(IdleSleepMs);
            continue;
        }
        letBackgroundCatchUp();
        if (!InputState::now().same(last))
            continue;  // something arrived meanwhile: let the dialog see it
        sleepUntilDisplayStirs(last);
        letBackgroundCatchUp();
    }
    return shutdown_dialog(player);
}
