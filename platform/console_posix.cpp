// The console of start-up on Linux: standard output is the terminal or
// whatever the caller made it, and the argument is the scenario number.
#include "platform/platform.h"

void StartConsole() {}

void EndConsole(int) {}

const char *ScenarioArgumentFromPath(const char *argument, char *, size_t) { return argument; }
