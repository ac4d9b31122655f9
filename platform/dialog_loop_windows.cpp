// The dialog loop's primitives on Windows (dialog_loop.cpp is the loop): it
// hears input arrive through the library's callbacks and sleeps on an event
// they signal.
//
// On Windows the library reads the mouse and keyboard on an input thread of
// its own, which sets mouse_x, mouse_y, mouse_b and the key buffer as each
// event arrives, and a window thread that owns the window. When an update
// found the input as it was, the loop waits on an event that the library's
// mouse and keyboard callbacks signal from the input thread, so it wakes the
// moment something happens and not before (and at the latest after
// LongestWaitMs, a safety net).
//
// The widgets draw in memory (see scaled_screen.cpp), and what changed
// reaches the window in one copy after each update: nothing more is held
// back, and the input is there as soon as it arrives.
#include "platform/platform_internal.h"

#include <allegro.h>
#include <winalleg.h>

namespace {

const DWORD LongestWaitMs = 100;

HANDLE inputEvent = nullptr;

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

}  // namespace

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

// ShowEditorScreen's copy has reached the window already.
void sendDrawingToWindow() {}

// The input thread sets the input as each event arrives.
void readInputWhileBusy() {}

// Sleeps until the input thread reports something. An event that came
// after the dialog's last look but before the wait leaves the event set,
// so the wait returns at once and nothing is missed.
void waitForInput(const InputState &seen)
{
    showDrawing();
    if (!InputState::now().same(seen))
        return;
    WaitForSingleObject(inputEvent, LongestWaitMs);
}

void wakeForInputTaken()
{
    if (inputEvent)
        SetEvent(inputEvent);
}
