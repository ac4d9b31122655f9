// The termination signals on Linux: SIGTERM, SIGINT and SIGHUP become a
// request to end (dialog_loop.cpp), which the dialog loop takes at its next
// look, instead of the library's handler, which shuts the library down and
// aborts (a core file, the last edits lost).
#include "platform/platform_internal.h"

#include <signal.h>

namespace {

struct EndSignal {
    int number;
    const char *what;
};
const EndSignal EndSignals[] = {
    {SIGTERM, "a termination signal (SIGTERM)"},
    {SIGINT, "an interrupt (SIGINT)"},
    {SIGHUP, "a hangup (SIGHUP)"},
};

void onEndSignal(int number)
{
    for (const EndSignal &known : EndSignals)
        if (known.number == number)
            requestEnd(128 + number, known.what);
}

}  // namespace

void listenForEndSignals()
{
    struct sigaction action = {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const EndSignal &known : EndSignals)
        sigaction(known.number, &action, nullptr);
}
