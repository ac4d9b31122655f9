// The dialog loop's rule for sleeping: it waits only after an update that
// found nothing to handle, and a key that a keyboard hook took out of the
// key buffer for the round counts as something to handle, whichever moment
// it came in.
#include <allegro.h>
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "tests/test_support.h"

namespace {

// Without a display the loop rests when it sleeps: a timer driver of the
// test's own counts the rests (and takes the dialog manager's double-click
// timer without running it).
int rests;
void countRest(unsigned int, void (*)(void)) { rests++; }
int acceptTimer(void (*)(void), long) { return 0; }
void dropTimer(void (*)(void)) {}

// That driver in place while it lives.
struct CountingTimer {
    TIMER_DRIVER driver{};
    TIMER_DRIVER *previous = timer_driver;
    CountingTimer()
    {
        driver.install_int = acceptTimer;
        driver.remove_int = dropTimer;
        driver.rest = countRest;
        timer_driver = &driver;
    }
    ~CountingTimer() { timer_driver = previous; }
};

// A hook's key, waiting for the round.
bool keyWaiting;
int restsWhenTaken;
int restsWhenHandled = -1;

// Takes a key as the hook does, in the middle of the first update: after
// the round, before the loop looks at the input.
int takeKeyOnIdle(int msg, DIALOG *, int)
{
    static bool taken;
    if (msg == MSG_START)
        taken = false;
    if (msg == MSG_IDLE && !taken) {
        taken = true;
        keyWaiting = true;
        restsWhenTaken = rests;
        NoteInputTaken();
    }
    return D_O_K;
}

RoundResult roundTakingTheKey()
{
    if (!keyWaiting)
        return RoundIdle;
    keyWaiting = false;
    restsWhenHandled = rests;
    return RoundClose;
}

}  // namespace

TEST(DialogLoop, AKeyTakenByAHookDuringAnUpdateIsHandledBeforeTheLoopSleeps)
{
    MemoryScreen memoryScreen;
    CountingTimer counting;

    DIALOG dialog[] = {
        {takeKeyOnIdle, 0, 0, 10, 10, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
        {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    };
    rests = 0;
    int closer = RunDialogWithRound(dialog, -1, roundTakingTheKey);

    EXPECT_EQ(closer, -1);
    EXPECT_EQ(restsWhenHandled, restsWhenTaken) << "the loop slept with the key waiting for its round";
}

// A dialog that asks to close (here its one object, at once) closes only
// when the guard lets it; refused, it runs on as it was.
int closeAtOnce(int msg, DIALOG *, int) { return msg == MSG_IDLE ? D_CLOSE : D_O_K; }
int guardAsked;
bool letCloseAtTheThirdAsk() { return ++guardAsked == 3; }

TEST(DialogLoop, AClosingDialogAsksItsGuardAndRunsOnWhileRefused)
{
    MemoryScreen memoryScreen;
    CountingTimer counting;

    DIALOG dialog[] = {
        {closeAtOnce, 0, 0, 10, 10, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
        {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    };
    guardAsked = 0;
    RunDialogWithRound(dialog, -1, nullptr, letCloseAtTheThirdAsk);
    EXPECT_EQ(guardAsked, 3);
}
